#!/usr/bin/env python3
"""Boots the launcher on OVMF with the variable benchmark: the same 100 variables go to the firmware's own store and to
ours, and the launcher says what one GetVariable costs on each, as the median of many rounds. The figures are written
as the other benchmarks write theirs: get_variable_on_ovmf.py --build DIR [--benchmark_out=FILE]."""

import argparse
import json
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import qemu  # noqa: E402

MARK = "VARBENCH"
TIME_LIMIT_SECONDS = 600
FIGURE = re.compile(r"^Bench: GetVariable (\w+) (\d+) variables (\d+) ticks (\d+) ps$")
NAMES = {"firmware": "Firmware", "ours": "Ours"}
# The firmware's figure is the yardstick, which states no target of its own.
LABELS = {"firmware": "", "ours": "target: no slower than GetVariableOnOvmf/Firmware/100"}


def measure(build, firmware):
    with tempfile.TemporaryDirectory() as stick, tempfile.TemporaryDirectory() as work:
        qemu.make_stick(build, stick)
        pathlib.Path(stick, MARK).touch()
        flash = qemu.make_flash(build, pathlib.Path(work, "flash.bin"))
        with qemu.Machine(stick, flash, firmware, reboot=False, time_limit=TIME_LIMIT_SECONDS) as machine:
            ended = machine.wait_for(r"^Launcher: the variable benchmark ended, (.+)$", TIME_LIMIT_SECONDS)
            lines = [line for line in machine.lines if line]
    if ended is None or ended[1][1] != "Success":
        sys.exit("the variable benchmark on OVMF " + (f"ended with {ended[1][1]}" if ended else "did not end") + "\n" +
                 "\n".join(line for line in lines if line.startswith(("Launcher", "Bench"))))
    return [found for line in lines if (found := FIGURE.match(line))]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--firmware", default=qemu.FIRMWARE)
    parser.add_argument("--benchmark_out", help="where the figures go as JSON; standard output without it")
    arguments = parser.parse_args()
    results = []
    for found in measure(arguments.build, arguments.firmware):
        nanoseconds = int(found[4]) / 1000
        results.append({"name": f"GetVariableOnOvmf/{NAMES[found[1]]}/{found[2]}", "run_type": "iteration",
                         "iterations": 1, "real_time": nanoseconds, "cpu_time": nanoseconds, "time_unit": "ns",
                         "label": LABELS[found[1]]})
    if len(results) != len(NAMES):
        sys.exit("the variable benchmark on OVMF gave no figure for each store")
    text = json.dumps({"benchmarks": results}, indent=2)
    if arguments.benchmark_out:
        pathlib.Path(arguments.benchmark_out).write_text(text)
    else:
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
