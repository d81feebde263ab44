#!/usr/bin/env python3
"""Boots the launcher on OVMF: the board and every module that the boot names start from the stick, and the setup opens.
Then, by keys through QEMU's monitor, Fast Boot is enabled and saved; the screen shows the change before the save, and
after the reset "Setup" holds it."""

import argparse
import pathlib
import re
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

BOOT_LIMIT_SECONDS = 240
STEP_LIMIT_SECONDS = 60
SETUP_DATA_SIZE = 549
FAST_BOOT_OFFSET = 4  # SETUP_DATA.FastBoot
SCREEN = (1920, 1080)
DIALOG = (640, 400, 1280, 700)  # where the save dialog opens, left, top, right, bottom
DUMP_ATTEMPTS = 20
DUMP_PAUSE_SECONDS = 0.5
# What the launcher leaves to the firmware, which owns that hardware itself, and the stand-ins that it must start
# besides every deliverable.
LEFT_TO_FIRMWARE = {"PciHostBridgeDriver", "PciBus", "AcpiTables"}
STAND_INS = {"VirtualBoard", "PlatformCore", "FlashAccess", "SmmCore", "NvramLocation", "TuningHandOver",
             "TuningBootApply", "CursorService", "VolumeBrowser", "SettingsBlobStore", "RgbLedService", "ThemeProvider",
             "FlashUpdateHandlers", "ProcessorServices", "ProcessorOptions", "PciBoardData", "SetupEngine"}


def read_ppm(path):
    data = pathlib.Path(path).read_bytes()
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    return int(fields[1]), int(fields[2]), data[fields.end():]


def region(dump, box):
    width, _, pixels = dump
    left, top, right, bottom = box
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def setup_bytes(found):
    data = bytes.fromhex(found[1])
    if len(data) != SETUP_DATA_SIZE:
        raise qemu.Failed(f"\"Setup\" read back as {len(data)} bytes")
    return data


class Run(qemu.Steps):
    def __init__(self, machine, work):
        super().__init__(machine, STEP_LIMIT_SECONDS)
        self.work = work

    def drawn(self, text, what, whole=True):
        return self.wait("^VirtualBoard: drawn " + ("" if whole else ".*") + re.escape(text) + ("$" if whole else ""), what)

    def keys(self, *keys):
        for key in keys:
            self.machine.sendkey(key)

    def dump(self, name):
        dump = read_ppm(self.machine.screendump(str(pathlib.Path(self.work, name + ".ppm"))))
        if dump[:2] != SCREEN:
            raise qemu.Failed(f"the screen is {dump[0]}x{dump[1]}")
        return dump


def check_modules(console, deliverables):
    if not deliverables:
        raise qemu.Failed("the build holds no deliverable")
    started = {m[1]: m[2] for line in console if (m := re.match(r"Launcher: ([A-Z]\w+) (?!at |left |is )(.+)$", line))}
    for name, status in started.items():
        if name != "Setup" and status != "Success":
            raise qemu.Failed(f"{name} started with {status}")
    left = {m[1] for line in console if (m := re.match(r"Launcher: (\w+) left to the firmware$", line))}
    if left != LEFT_TO_FIRMWARE:
        raise qemu.Failed(f"the launcher left {sorted(left)} to the firmware, not {sorted(LEFT_TO_FIRMWARE)}")
    for name in sorted((deliverables - LEFT_TO_FIRMWARE) | STAND_INS):
        if name not in started:
            raise qemu.Failed(f"{name} was not started")


def enable_fast_boot_and_save(run):
    first = setup_bytes(run.wait(qemu.SETUP_LINE, "reading \"Setup\""))
    if first[FAST_BOOT_OFFSET] != 0:
        raise qemu.Failed("Fast Boot is not off on a new board")
    run.wait(qemu.SETUP_ENTERED, "entering the setup", BOOT_LIMIT_SECONDS)
    print(f"The setup opened {run.machine.elapsed():.1f} s after QEMU started.")
    run.drawn("Quick Access", "drawing the easy-mode screen")
    run.keys("f2")
    run.drawn("Press Insert on any setting to add it here, or to remove it.", "opening the favorites")
    run.keys("end")  # Fast Boot is the last of them
    run.drawn("Fast Boot", "reaching Fast Boot")
    run.keys("ret")
    run.drawn("Ultra Fast", "opening the list of Fast Boot's options")
    run.keys("down", "ret")
    # The list draws its options again as the choice moves; the row draws its prompt and value once the list is gone.
    run.drawn("Fast Boot", "closing the list")
    run.drawn("Enabled", "showing Enabled in the row")
    before = run.dump("before")
    run.keys("f10")
    run.drawn("Are you sure?", "asking before the save")
    run.drawn("[Enabled]", "listing the change", whole=False)
    # The text is reported as it is drawn; the frame reaches the display a moment later, later still on a busy host.
    for _ in range(DUMP_ATTEMPTS):
        asking = run.dump("asking")
        if region(before, DIALOG) != region(asking, DIALOG):
            break
        time.sleep(DUMP_PAUSE_SECONDS)
    else:
        raise qemu.Failed("the screen dump shows no dialog")
    run.keys("ret")
    run.wait("VirtualBoard: CMOS saved", "saving the CMOS before the reset")
    second = setup_bytes(run.wait(qemu.SETUP_LINE, "reading \"Setup\" after the reset", BOOT_LIMIT_SECONDS))
    if second[FAST_BOOT_OFFSET] != 1:
        raise qemu.Failed(f"after the reset Fast Boot is {second[FAST_BOOT_OFFSET]}, not on")
    print(f"Saved and read back after the reset, {run.machine.elapsed():.1f} s after QEMU started.")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as stick, tempfile.TemporaryDirectory() as work:
        qemu.make_stick(arguments.build, stick, show_texts=True)
        flash = qemu.make_flash(arguments.build, pathlib.Path(work, "flash.bin"))
        with qemu.Machine(stick, flash, arguments.firmware, time_limit=2 * BOOT_LIMIT_SECONDS) as machine:
            try:
                enable_fast_boot_and_save(Run(machine, work))
                deliverables = {image.stem for image in pathlib.Path(arguments.build, "efi").glob("*.efi")}
                check_modules([line for line in machine.lines if line], deliverables)
            except qemu.Failed as failure:
                print("\n".join(line for line in machine.lines if line and "drawn" not in line))
                print(f"Failed: {failure}")
                return 1
    print("The setup saved a change on OVMF.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
