#!/usr/bin/env python3
"""Boots the emulated images on OVMF under QEMU: the launcher starts the virtual board, the stand-ins and the drivers
from a FAT stick, then opens the setup. Without --headless the screen shows in a window."""

import argparse
import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import linux_guest

FIRMWARE = "/usr/share/ovmf/OVMF.fd"
TIME_LIMIT_SECONDS = 600
ESCAPES = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]|\x1b[()][0-9A-Za-z]")

# What the launcher says on the serial console.
SETUP_ENTERED = "Launcher: entering the setup"
SETUP_LINE = re.compile(r"Launcher: Setup ([0-9A-F]+)")


class Failed(Exception):
    """A step of an emulated run that did not happen as it should."""


def make_stick(build, folder, show_texts=False, linux=None, **guest):
    """The launcher as the removable-media boot program and every emulated image. With show_texts the board also writes
    every text that is drawn to the console. With linux, the folder that ./dev fetched the guest into, the launcher
    boots the guest instead of opening the setup; `guest` goes on to linux_guest.put_on_stick."""
    boot = pathlib.Path(folder, "EFI", "BOOT")
    boot.mkdir(parents=True)
    emulated = pathlib.Path(build, "emulated")
    shutil.copy(emulated / "Launcher.efi", boot / "BOOTX64.EFI")
    modules = pathlib.Path(folder, "MODULES")
    modules.mkdir()
    for image in emulated.glob("*.efi"):
        if image.stem != "Launcher":
            shutil.copy(image, modules / image.name)
    if show_texts:
        pathlib.Path(folder, "SHOWTEXT").touch()
    if linux:
        linux_guest.put_on_stick(linux, folder, **guest)


def make_flash(build, path):
    """The board's flash as it leaves the factory, in a file of its own that the machine keeps what is written to it
    in."""
    shutil.copy(pathlib.Path(build, "flash.bin"), path)
    return path


class Machine:
    """One QEMU process: its serial console read line by line, and its monitor for keys and screen dumps. Its flash is
    the file `flash` (make_flash), which outlives the process as a board's flash outlives a power-off."""

    def __init__(self, stick, flash, firmware=FIRMWARE, headless=True, reboot=True, time_limit=TIME_LIMIT_SECONDS,
                 echo=False, extra_arguments=()):
        self.folder = tempfile.mkdtemp(prefix="qemu-")
        self.monitor_path = os.path.join(self.folder, "monitor")
        command = ["qemu-system-x86_64", "-machine", "q35,accel=tcg", "-m", "1024", "-bios", firmware,
                   "-serial", "stdio", "-net", "none",
                   "-monitor", f"unix:{self.monitor_path},server,nowait",
                   "-drive", f"if=none,id=stick,format=raw,file=fat:{stick},snapshot=on",
                   "-device", "qemu-xhci", "-device", "usb-storage,drive=stick,bootindex=0"]
        # A device whose memory is the file, shared with the host so that every write reaches it.
        command += ["-object", f"memory-backend-file,id=flash,mem-path={flash},size={os.path.getsize(flash)},share=on",
                    "-device", "ivshmem-plain,memdev=flash"]
        command += ["-display", "none"] if headless else []
        command += [] if reboot else ["-no-reboot"]
        command += list(extra_arguments)
        self.echo = echo
        self.lines = []
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
                                        errors="replace")
        self.guard = threading.Timer(time_limit, self.process.kill)
        self.guard.start()
        self.condition = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.monitor = None

    def _read(self):
        for line in self.process.stdout:
            line = ESCAPES.sub("", line).rstrip("\r\n")
            if self.echo:
                print(line, flush=True)
            with self.condition:
                self.lines.append(line)
                self.condition.notify_all()
        with self.condition:
            self.lines.append(None)
            self.condition.notify_all()

    def elapsed(self):
        return time.monotonic() - self.started

    def wait_for(self, pattern, timeout=300, after=0):
        """The first console line from index `after` on that matches, as (index, match); None when QEMU stopped or
        the time ran out."""
        pattern = re.compile(pattern) if isinstance(pattern, str) else pattern
        deadline = time.monotonic() + timeout
        index = after
        with self.condition:
            while True:
                while index < len(self.lines):
                    line = self.lines[index]
                    if line is None:
                        return None
                    if found := pattern.search(line):
                        return index, found
                    index += 1
                left = deadline - time.monotonic()
                if left <= 0 or not self.condition.wait(left):
                    if time.monotonic() >= deadline:
                        return None

    def command(self, text):
        if self.monitor is None:
            self.monitor = socket.socket(socket.AF_UNIX)
            self.monitor.connect(self.monitor_path)
            self._answer()
        self.monitor.sendall(text.encode() + b"\n")
        return self._answer()

    def _answer(self):
        answer = b""
        while not answer.endswith(b"(qemu) "):
            chunk = self.monitor.recv(4096)
            if not chunk:
                break
            answer += chunk
        return answer.decode(errors="replace")

    def sendkey(self, key):
        self.command(f"sendkey {key}")

    def screendump(self, path):
        """The screen as it is now: a PNG for a path that ends in .png, else a PPM."""
        self.command(f"screendump {path}" + (" -f png" if str(path).endswith(".png") else ""))
        return path

    def close(self):
        self.guard.cancel()
        if self.monitor is not None:
            self.monitor.close()
        self.process.kill()
        self.process.wait()
        self.reader.join(5)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Steps:
    """Follows a machine's console in order: each wait looks from the line after the one that the last wait found."""

    def __init__(self, machine, limit):
        self.machine = machine
        self.limit = limit
        self.at = 0

    def wait(self, pattern, what, limit=None):
        found = self.machine.wait_for(pattern, limit or self.limit, after=self.at)
        if found is None:
            raise Failed(f"{what} did not happen")
        self.at = found[0] + 1
        return found[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the build folder, with emulated/ and flash.bin")
    parser.add_argument("--firmware", default=FIRMWARE)
    parser.add_argument("--headless", action="store_true", help="no window; the serial console still shows")
    parser.add_argument("--time-limit", type=int, default=3600, help="seconds before QEMU is stopped")
    parser.add_argument("--linux", metavar="FOLDER", help="boot the Linux guest from this folder instead of the setup")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as stick, tempfile.TemporaryDirectory() as work:
        make_stick(arguments.build, stick, linux=arguments.linux)
        flash = make_flash(arguments.build, pathlib.Path(work, "flash.bin"))
        with Machine(stick, flash, arguments.firmware, arguments.headless, reboot=True,
                     time_limit=arguments.time_limit, echo=True) as machine:
            if machine.wait_for(SETUP_ENTERED, arguments.time_limit):
                print(f"qemu: the setup opened after {machine.elapsed():.1f} s", flush=True)
            machine.process.wait()  # until the machine is switched off, or the time limit
    return 0


if __name__ == "__main__":
    sys.exit(main())
