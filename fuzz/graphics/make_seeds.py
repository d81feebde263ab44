#!/usr/bin/env python3
"""Writes small, valid inputs for the graphics fuzz targets, one folder for each, below the given folder."""

import pathlib
import struct
import subprocess
import sys
import zlib

SIDE = 20
KIND_JPEG, KIND_FONT, KIND_PNG, KIND_GROUP = 4, 6, 7, 8


def noise(size):
    return bytes(i * 37 % 251 for i in range(size))


def jpeg(*options):
    picture = f"P6 {SIDE} {SIDE} 255\n".encode() + noise(3 * SIDE * SIDE)
    return subprocess.run(["cjpeg", *options], input=picture, capture_output=True, check=True).stdout


def png(colour_type, channels, palette=b""):
    def chunk(name, body):
        return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body))

    rows = b"".join(bytes([row % 5]) + noise(channels * SIDE) for row in range(SIDE))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, colour_type, 0, 0, 0))
            + (chunk(b"PLTE", palette) if palette else b"") + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def sized(prefix, body):
    return bytes(prefix) + struct.pack("<I", len(body)) + body


def image_package():
    duplicate, skip1, skip2, extension = b"\x20\1\0", b"\x22\1", b"\x21\1\0", b"\x30\x80\4\0"
    blocks = sized([0x19], png(6, 4)) + skip1 + extension + sized([0x18], jpeg()) + duplicate + skip2 + b"\0"
    packages = struct.pack("<III", 6 << 24 | 12 + len(blocks), 12, 0) + blocks + struct.pack("<I", 0xDF << 24 | 4)
    return bytes(16) + struct.pack("<I", 20 + len(packages)) + packages


def font(cell, characters):
    glyphs = b"".join(struct.pack("<Hh", ord(each), cell // 2) + noise(cell * cell) for each in characters)
    return struct.pack("<4sHH6xH16x", b"FONT", cell, 1000, len(characters)) + glyphs


def resource_file():
    group = sized([0xCC, 0, 5, KIND_PNG], png(0, 1)) + sized([0xCC, 0, 6, KIND_GROUP], b"")
    records = [(KIND_FONT, font(24, "!A")), (KIND_FONT, font(48, "A")), (KIND_GROUP, group), (KIND_JPEG, jpeg())]
    return b"".join(sized(struct.pack("<HBB", 6500, slot, kind), data) for slot, (kind, data) in enumerate(records))


def main():
    seeds = {
        "jpeg": [jpeg("-sample", "1x1", "-optimize"), jpeg("-sample", "2x2", "-restart", "1B")],
        "png": [png(0, 1), png(6, 4), png(3, 1, noise(768))],
        "image_package": [image_package()],
        "font_package": [resource_file(), resource_file() + b"\0"],
    }
    for target, inputs in seeds.items():
        folder = pathlib.Path(sys.argv[1], target)
        folder.mkdir(parents=True, exist_ok=True)
        for number, data in enumerate(inputs):
            (folder / str(number)).write_bytes(data)


if __name__ == "__main__":
    main()
