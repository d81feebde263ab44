#!/usr/bin/env python3
"""Builds an image of the board's flash; docs/firmware-update.md describes the format.

Offsets, sizes and GUIDs are read from the C++ headers that define them. An output named *.zip is an archive that holds
a short note and the image, under the rest of that name.
"""

import argparse
import array
import dataclasses
import datetime
import pathlib
import re
import struct
import uuid
import zipfile

FILE_SYSTEM_GUID = uuid.UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
VOLUME_ATTRIBUTES = 0x0004FEFF
BLOCK_SIZE = 0x1000
FILE_TYPE_RAW = 0x01
FILE_TYPE_FREEFORM = 0x02
FILE_ATTRIBUTE_CHECKSUM = 0x40
FILE_FIXED_CHECKSUM = 0xAA
FILE_STATE_VALID = 0xF8
SECTION_GUID_SUBTYPE = 0x18
SECTION_RAW = 0x19
BLANK = b"\xff"

STORE_VOLUME_HEADER_SIZE = 72
STORE_COMPLETE = 0x07  # header under construction, header valid, data valid; the states are stored inverted

MODEL = b"Brontella"  # as the update driver names the running firmware
BOARD_ID = b"8BRNPR01"
OEM_IDENTITY = b"PELMOR" + b"O X U   "  # the default one, which gives way to the board's own
TOOL_VERSIONS = bytes([1, 5, 1, 0])
IDENTITY_AREA_SIZE = 256
DMI_DATA_SIZE = 4096
README = b"Copy this archive to a USB stick, press F8 in the setup, and choose it.\r\n"

PROTECTION_REGION_SUMS = 1
REGION_FIRMWARE = 1
REGION_UNWRITTEN = 8
REGION_CARRIED_OVER = 10

ROM_INFO = struct.Struct("<10x4s18x8s4sHBB16x32sHBBHB89xH62x")
REGION = struct.Struct("<IIHBxI")
PRESERVE_ENTRY = struct.Struct("<II2x16s6x")

# The prefixes of their names in the layout, and their types.
REGIONS = [
    ("FLASH_KEPT", REGION_UNWRITTEN),
    ("FLASH_BOARD_DATA", REGION_CARRIED_OVER),
    ("FLASH_IDENTITY_VOLUME", REGION_FIRMWARE),
    ("FLASH_FILE_VOLUME", REGION_FIRMWARE),
]


@dataclasses.dataclass
class Definitions:
    numbers: dict[str, int]
    guids: dict[str, uuid.UUID]

    @staticmethod
    def read(headers: list[pathlib.Path]) -> "Definitions":
        text = "".join(header.read_text() for header in headers)
        return Definitions({name: int(value, 16) for name, value in re.findall(r"(\w+) = (0x\w+);", text)},
                           {name: uuid.UUID(value) for name, value in re.findall(r'(\w+) = Guid\("(.+)"\);', text)})

    def area(self, prefix: str) -> slice:
        offset = self.numbers[prefix + "_OFFSET"]
        return slice(offset, offset + self.numbers[prefix + "_SIZE"])


def firmware_file(name: uuid.UUID, data: bytes, section: int = SECTION_RAW, summed: bool = True) -> bytes:
    body = (4 + len(data)).to_bytes(3, "little") + bytes([section]) + data
    fields = bytes([FILE_TYPE_FREEFORM, FILE_ATTRIBUTE_CHECKSUM if summed else 0])
    fields += (24 + len(body)).to_bytes(3, "little")
    checksums = bytes([-sum(name.bytes_le + fields) & 0xFF, -sum(body) & 0xFF if summed else FILE_FIXED_CHECKSUM])
    return name.bytes_le + checksums + fields + bytes([FILE_STATE_VALID]) + body


def put_volume(image: bytearray, area: slice, files: list[bytes]) -> None:
    size = area.stop - area.start

    def header(checksum: int) -> bytes:
        return struct.pack("<16x16sQ4sIHHHxBIIQ", FILE_SYSTEM_GUID.bytes_le, size, b"_FVH", VOLUME_ATTRIBUTES, 72,
                           checksum, 0, 2, size // BLOCK_SIZE, BLOCK_SIZE, 0)

    volume = header(-sum(struct.unpack("<36H", header(0))) & 0xFFFF)
    volume += b"".join(file + BLANK * (-len(file) % 8) for file in files)
    if len(volume) > size:
        raise SystemExit(f"the files need {len(volume)} bytes, but their volume has {size}")
    image[area.start:area.start + len(volume)] = volume


def rom_info(known: Definitions, release: int, date: datetime.date, sums: list[int]) -> bytes:
    regions = b""
    for (prefix, kind), stored_sum in zip(REGIONS, sums):
        area = known.area(prefix)
        regions += REGION.pack(known.numbers["FW_IMAGE_WINDOW"] + area.start, BLOCK_SIZE,
                               (area.stop - area.start) // BLOCK_SIZE, kind, stored_sum)
    dmi_name = known.guids["gFwDmiFileGuid"]
    dmi = PRESERVE_ENTRY.pack(known.numbers["FW_PRESERVE_TAG_DMI"], DMI_DATA_SIZE, dmi_name.bytes_le)
    info = ROM_INFO.pack(TOOL_VERSIONS, BOARD_ID, f"F{release}".encode(), date.year, date.month, date.day, MODEL,
                         ROM_INFO.size, len(REGIONS), PROTECTION_REGION_SUMS, ROM_INFO.size + len(regions), 1, release)
    return info + regions + dmi


def identity_files(known: Definitions, info: bytes) -> list[bytes]:
    id_name = known.guids["gFwIdFileGuid"]
    id_block = struct.pack("<53x14sI", OEM_IDENTITY, IDENTITY_AREA_SIZE) + BLANK * IDENTITY_AREA_SIZE
    return [
        firmware_file(id_name, id_name.bytes_le + id_block, SECTION_GUID_SUBTYPE),
        # A region sum covers this file; a data checksum would in turn have to cover that sum.
        firmware_file(known.guids["gFwRomInfoFileGuid"], info, summed=False),
        firmware_file(known.guids["gFwDmiFileGuid"], BLANK * DMI_DATA_SIZE),
    ]


def region_sum(data: bytes, index: int, key: int) -> int:
    total = sum(array.array("I", data)) & 0xFFFFFFFF
    turn = index % 32
    return ((total << turn | total >> (32 - turn)) & 0xFFFFFFFF) ^ key


def put_variable_store(known: Definitions, image: bytearray) -> None:
    """An empty store, complete but not yet in use: the firmware takes it into use at the first boot, and fills it from
    the defaults file. Like the firmware's own, its volume header carries only what the store needs; its backup stays
    blank."""
    start, size = known.numbers["FLASH_NVRAM_OFFSET"], known.numbers["FLASH_NVRAM_SIZE"]
    volume = bytearray(BLANK * STORE_VOLUME_HEADER_SIZE)
    struct.pack_into("<Q4s", volume, 32, size, b"_FVH")
    struct.pack_into("<H", volume, 48, STORE_VOLUME_HEADER_SIZE)
    struct.pack_into("<H", volume, 52, 0)  # no extended header
    file = known.guids["gNvramStoreFileGuid"].bytes_le + BLANK * 2 + bytes([FILE_TYPE_RAW]) + BLANK
    file += (size - STORE_VOLUME_HEADER_SIZE).to_bytes(3, "little") + bytes([~STORE_COMPLETE & 0xFF])
    image[start:start + len(volume) + len(file)] = volume + file


def build(known: Definitions, release: int, date: datetime.date, files: list[bytes]) -> bytearray:
    image = bytearray(BLANK) * known.numbers["FLASH_SIZE"]
    put_variable_store(known, image)
    put_volume(image, known.area("FLASH_FILE_VOLUME"), files)

    def put_identity(sums: list[int]) -> None:
        info = rom_info(known, release, date, sums)
        put_volume(image, known.area("FLASH_IDENTITY_VOLUME"), identity_files(known, info))

    put_identity([0] * len(REGIONS))
    key = known.numbers["FW_REGION_SUM_KEY"]
    put_identity([region_sum(image[known.area(prefix)], index, key) for index, (prefix, _) in enumerate(REGIONS)])
    return image


def write(output: pathlib.Path, image: bytes, date: datetime.date) -> None:
    output.parent.mkdir(parents=True, exist_ok=True)
    if output.suffix != ".zip":
        output.write_bytes(image)
        return
    with zipfile.ZipFile(output, "w") as archive:
        for name, content in ("readme.txt", README), (output.stem, image):
            entry = zipfile.ZipInfo(name, (date.year, date.month, date.day, 0, 0, 0))
            archive.writestr(entry, content, zipfile.ZIP_DEFLATED, compresslevel=1)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--headers", type=pathlib.Path, nargs="+", required=True)
    parser.add_argument("--release", type=int, required=True, help="4 makes version F4")
    parser.add_argument("--date", type=datetime.date.fromisoformat, required=True)
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--file", nargs=2, action="append", default=[], metavar=("GUID", "PATH"))
    args = parser.parse_args()

    files = [firmware_file(uuid.UUID(guid), pathlib.Path(path).read_bytes()) for guid, path in args.file]
    write(args.output, build(Definitions.read(args.headers), args.release, args.date, files), args.date)


if __name__ == "__main__":
    main()
