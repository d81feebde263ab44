#!/usr/bin/env python3
"""Runs every benchmark and prints one table of figures beside their targets: report.py BUILD_DIR [NAME ...].

A benchmark states its target as its label ("target: at most 4 ms"), and gives ratios and sizes as counters. A target
that ends in "times NAME" or "than NAME" measures against another benchmark: the ratio of the two follows the figure.
"""

import json
import pathlib
import re
import subprocess
import sys
import tempfile

NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
STANDARD_FIELDS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                   "iterations", "real_time", "cpu_time", "error_occurred"}


def duration(nanoseconds: float) -> str:
    unit = max((unit for unit, size in NANOSECONDS.items() if size <= nanoseconds), key=NANOSECONDS.get, default="ns")
    return f"{nanoseconds / NANOSECONDS[unit]:.3g} {unit}"


def number(value: float) -> str:
    return f"{value:,.0f}" if abs(value) >= 100 else f"{value:.3g}"


def measure(program: pathlib.Path) -> list[tuple[str, str, str]]:
    with tempfile.NamedTemporaryFile() as output:
        run = subprocess.run([program, f"--benchmark_out={output.name}"], capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit(f"{program.name} failed:\n{run.stderr}")
        results = json.load(output)["benchmarks"]

    rows = []
    for result in results:
        if result.get("error_occurred"):
            raise SystemExit(f"{result['name']}: {result['error_message']}")
        name, *options = result["name"].split("/")
        time = result["real_time" if "manual_time" in options else "cpu_time"] * NANOSECONDS[result["time_unit"]]
        name = "/".join([name, *(option for option in options if ":" not in option and option != "manual_time")])
        rows.append((name, duration(time), result.get("label", "").removeprefix("target: ")))
        rows += [(f"  {key}", number(value), "") for key, value in result.items()
                 if isinstance(value, (int, float)) and key not in STANDARD_FIELDS]
    return rows


def with_ratios(rows: list[tuple[str, str, str]]) -> list[tuple[str, str, str]]:
    """Adds "  times NAME" under each figure whose target names another benchmark."""
    seconds = {name: to_nanoseconds(figure) for name, figure, _ in rows if not name.startswith(" ")}
    result = []
    for name, figure, target in rows:
        result.append((name, figure, target))
        match = re.search(r"(?:times|than) (\S+?)(?:,|$)", target)
        if match and seconds.get(match[1]) and seconds.get(name) is not None:
            result.append((f"  times {match[1]}", f"{seconds[name] / seconds[match[1]]:.3g}", ""))
    return result


def to_nanoseconds(figure: str) -> float | None:
    value, _, unit = figure.partition(" ")
    try:
        return float(value) * NANOSECONDS[unit]
    except (ValueError, KeyError):
        return None


def main() -> None:
    build, wanted = pathlib.Path(sys.argv[1]), sys.argv[2:]
    rows = [("figure", "measured", "target")]
    for program in sorted((build / "benchmarks").iterdir()):
        if not wanted or program.name in wanted:
            rows += measure(program)
    rows = with_ratios(rows)
    rows += [(image.name, f"{image.stat().st_size / 1024:,.0f} KiB", "") for image in sorted((build / "efi").glob("*.efi"))]

    width = max(len(row[0]) for row in rows)
    for name, figure, target in rows:
        print(f"{name:<{width}}  {figure:>14}  {target}".rstrip())


if __name__ == "__main__":
    main()
