#!/usr/bin/env python3
"""Writes the first inputs of the descriptor list fuzzer into a folder: whole descriptors, without the end tag."""

import pathlib
import struct
import sys

MEMORY, IO, BUS = 0, 1, 2
PREFETCHABLE = 0x06


def descriptor(kind: int, granularity: int, mask: int, length: int, flags: int = 0, first: int = 0) -> bytes:
    return struct.pack("<BHBBBQQQQQ", 0x8A, 43, kind, 0, flags, granularity, first, mask, 0, length)


REQUESTS = [
    descriptor(IO, 16, 0xFFF, 0x1000),
    descriptor(MEMORY, 32, 0xFFFFF, 0x100000),
    descriptor(MEMORY, 64, 0x3FFFFFFF, 0x40000000, PREFETCHABLE),
]

SEEDS = [
    b"".join(REQUESTS),
    b"".join(REQUESTS) + descriptor(BUS, 0, 0x3F, 0x40),  # no bus range among requests
    descriptor(BUS, 0, 0x3F, 0x40),
    descriptor(MEMORY, 32, 0x2FFF, 0x3000),  # no power of two
    descriptor(MEMORY, 48, 0xFFF, 0x1000),
    REQUESTS[0][:1] + struct.pack("<H", 42) + REQUESTS[0][3:],
]

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for number, seed in enumerate(SEEDS):
    (folder / str(number)).write_bytes(seed)
