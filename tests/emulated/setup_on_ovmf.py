#!/usr/bin/env python3
"""Boots the launcher on OVMF: the board and every module that the boot names start from the stick, "Setup" reads
back through our variable driver, and the setup's screen comes up."""

import argparse
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

BOOT_LIMIT_SECONDS = 240
SETUP_DATA_SIZE = 549
SCREEN = (1920, 1080)
HEADER_HEIGHT = 80
# Without the processor services, which stay with the firmware, the CPU setup driver finds no processor to set up.
DECLINES = {"CpuSetupDriver": "Not Found"}


def read_ppm(path):
    data = pathlib.Path(path).read_bytes()
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[fields.end():]


def colours(pixels, width, top, bottom):
    row = width * 3
    band = pixels[top * row:bottom * row]
    return {band[i:i + 3] for i in range(0, len(band), 3 * 7)}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    arguments = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as stick, tempfile.TemporaryDirectory() as work:
        qemu.make_stick(arguments.build, stick)
        with qemu.Machine(stick, arguments.firmware, reboot=False, time_limit=BOOT_LIMIT_SECONDS) as machine:
            entered = machine.wait_for(qemu.SETUP_ENTERED, BOOT_LIMIT_SECONDS)
            console = [line for line in machine.lines if line]
            if entered is None:
                print("\n".join(console))
                print("The setup never opened.")
                return 1
            print(f"The setup opened {machine.elapsed():.1f} s after QEMU started.")
            machine.wait_for("^$a", 2)  # the first frame
            dump = machine.screendump(str(pathlib.Path(work, "screen.ppm")))
            width, height, pixels = read_ppm(dump)

    started = {m[1]: m[2] for line in console if (m := re.match(r"Launcher: ([A-Z]\w+) (?!at |left |is )(.+)$", line))}
    for name, status in started.items():
        if name != "Setup" and status != DECLINES.get(name, "Success"):
            failures.append(f"{name} started with {status}")
    for name in ("VirtualBoard", "PlatformCore", "NvramRuntimeDriver", "GraphicalSetupDriver", "SetupEngine"):
        if name not in started:
            failures.append(f"{name} was not started")
    setup = re.search(qemu.SETUP_LINE, "\n".join(console))
    if setup is None or len(setup[1]) != 2 * SETUP_DATA_SIZE:
        failures.append("\"Setup\" did not read back whole through our variable driver")
    if (width, height) != SCREEN:
        failures.append(f"the screen is {width}x{height}")
    elif len(colours(pixels, width, 0, HEADER_HEIGHT)) < 8:
        failures.append("the setup's header shows no text")
    print("\n".join(console if failures else []))
    print("\n".join(failures) or "The setup opened on OVMF.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
