"""Writes seeds for the variable services' fuzz targets below the given folder."""

import struct
import subprocess
import sys
import uuid
from pathlib import Path


def guid(text):
    return uuid.UUID(text).bytes_le


VENDOR = guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20")
OVERWRITE_LOCK = guid("BB983CCF-151D-40E1-A07B-4A17BE168292")
X509 = guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072")
SHA256 = guid("C1C41626-504C-4092-ACA9-41F936934328")
PKCS7 = guid("4AAFD29D-68DF-49EE-8AA9-347D375665A7")


def certificate(*options):
    command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "/dev/null", "-outform", "DER"]
    return subprocess.run(command + list(options), check=True, capture_output=True).stdout


def step(choices, data):
    return struct.pack("<BH", choices, len(data)) + data


def signed_writes(der):
    def signature_list(kind, *entries):
        body = b"".join(bytes(16) + entry for entry in entries)
        return kind + struct.pack("<III", 28 + len(body), 0, 16 + len(entries[0])) + body

    def write(target, day, payload):
        descriptor = struct.pack("<HBB12xIHH", 2026, 1, day, 26, 0x0200, 0x0EF1) + PKCS7 + bytes([1, der[-1]])
        return step(target, descriptor + payload)

    pk, kek, db, dbr, recovery, private, append = *range(6), 0x80
    key = signature_list(X509, der)
    hashes = [bytes([n]) * 32 for n in range(3)]
    return [
        write(db, 1, signature_list(SHA256, *hashes[:2])) + write(db | append, 2, signature_list(SHA256, *hashes)),
        write(kek, 1, key) + write(pk, 1, key) + write(db, 2, signature_list(SHA256, hashes[0])) + write(pk, 2, b""),
        write(dbr, 1, key) + write(pk, 1, key) + write(recovery, 1, b"option"),
        write(private, 1, b"one") + write(private | append, 2, b"two") + write(private, 3, b""),
    ]


def smi_messages():
    def name(text):
        return (text + "\0").encode("utf-16-le")

    def message(function, body=b"", flags=0):
        return step(flags, struct.pack("<Q", 0xC000000000000000 + function) + body)

    def variable(text, data, vendor=VENDOR):
        return vendor + struct.pack("<QQQ", 7, len(name(text)), len(data)) + name(text) + data

    to_policy_handler, locked = 0x08, 0x10
    named = struct.pack("<Q", 4) + VENDOR + name("A")
    with_property = VENDOR + struct.pack("<QHHIQQ", 4, 1, 0, 7, 1, 8) + name("A")
    trigger = VENDOR + b"\1\0" + name("B")
    policy = struct.pack("<IHH16sIIIIB3x", 0x10000, 50 + len(trigger), 44 + len(trigger), VENDOR, 0, 9, 0, 0, 3)
    key = message(2, variable("MemoryOverwriteRequestControlLock", b"12345678", OVERWRITE_LOCK))
    write = message(2, variable("A", b"1234"))
    return [
        write + message(0, variable("A", bytes(4)), 4) + message(1, struct.pack("<Q", 64) + bytes(16 + 64)),
        message(4, named) + message(3, struct.pack("<4Q", 7, 0, 0, 0), locked) + write,
        message(7, with_property) + message(8, with_property) + message(6, flags=locked) + message(5) + write,
        message(2, bytes(8) + policy + trigger + name("A#"), to_policy_handler)
        + message(3, bytes(8 + 128), to_policy_handler)
        + message(2, variable("A1", b"1"), locked),
        key + key,
    ]


def main():
    plain = certificate("-subj", "/CN=a")
    rich = certificate("-subj", "/DC=example/C=NL/O=b/CN=c/emailAddress=d@example", "-days", "20000",
                       "-addext", "basicConstraints=critical,CA:true,pathlen:1", "-addext", "keyUsage=keyCertSign")
    folders = {"smi_message": smi_messages(), "signed_write": signed_writes(plain), "certificate": [plain, rich]}
    for folder, seeds in folders.items():
        path = Path(sys.argv[1], folder)
        path.mkdir(parents=True, exist_ok=True)
        for number, seed in enumerate(seeds):
            (path / str(number)).write_bytes(seed)


if __name__ == "__main__":
    main()
