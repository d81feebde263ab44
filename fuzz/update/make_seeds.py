#!/usr/bin/env python3
"""Writes the first inputs of the update fuzzers into a folder."""

import io
import pathlib
import struct
import sys
import zipfile


def archive(method: int, zip64: bool) -> bytes:
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as file:
        for name, content in ("readme.txt", b"read me"), ("bios/image.f5", bytes(range(100)) * 3):
            entry = zipfile.ZipInfo(name)
            entry.compress_type = method
            with file.open(entry, "w", force_zip64=zip64) as stream:
                stream.write(content)
    return buffer.getvalue()


def edits(*changes: tuple[int, int]) -> bytes:
    return b"".join(struct.pack("<HB", *change) for change in changes)


SEEDS = {
    "zip": [archive(method, zip64) for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED) for zip64 in (False, True)],
    "firmware_image": [edits((0, 0)), edits((32, 1), (92, 0xF0)), edits((183, 0x40), (574, 9), (740, 0xFB))],
}

for target, inputs in SEEDS.items():
    folder = pathlib.Path(sys.argv[1], target)
    folder.mkdir(parents=True, exist_ok=True)
    for index, content in enumerate(inputs):
        (folder / str(index)).write_bytes(content)
