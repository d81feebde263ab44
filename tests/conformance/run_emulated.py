#!/usr/bin/env python3
"""Boots the conformance program from a USB stick under QEMU and answers whether it passed."""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading

TIME_LIMIT_SECONDS = 240


def boot(firmware, stick):
    command = ["qemu-system-x86_64", "-machine", "q35,accel=tcg", "-m", "256", "-bios", firmware,
               "-display", "none", "-monitor", "none", "-serial", "stdio", "-net", "none", "-no-reboot",
               "-drive", f"if=none,id=stick,format=raw,file=fat:{stick},snapshot=on",
               "-device", "qemu-xhci", "-device", "usb-storage,drive=stick,bootindex=0"]
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True, errors="replace")


def passed(console):
    for line in console:
        print(re.sub(r"\x1b\[[0-9;=?]*[A-Za-z]", "", line), end="")
        if verdict := re.search(r"Conformance: \d+ checks, (\d+) failures", line):
            return verdict[1] == "0"
    print("The machine stopped without a verdict.")
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("firmware")
    parser.add_argument("program")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as stick:
        folder = pathlib.Path(stick, "EFI", "BOOT")
        folder.mkdir(parents=True)
        shutil.copy(arguments.program, folder / "BOOTX64.EFI")
        with boot(arguments.firmware, stick) as qemu:
            guard = threading.Timer(TIME_LIMIT_SECONDS, qemu.kill)
            guard.start()
            try:
                return 0 if passed(qemu.stdout) else 1
            finally:
                guard.cancel()
                qemu.kill()


if __name__ == "__main__":
    sys.exit(main())
