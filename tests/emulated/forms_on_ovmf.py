#!/usr/bin/env python3
"""Boots the launcher on OVMF with the forms check: the firmware's own HII database holds our drivers' package lists,
its string protocol reads our texts back, and its forms browser opens both processor option form sets, which are left
with Esc. The browser draws on the console, which the firmware mirrors to the serial port."""

import argparse
import codecs
import os
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

BOOT_LIMIT_SECONDS = 240
STEP_LIMIT_SECONDS = 60
MARK = "FORMS"
# Every list that our images carry, and the form sets among them.
LISTS = ("GraphicalSetupDriver", "FirmwareUpdateDriver", "CbsSetupDriverRpl", "CbsSetupDriverPhx")
FORM_SETS = ("CbsSetupDriverRpl", "CbsSetupDriverPhx")
# The graphical driver reads its texts from its own image; the check offers its list. Every other list is published
# by its driver or, for the form sets, by the platform.
KEPT_BY_DRIVER = ("GraphicalSetupDriver",)
# The console places text by moving the cursor: each move starts a line of its own here.
CURSOR_MOVE = re.compile(r"\x1b\[\d+;\d+H")
OFFERED = re.compile(r"is not published by its driver; the firmware's database takes it, (.+)")
PACKAGES = re.compile(r"is in the database (\d+) times and holds (\d+) string and (\d+) form packages, (\d+) kept as given, (\d+) padded, (\d+) changed")


class ConsoleMachine(qemu.Machine):
    """Reads the serial port as it comes, without waiting for a line's end, since the browser draws none."""

    def _read(self):
        decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        pending = ""
        while chunk := os.read(self.process.stdout.fileno(), 4096):
            pending += decoder.decode(chunk)
            pieces = re.split(r"\r?\n|" + CURSOR_MOVE.pattern, pending)
            pending = pieces.pop()
            with self.condition:
                self.lines += [qemu.ESCAPES.sub("", piece).rstrip("\r") for piece in pieces]
                self.condition.notify_all()
        with self.condition:
            self.lines.append(None)
            self.condition.notify_all()


class Run(qemu.Steps):
    def __init__(self, machine, keep):
        super().__init__(machine, STEP_LIMIT_SECONDS)
        self.keep = keep

    def shown(self, text, what):
        """Waits for the browser to draw the text on a line of its own."""
        self.wait(r"^\s*" + re.escape(text) + r"\s*$", what)


def check_list(run, name):
    found = run.wait(rf"^Forms: {name} list [0-9A-F-]+ (?:{OFFERED.pattern}|{PACKAGES.pattern})",
                     f"listing {name}'s packages")
    if found[1] is not None:
        if name not in KEPT_BY_DRIVER or found[1] != "Success":
            raise qemu.Failed(found[0])
        found = run.wait(rf"^Forms: {name} list [0-9A-F-]+ {PACKAGES.pattern}", f"listing {name}'s packages")
    elif name in KEPT_BY_DRIVER:
        raise qemu.Failed(f"{name}'s list is in the database, though its driver keeps it")
    copies, strings, forms, _, _, changed = (int(number) for number in found.groups() if number is not None)
    if copies != 1 or strings == 0 or changed != 0:
        raise qemu.Failed(f"{name}: {found[0]}")
    if forms != (1 if name in FORM_SETS else 0):
        raise qemu.Failed(f"{name} has {forms} form packages")
    text = run.wait(rf"^Forms: {name} (?:string \d+ in [\w-]+ reads \"(.+)\"|has no text in .*)$",
                    f"reading a text of {name}")
    if text[1] is None:
        raise qemu.Failed(text[0])


def open_form_set(run, name):
    face = run.wait(rf"^Forms: {name} form set [0-9A-F-]+ \"(.+)\", first form \"(.+)\"$", f"reading {name}'s titles")
    prompts = []
    while True:
        line = run.wait(rf"^Forms: (?:{name} prompt \"(.+)\"|opening {name} in the firmware's browser)$",
                        f"listing {name}'s first prompts")
        if line[1] is None:
            break
        prompts.append(line[1])
    if not prompts:
        raise qemu.Failed(f"{name}'s first form shows no prompt")
    run.shown(face[2], f"showing {name}'s form title in the browser")
    for prompt in prompts:
        run.shown(prompt, f"showing \"{prompt}\" in the browser")
    run.wait(r"Esc=Exit", f"showing the browser's keys under {name}")
    if run.keep:
        run.machine.screendump(str(pathlib.Path(run.keep, name + ".png")))
    run.machine.sendkey("esc")
    run.wait(rf"Forms: the browser left {name}, Success", f"leaving {name}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    parser.add_argument("--keep", help="a folder for the browser's screen dumps")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as stick, tempfile.TemporaryDirectory() as work:
        qemu.make_stick(arguments.build, stick)
        pathlib.Path(stick, MARK).touch()
        flash = qemu.make_flash(arguments.build, pathlib.Path(work, "flash.bin"))
        with ConsoleMachine(stick, flash, arguments.firmware, reboot=False,
                            time_limit=2 * BOOT_LIMIT_SECONDS) as machine:
            run = Run(machine, arguments.keep)
            try:
                run.wait(r"^Forms: the firmware's database holds \d+ package lists", "the forms check",
                         BOOT_LIMIT_SECONDS)
                for name in LISTS:
                    check_list(run, name)
                    if name in FORM_SETS:
                        open_form_set(run, name)
                run.wait(r"^Launcher: the forms check ended, Success", "ending the check")
                if machine.process.wait(STEP_LIMIT_SECONDS) != 0:
                    raise qemu.Failed("QEMU did not stop cleanly")
            except qemu.Failed as failure:
                print("\n".join(line for line in machine.lines if line and line.startswith(("Forms", "Launcher"))))
                print(f"Failed: {failure}")
                return 1
    print("The firmware's database and forms browser took our packages.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
