#!/usr/bin/env python3
"""Writes the first inputs of the page fuzzers into a folder."""

import pathlib
import struct
import sys
import zlib

PROJECT_CODE = b"ZQ-B650M"
BLOB_SIZE = 619


FAN_PROFILE = b"\x00"  # the first byte of an input says which kind of file follows


def fan_profile(payload: bytes, magic: bytes = b"KQR ") -> bytes:
    return FAN_PROFILE + magic + struct.pack("<I", zlib.crc32(payload)) + payload


def blob(code: bytes = PROJECT_CODE, record_size: int = BLOB_SIZE, size: int = BLOB_SIZE) -> bytes:
    head = code + struct.pack("<H", record_size)
    return head + bytes((n * 7) & 0xFF for n in range(size - len(head)))


SEEDS = {
    "profile_file": [
        fan_profile(blob()),
        fan_profile(blob(code=b"ZQ-X670E")),
        fan_profile(blob(record_size=600)),
        fan_profile(blob(size=4992)),
        fan_profile(blob(), magic=b"KQS "),
        fan_profile(blob())[:8],
    ],
}


def main(folder: str) -> None:
    for name, inputs in SEEDS.items():
        target = pathlib.Path(folder, name)
        target.mkdir(parents=True, exist_ok=True)
        for number, content in enumerate(inputs):
            (target / str(number)).write_bytes(content)


if __name__ == "__main__":
    main(sys.argv[1])
