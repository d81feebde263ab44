#!/usr/bin/env python3
"""Boots the launcher on OVMF with the Linux guest on the stick: the board and every module start, the launcher prints
"Setup" and starts the kernel, which ends the boot services and moves the firmware to new addresses. The guest then
reads "Setup" through efivarfs, and, by the case, on our runtime services:
  variables    creates, rewrites and deletes a variable of its own;
  enrolment    enrols a platform key in setup mode, as an owner would, and finds it stored and the firmware in user mode;
  power-cycle  enrols the key and writes a boot option, the machine goes off, and at the next start the guest finds
               both as they were written."""

import argparse
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

BOOT_LIMIT_SECONDS = 300
GUEST_LIMIT_SECONDS = 300
SETUP_DATA_SIZE = 549
ROUND_TRIP = ("created", "rewritten", "deleted")

# What an owner writes, as efivarfs takes it: the attributes, then the variable's data.
NON_VOLATILE_RUNTIME = 0x7
TIME_BASED_AUTHENTICATED = 0x20
OWNER_GUID = "7c5b8fd2-3c5e-4b5a-9f3e-6a0d1e2f3a4b"  # the key's owner in its signature list
LOAD_OPTION_ACTIVE = 0x1
END_OF_DEVICE_PATH = bytes((0x7F, 0xFF, 0x04, 0x00))


def platform_key(work):
    """A platform key of the owner's own, signed by itself as efitools signs it for an enrolment."""
    key, certificate = work / "PK.key", work / "PK.crt"
    signature_list, signed = work / "PK.esl", work / "PK.auth"
    for command in (["openssl", "req", "-new", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "3650",
                     "-subj", "/CN=Guest owner's platform key", "-keyout", key, "-out", certificate],
                    ["cert-to-efi-sig-list", "-g", OWNER_GUID, certificate, signature_list],
                    ["sign-efi-sig-list", "-g", OWNER_GUID, "-k", key, "-c", certificate, "PK", signature_list,
                     signed]):
        subprocess.run(command, check=True, capture_output=True)
    return struct.pack("<I", NON_VOLATILE_RUNTIME | TIME_BASED_AUTHENTICATED) + signed.read_bytes()


def boot_option():
    """An active load option named "Guest" with an empty device path."""
    description = "Guest\0".encode("utf-16-le")
    option = struct.pack("<IH", LOAD_OPTION_ACTIVE, len(END_OF_DEVICE_PATH)) + description + END_OF_DEVICE_PATH
    return struct.pack("<I", NON_VOLATILE_RUNTIME) + option


def guest_line(machine, pattern, after, what):
    found = machine.wait_for(re.compile(r"Guest: (FAILED .*|" + pattern + ")"), GUEST_LIMIT_SECONDS, after)
    if found is None:
        raise qemu.Failed(f"the guest never said that it {what}")
    if found[1][1].startswith("FAILED"):
        raise qemu.Failed(f"the guest says {found[1][1]}")
    return found


def start_the_guest(machine):
    """Follows the boot until the guest has read "Setup"; the index of that line."""
    found = machine.wait_for(qemu.SETUP_LINE, BOOT_LIMIT_SECONDS)
    if found is None:
        raise qemu.Failed("the launcher did not read \"Setup\"")
    before = bytes.fromhex(found[1][1])
    if len(before) != SETUP_DATA_SIZE:
        raise qemu.Failed(f"the launcher read \"Setup\" as {len(before)} bytes")
    if machine.wait_for("^Launcher: starting Linux$", BOOT_LIMIT_SECONDS, found[0]) is None:
        raise qemu.Failed("the launcher did not start the kernel")

    at, moved = guest_line(machine, r"runtime ranges at new addresses (\d+)", found[0], "mounted efivarfs")
    if int(moved[2]) == 0:
        raise qemu.Failed("the kernel left every runtime range at its physical address")
    at, size = guest_line(machine, r"Setup size (\d+)", at, "read \"Setup\"")
    at, setup = guest_line(machine, r"Setup ([0-9a-f]*)", at + 1, "read \"Setup\"")
    if int(size[2]) != SETUP_DATA_SIZE or bytes.fromhex(setup[2]) != before:
        raise qemu.Failed("the guest read other bytes of \"Setup\" than the launcher")
    return at


def run_the_guest(machine, steps):
    """The guest's steps in order, then its end, when it switches the machine off."""
    at = start_the_guest(machine)
    for step in steps:
        at, _ = guest_line(machine, step, at, f"{step} as it should")
    guest_line(machine, "done", at, "finished")
    try:
        machine.process.wait(GUEST_LIMIT_SECONDS)
    except Exception as error:
        raise qemu.Failed("the guest did not switch the machine off") from error
    print(f"The guest finished {machine.elapsed():.1f} s after QEMU started.")


# By case: one run after another on the same flash, each a stick with the guest's task and the steps that it shows.
def runs(case, work):
    if case == "variables":
        return [(None, {}, ROUND_TRIP)]
    owner = {"PK": platform_key(work), "Boot0042": boot_option()}
    if case == "enrolment":
        return [("enrol", owner, ("enrolled",))]
    return [("write", owner, ("enrolled", "written")), ("check", owner, ("kept",))]


SUCCESS = {
    "variables": "The guest read \"Setup\" and created, rewrote and deleted a variable after the virtual address change.",
    "enrolment": "The guest enrolled a platform key after the virtual address change, and the firmware took it.",
    "power-cycle": "What the guest wrote after the virtual address change was there after the power cycle.",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    parser.add_argument("--guest", required=True, help="the folder that ./dev fetches the guest into")
    parser.add_argument("--case", choices=SUCCESS, default="variables")
    arguments = parser.parse_args()
    if not pathlib.Path(arguments.guest, "vmlinuz").exists():
        print(f"Failed: {arguments.guest} holds no guest; ./dev setup fetches it")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        flash = qemu.make_flash(arguments.build, work / "flash.bin")
        for number, (task, owner, steps) in enumerate(runs(arguments.case, work)):
            stick = work / f"stick{number}"
            stick.mkdir()
            qemu.make_stick(arguments.build, stick, linux=arguments.guest, task=task, owner=owner)
            with qemu.Machine(stick, flash, arguments.firmware, reboot=False,
                              time_limit=BOOT_LIMIT_SECONDS + 2 * GUEST_LIMIT_SECONDS) as machine:
                try:
                    run_the_guest(machine, steps)
                except qemu.Failed as failure:
                    print("\n".join(line for line in machine.lines if line))
                    print(f"Failed: {failure}")
                    return 1
    print(SUCCESS[arguments.case])
    return 0


if __name__ == "__main__":
    sys.exit(main())
