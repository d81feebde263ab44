#!/usr/bin/env python3
"""Boots the launcher on OVMF with the Linux guest on the stick: the board and every module start, the launcher prints
"Setup" and starts the kernel, which ends the boot services and moves the firmware to new addresses. The guest then
reads "Setup" through efivarfs, and creates, rewrites and deletes a variable of its own on our runtime services."""

import argparse
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

BOOT_LIMIT_SECONDS = 300
GUEST_LIMIT_SECONDS = 300
SETUP_DATA_SIZE = 549
STEPS = ("created", "rewritten", "deleted")


def guest_line(machine, pattern, after, what):
    found = machine.wait_for(re.compile(r"Guest: (FAILED .*|" + pattern + ")"), GUEST_LIMIT_SECONDS, after)
    if found is None:
        raise qemu.Failed(f"the guest never said that it {what}")
    if found[1][1].startswith("FAILED"):
        raise qemu.Failed(f"the guest says {found[1][1]}")
    return found


def boot_the_guest(machine):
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
    for step in STEPS:
        at, _ = guest_line(machine, step, at, f"{step} its variable")
    guest_line(machine, "done", at, "finished")
    try:
        machine.process.wait(GUEST_LIMIT_SECONDS)
    except Exception as error:
        raise qemu.Failed("the guest did not switch the machine off") from error
    print(f"The guest finished {machine.elapsed():.1f} s after QEMU started.")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    parser.add_argument("--guest", required=True, help="the folder that ./dev fetches the guest into")
    arguments = parser.parse_args()
    if not pathlib.Path(arguments.guest, "vmlinuz").exists():
        print(f"Failed: {arguments.guest} holds no guest; ./dev setup fetches it")
        return 1
    with tempfile.TemporaryDirectory() as stick:
        qemu.make_stick(arguments.build, stick, linux=arguments.guest)
        with qemu.Machine(stick, arguments.firmware, reboot=False,
                          time_limit=BOOT_LIMIT_SECONDS + 2 * GUEST_LIMIT_SECONDS) as machine:
            try:
                boot_the_guest(machine)
            except qemu.Failed as failure:
                print("\n".join(line for line in machine.lines if line))
                print(f"Failed: {failure}")
                return 1
    print("The guest read \"Setup\" and created, rewrote and deleted a variable after the virtual address change.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
