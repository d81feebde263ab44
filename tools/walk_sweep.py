#!/usr/bin/env python3
"""Runs the random walk over many seeds, themes, screens and languages side by side, and tells the runs that failed:
each with its first failure line, the screen it left behind and the command that repeats it.

  tools/walk_sweep.py --seeds 2-11 --events 2000 --jobs 4
  tools/walk_sweep.py --seeds 7 --themes 15 --screens 800x600 --languages ja-JP

Each run keeps its output and, when it fails, its screen in the output folder (build/test/walk_sweep by default),
named after the run. The runs load the build's modules as they go, so the build must not change while they run."""

import argparse
import concurrent.futures
import itertools
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
THEMES = "35,25,20,15,14"
SCREENS = "1920x1080,1024x768,800x600"
LANGUAGES = "en-US,de-DE,ja-JP"
# A run that takes longer than this has hung.
TIME_LIMIT_SECONDS = 900

GTEST_FAILURE = re.compile(r"^\S+:\d+: Failure$")
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
SHOT_LINE = "the screen left behind is in "


def numbers(text):
    """'2-11' or '1,3,5-7' as a list of numbers."""
    values = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        values.extend(range(int(first), int(last or first) + 1))
    return values


def words(text):
    return [word for word in text.split(",") if word]


class Run:
    def __init__(self, seed, theme, screen, language, events):
        self.seed, self.theme, self.screen, self.language, self.events = seed, theme, screen, language, events
        self.failure = None  # the first failure line, or None when the run passed
        self.shot = None

    @property
    def name(self):
        return f"seed{self.seed}-theme{self.theme}-{self.screen}-{self.language}"

    def command(self, program, shot):
        return [str(program), f"--events={self.events}", f"--seed={self.seed}", f"--theme={self.theme}",
                f"--screen={self.screen}", f"--language={self.language}", f"--shot={shot}"]


def first_failure(output, returncode):
    """The line that tells what went wrong first, or None when the run passed."""
    lines = output.splitlines()
    for index, line in enumerate(lines):
        if GTEST_FAILURE.match(line):
            # The message follows the location, after a bare "Failed" where the check gave only its own words.
            for message in lines[index + 1:]:
                if message.strip() and message.strip() != "Failed":
                    return message.strip()
            return line
        if SANITIZER.search(line):
            return line.strip()
    if returncode == 0:
        return None
    return f"ended with status {returncode} and no failure line"


def walk(program, folder, run):
    log = folder / f"{run.name}.log"
    shot = folder / f"{run.name}.png"
    shot.unlink(missing_ok=True)
    try:
        done = subprocess.run(run.command(program, shot), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=TIME_LIMIT_SECONDS, check=False)
        output, status = done.stdout.decode(errors="replace"), done.returncode
    except subprocess.TimeoutExpired as timeout:
        output = (timeout.stdout or b"").decode(errors="replace") + f"\nno end after {TIME_LIMIT_SECONDS} s\n"
        status = None
    log.write_text(output)
    run.failure = first_failure(output, status) if status is not None else f"no end after {TIME_LIMIT_SECONDS} s"
    if run.failure is not None and shot.exists():
        run.shot = shot
    return run


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", maxsplit=1)[0])
    parser.add_argument("--seeds", default="2-11", help="numbers and ranges, as 2-11 or 1,4,7-9")
    parser.add_argument("--events", type=int, default=2000, help="events in each run")
    parser.add_argument("--themes", default=THEMES)
    parser.add_argument("--screens", default=SCREENS)
    parser.add_argument("--languages", default=LANGUAGES)
    parser.add_argument("--jobs", type=int, default=4, help="runs side by side")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build" / "test", help="the test build")
    parser.add_argument("--out", type=pathlib.Path, help="where the logs and screens go")
    arguments = parser.parse_args()

    program = arguments.build.resolve() / "bin" / "random_walk"
    if not program.exists():
        sys.exit(f"walk_sweep: no {program}; build the target random_walk first")
    folder = (arguments.out or arguments.build / "walk_sweep").resolve()
    folder.mkdir(parents=True, exist_ok=True)

    runs = [Run(seed, theme, screen, language, arguments.events)
            for seed, theme, screen, language in itertools.product(
                numbers(arguments.seeds), numbers(arguments.themes), words(arguments.screens),
                words(arguments.languages))]
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        for count, run in enumerate(pool.map(lambda run: walk(program, folder, run), runs), 1):
            verdict = "passed" if run.failure is None else "FAILED"
            print(f"[{count}/{len(runs)}] {run.name} {verdict}", file=sys.stderr, flush=True)

    failed = [run for run in runs if run.failure is not None]
    print(f"\n{len(runs)} runs of {arguments.events} events, seeds {arguments.seeds}, in "
          f"{time.monotonic() - started:.0f} s; logs in {folder}")
    if failed:
        print("\nseed theme screen     language  first failure line")
        for run in failed:
            print(f"{run.seed:>4} {run.theme:>5} {run.screen:<10} {run.language:<9} {run.failure}")
            print(f"{'':>31}screen: {run.shot or 'none'}")
            print(f"{'':>31}again: {' '.join(run.command(program, folder / (run.name + '.png')))}")
        print("\nthe failure lines, numbers left out, and how many runs failed on each:")
        for line, group in itertools.groupby(sorted(re.sub(r"0x[0-9a-fA-F]+|\d+", "#", run.failure) for run in failed)):
            print(f"{len(list(group)):>5}  {line}")
    print(f"\nwalks: {len(runs) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
