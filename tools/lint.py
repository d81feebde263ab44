#!/usr/bin/env python3
"""Checks the layering, the formatting and clang-tidy's findings: lint.py BUILD_DIR [CHECK ...]."""

import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# What the firmware code in a folder may include, besides that folder and include/. The longest match holds.
LAYERS = {
    "include/": ["lib/"],
    "lib/": [],
    "nvram/": ["lib/"],
    "tuning/": ["lib/"],
    "setup_services/": ["lib/"],
    "cpu_config/": ["lib/"],
    "fw_update/": ["lib/"],
    "pci/": ["lib/"],
    "gui/": ["lib/"],
    "gui/engine/": ["lib/"],
    "gui/controls/": ["lib/", "gui/engine/"],
    "gui/pages/": ["lib/", "gui/engine/", "gui/controls/"],
    "platform/": ["lib/"],
}


def sources() -> list[str]:
    listing = subprocess.check_output(["git", "ls-files", "-co", "--exclude-standard", "*.h", "*.cpp"], cwd=ROOT, text=True)
    return [name for name in listing.splitlines() if (ROOT / name).exists()]


def check_layering(_build: pathlib.Path) -> list[str]:
    findings = []
    for name in sources():
        layer = max((folder for folder in LAYERS if name.startswith(folder)), key=len, default=None)
        if layer is None or "/tests/" in name:
            continue
        for header in re.findall(r'^#include "([^"]+)"', (ROOT / name).read_text(), re.MULTILINE):
            # What is not at that path is in include/, generated or third-party.
            in_tree = (ROOT / header).exists()
            if ".." in header or (in_tree and not header.startswith((layer, *LAYERS[layer]))):
                findings.append(f"{name}: {layer} may not include {header}")
    return findings


def run_all(commands: list[list[str]]) -> list[str]:
    """The output of each command that fails."""
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = pool.map(lambda command: subprocess.run(command, cwd=ROOT, capture_output=True, text=True), commands)
        return [result.stdout or result.stderr for result in results if result.returncode != 0]


def check_format(_build: pathlib.Path) -> list[str]:
    names = sources()
    return run_all([["clang-format-19", "--dry-run", "--Werror", *names[i:i + 50]] for i in range(0, len(names), 50)])


def check_tidy(build: pathlib.Path) -> list[str]:
    # Tests are left to the compiler's warnings: parsing GoogleTest again for each would double the time.
    compiled = {entry["file"] for entry in json.loads((build / "compile_commands.json").read_text())}
    names = [name for name in sources() if str(ROOT / name) in compiled and "tests/" not in name]
    return run_all([["clang-tidy-19", "--quiet", "-p", str(build), name] for name in names])


CHECKS = {"layering": check_layering, "format": check_format, "tidy": check_tidy}


def main() -> int:
    failed = False
    for name in sys.argv[2:] or CHECKS:
        findings = CHECKS[name](pathlib.Path(sys.argv[1]))
        print(*findings, f"{name}: {'FAILED' if findings else 'ok'}", sep="\n", flush=True)
        failed |= bool(findings)
    return int(failed)


if __name__ == "__main__":
    sys.exit(main())
