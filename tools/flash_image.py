#!/usr/bin/env python3
"""Builds an image of the board's flash."""

import argparse
import pathlib
import re
import struct
import uuid

FILE_SYSTEM_GUID = uuid.UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
VOLUME_ATTRIBUTES = 0x0004FEFF
BLOCK_SIZE = 0x1000
FILE_TYPE_FREEFORM = 0x02
FILE_ATTRIBUTE_CHECKSUM = 0x40
FILE_STATE_VALID = 0xF8
SECTION_RAW = 0x19
BLANK = b"\xff"


def read_layout(header: pathlib.Path) -> dict[str, int]:
    return {name: int(value, 16) for name, value in re.findall(r"(FLASH_\w+) = (0x\w+);", header.read_text())}


def firmware_file(name: uuid.UUID, data: bytes) -> bytes:
    body = (4 + len(data)).to_bytes(3, "little") + bytes([SECTION_RAW]) + data
    fields = bytes([FILE_TYPE_FREEFORM, FILE_ATTRIBUTE_CHECKSUM]) + (24 + len(body)).to_bytes(3, "little")
    checksums = bytes([-sum(name.bytes_le + fields) & 0xFF, -sum(body) & 0xFF])
    return name.bytes_le + checksums + fields + bytes([FILE_STATE_VALID]) + body


def firmware_volume(size: int, files: list[bytes]) -> bytes:
    def header(checksum: int) -> bytes:
        return struct.pack("<16x16sQ4sIHHHxBIIQ", FILE_SYSTEM_GUID.bytes_le, size, b"_FVH", VOLUME_ATTRIBUTES, 72,
                           checksum, 0, 2, size // BLOCK_SIZE, BLOCK_SIZE, 0)

    volume = header(-sum(struct.unpack("<36H", header(0))) & 0xFFFF)
    volume += b"".join(file + BLANK * (-len(file) % 8) for file in files)
    if len(volume) > size:
        raise SystemExit(f"the files need {len(volume)} bytes, but their volume has {size}")
    return volume.ljust(size, BLANK)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--layout", type=pathlib.Path, required=True)
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--file", nargs=2, action="append", default=[], metavar=("GUID", "PATH"))
    args = parser.parse_args()

    layout = read_layout(args.layout)
    files = [firmware_file(uuid.UUID(guid), pathlib.Path(path).read_bytes()) for guid, path in args.file]
    image = bytearray(BLANK * layout["FLASH_SIZE"])
    offset, size = layout["FLASH_FILE_VOLUME_OFFSET"], layout["FLASH_FILE_VOLUME_SIZE"]
    image[offset:offset + size] = firmware_volume(size, files)
    args.output.write_bytes(image)


if __name__ == "__main__":
    main()
