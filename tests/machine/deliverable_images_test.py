#!/usr/bin/env python3
"""The ten deliverable images as a board's firmware would load them: PE32+ for x86-64 with the right subsystem,
relocations that parse, no imports, the HII package list as the "HII" resource that UEFI loaders look for, real
hardware access, and nothing of platform/: no platform source among their link inputs and no text that only platform/
holds. A few patched copies show that each check refuses what it should."""

import argparse
import os
import pathlib
import re
import struct
import sys
import unittest
import uuid

BOOT_SERVICE_DRIVER = 11
RUNTIME_DRIVER = 12

# The subsystem that each deliverable must have, and the GUID of the package list that it carries, if any.
DELIVERABLES = {
    "NvramRuntimeDriver": (RUNTIME_DRIVER, None),
    "NvramSmmDriver": (RUNTIME_DRIVER, None),  # an SMM core loads it whatever its kind
    "GraphicalSetupDriver": (RUNTIME_DRIVER, "5E1C7A42-9B3D-4F68-A0D5-C2847F13B69E"),
    "TuningDriver": (BOOT_SERVICE_DRIVER, None),
    "SetupServicesDriver": (BOOT_SERVICE_DRIVER, None),
    "CbsSetupDriverRpl": (BOOT_SERVICE_DRIVER, "38A0FF25-EF7B-47E7-AB63-E56D9A67361B"),
    "CbsSetupDriverPhx": (BOOT_SERVICE_DRIVER, "459DA508-2545-4B34-A45A-4BDB1BE3343D"),
    "CpuSetupDriver": (BOOT_SERVICE_DRIVER, None),
    "FirmwareUpdateDriver": (BOOT_SERVICE_DRIVER, "D20D5C9F-0FA1-42F9-989E-C5C42F66E5B4"),
    "PciHostBridgeDriver": (BOOT_SERVICE_DRIVER, None),
}

# The connector to the board models, which only the images for the virtual board reach their hardware through.
VIRTUAL_BOARD_GUID = uuid.UUID("5B0F3C7E-41D9-4A6B-9E52-7C18D4A0B6F3").bytes_le

MACHINE_X64 = 0x8664
PE32_PLUS = 0x20B
SECTIONS = {b".text", b".rdata", b".data", b".rsrc", b".reloc"}
DEBUG_REPRO = 16  # the only debug entry: a build id with no names in it
RELOCATION_PADDING, RELOCATION_DIR64 = 0, 10
PACKAGE_END = 0xDF
EXPORT, IMPORT, RESOURCE, BASE_RELOCATION, DEBUG, IMPORT_ADDRESSES, DELAY_IMPORT = 0, 1, 2, 5, 6, 12, 13

DOS_HEADER = struct.Struct("<2s58xI")  # signature, offset of the PE header
COFF_HEADER = struct.Struct("<4sHHIIIHH")  # signature, machine, sections, time, symbol table, symbols, optional size
OPTIONAL_HEADER = struct.Struct("<H54xI8xH38xI")  # magic, image size, subsystem, number of directories
SECTION = struct.Struct("<8sIIII16x")  # name, virtual size and address, raw size and offset
DIRECTORY = struct.Struct("<II")
DEBUG_ENTRY = struct.Struct("<12xI12x")
RESOURCE_TABLE = struct.Struct("<12xHH")  # named entries, numbered entries
RESOURCE_ENTRY = struct.Struct("<II")  # name or number, offset of the data or (top bit) of a table
RESOURCE_DATA = struct.Struct("<II8x")  # address and size of the bytes
PACKAGE_LIST_HEADER = struct.Struct("<16sI")
PACKAGE_HEADER = struct.Struct("<I")
SUBTABLE = 0x80000000


class Refused(Exception):
    pass


def take(layout, data, at, what):
    if at < 0 or at + layout.size > len(data):
        raise Refused(f"{what} lies outside its bounds")
    return layout.unpack_from(data, at)


class Image:
    """A PE32+ image as a loader reads it, refusing what it cannot read."""

    def __init__(self, data):
        self.data = data
        signature, header = take(DOS_HEADER, data, 0, "the DOS header")
        if signature != b"MZ":
            raise Refused("no DOS header")
        pe, self.machine, count, _, self.symbol_table, self.symbols, optional_size, _ = take(
            COFF_HEADER, data, header, "the PE header")
        if pe != b"PE\0\0":
            raise Refused("no PE signature")
        optional = header + COFF_HEADER.size
        self.magic, self.size, self.subsystem, directories = take(OPTIONAL_HEADER, data, optional,
                                                                  "the optional header")
        if self.magic != PE32_PLUS:
            raise Refused(f"optional header magic {self.magic:#x}, not PE32+")
        self.directories = [take(DIRECTORY, data, optional + OPTIONAL_HEADER.size + DIRECTORY.size * i, "a directory")
                            for i in range(min(directories, 16))]
        self.directories += [(0, 0)] * (16 - len(self.directories))
        first = optional + optional_size
        self.sections = [take(SECTION, data, first + SECTION.size * i, "a section header") for i in range(count)]

    def bytes_at(self, address, size, what):
        """The bytes of the image at a relative address, which one section must hold in the file."""
        for _, virtual_size, start, raw_size, offset in self.sections:
            if start <= address and address + size <= start + min(virtual_size, raw_size):
                return self.data[offset + address - start:offset + address - start + size]
        raise Refused(f"{what} at {address:#x} is in no section")

    def directory(self, index, what):
        address, size = self.directories[index]
        return self.bytes_at(address, size, what) if size else b""

    def section_names(self):
        return {name.rstrip(b"\0") for name, *_ in self.sections}


def relocations(image):
    """The 64-bit fix-ups of the base relocation directory, each inside the image."""
    table = image.directory(BASE_RELOCATION, "the base relocations")
    fixups, at = 0, 0
    while at < len(table):
        page, size = take(DIRECTORY, table, at, "a relocation block")
        if size < DIRECTORY.size or size % 2 or at + size > len(table):
            raise Refused(f"a relocation block of {size} bytes at {at:#x}")
        for (entry,) in struct.iter_unpack("<H", table[at + DIRECTORY.size:at + size]):
            kind, place = entry >> 12, page + (entry & 0xFFF)
            if kind not in (RELOCATION_DIR64, RELOCATION_PADDING):
                raise Refused(f"relocation of type {kind} at {place:#x}")
            if kind == RELOCATION_DIR64:
                if place + 8 > image.size:
                    raise Refused(f"a relocation at {place:#x} lies outside the image")
                fixups += 1
        at += size
    return fixups


def hii_package_list(image):
    """The bytes of the one resource: type "HII", then one name and one language, as UEFI loaders walk it."""
    address, size = image.directories[RESOURCE]
    if size == 0:
        return None
    table = image.bytes_at(address, size, "the resource directory")

    def only_entry(at, what):
        named, numbered = take(RESOURCE_TABLE, table, at, what)
        if named + numbered != 1:
            raise Refused(f"{what}: {named + numbered} entries, not one")
        return take(RESOURCE_ENTRY, table, at + RESOURCE_TABLE.size, what)

    name, below = only_entry(0, "the resource types")
    if not name & SUBTABLE:
        raise Refused(f"the resource type is number {name}, not named")
    (length,) = take(struct.Struct("<H"), table, name & ~SUBTABLE, "the resource type's name")
    start = (name & ~SUBTABLE) + 2
    if table[start:start + 2 * length].decode("utf-16-le", "replace") != "HII":
        raise Refused("the resource type is not \"HII\"")
    for what in ("the resource names", "the resource languages"):
        if not below & SUBTABLE:
            raise Refused(f"no table of {what}")
        _, below = only_entry(below & ~SUBTABLE, what)
    if below & SUBTABLE:
        raise Refused("the resource language holds a table, not data")
    data_address, data_size = take(RESOURCE_DATA, table, below, "the resource data entry")
    return image.bytes_at(data_address, data_size, "the resource data")


def packages(package_list):
    """The GUID of the list, and the types of its packages, the end package included."""
    guid, length = take(PACKAGE_LIST_HEADER, package_list, 0, "the package list header")
    if length != len(package_list):
        raise Refused(f"the package list says {length} bytes, the resource holds {len(package_list)}")
    kinds, at = [], PACKAGE_LIST_HEADER.size
    while at < length:
        (header,) = take(PACKAGE_HEADER, package_list, at, "a package header")
        size, kind = header & 0xFFFFFF, header >> 24
        if size < PACKAGE_HEADER.size or at + size > length:
            raise Refused(f"a package of {size} bytes at {at:#x} overruns the list")
        kinds.append(kind)
        at += size
        if kind == PACKAGE_END:
            break
    if not kinds or kinds[-1] != PACKAGE_END or at != length:
        raise Refused("the package list does not close with the end package at its end")
    return uuid.UUID(bytes_le=guid), kinds


def problems(name, data):
    """What is wrong with the deliverable `name` made of `data`; empty when nothing is."""
    subsystem, list_guid = DELIVERABLES[name]
    found = []
    try:
        image = Image(data)
        if image.machine != MACHINE_X64:
            found.append(f"machine {image.machine:#x}, not x86-64")
        if image.subsystem != subsystem:
            found.append(f"subsystem {image.subsystem}, not {subsystem}")
        for index, what in ((EXPORT, "exports"), (IMPORT, "imports"), (IMPORT_ADDRESSES, "an import address table"),
                            (DELAY_IMPORT, "delayed imports")):
            if image.directories[index] != (0, 0):
                found.append(f"it has {what}")
        if relocations(image) == 0:
            found.append("no base relocations")
        if image.symbol_table or image.symbols:
            found.append("it has a symbol table")
        debug = image.directory(DEBUG, "the debug directory")
        whole = len(debug) // DEBUG_ENTRY.size * DEBUG_ENTRY.size
        if any(kind != DEBUG_REPRO for (kind,) in DEBUG_ENTRY.iter_unpack(debug[:whole])):
            found.append("it has debug entries that carry names")
        if unexpected := image.section_names() - SECTIONS:
            found.append(f"unexpected sections {sorted(unexpected)}")
        package_list = hii_package_list(image)
        if list_guid is None and package_list is not None:
            found.append("it has a resource, but carries no package list")
        elif list_guid is not None:
            if package_list is None:
                raise Refused("it has no HII resource")
            guid, kinds = packages(package_list)
            if guid != uuid.UUID(list_guid):
                found.append(f"the package list is {guid}, not {list_guid}")
            if len(kinds) < 2:
                found.append("the package list holds nothing but its end")
        if VIRTUAL_BOARD_GUID in data:
            found.append("it reaches its hardware through the board models")
    except Refused as refusal:
        found.append(str(refusal))
    return found


LITERAL = re.compile(r'(?<![\w"])u?"([ !#-\[\]-~]{12,})"')
HOST_ONLY = "platform/host/"  # never compiled for an image
TEXT_FILES = {".cpp", ".h", ".py", ".strings", ".options", ".cmake", ".txt", ".md", ".json"}


def platform_texts(root):
    """The string literals of the firmware code in platform/ that no file outside platform/ holds."""
    inside, outside = set(), []
    for folder, folders, files in os.walk(root):
        folders[:] = [name for name in folders if not name.startswith(".") and (folder, name) != (str(root), "build")]
        for path in (pathlib.Path(folder, name) for name in files if pathlib.Path(name).suffix in TEXT_FILES):
            relative = path.relative_to(root).as_posix()
            text = path.read_text(errors="replace")
            if not relative.startswith("platform/"):
                outside.append(text)
            elif path.suffix in (".cpp", ".h") and "/tests/" not in relative and not relative.startswith(HOST_ONLY):
                inside.update(match[1] for line in text.splitlines() if not line.startswith("#include")
                              for match in LITERAL.finditer(line))
    everywhere = "\n".join(outside)
    return {text for text in inside if text not in everywhere}


def texts_in(data):
    """The printable runs of an image, in ASCII and in UTF-16, a line each."""
    ascii_runs = (run.decode() for run in re.findall(rb"[ -~]{8,}", data))
    wide_runs = (run.decode("utf-16-le") for run in re.findall(rb"(?:[ -~]\0){8,}", data))
    return "\n".join([*ascii_runs, *wide_runs])


def link_inputs(path):
    """Each deliverable's sources, as absolute paths, from the list that CMake writes."""
    inputs = {}
    for line in pathlib.Path(path).read_text().splitlines():
        name, _, folder, sources = line.split("\t")
        inputs.setdefault(name, []).extend(pathlib.Path(folder, source).resolve() for source in sources.split(";"))
    return inputs


class DeliverableImages(unittest.TestCase):
    def images(self):
        # What the folder holds besides them is the first test's to say.
        return {name: path.read_bytes() for name in DELIVERABLES if (path := ARGUMENTS.images / f"{name}.efi").exists()}

    def test_the_folder_holds_the_ten_images_and_nothing_else(self):
        self.assertEqual(sorted(path.name for path in ARGUMENTS.images.iterdir()),
                         sorted(f"{name}.efi" for name in DELIVERABLES))

    def test_every_image_loads_as_a_driver_of_its_kind(self):
        for name, data in self.images().items():
            with self.subTest(name):
                self.assertEqual(problems(name, data), [])

    def test_the_images_of_the_board_models_would_be_told_apart(self):
        # The same drivers, linked to reach the board models, are what the hardware check must find.
        for name in DELIVERABLES:
            with self.subTest(name):
                self.assertIn(VIRTUAL_BOARD_GUID, (ARGUMENTS.emulated / f"{name}.efi").read_bytes())

    def test_they_are_linked_to_real_hardware_access_and_from_no_source_of_platform(self):
        inputs = link_inputs(ARGUMENTS.inputs)
        self.assertEqual(sorted(inputs), sorted(DELIVERABLES))
        source = ARGUMENTS.source.resolve()
        for name, sources in inputs.items():
            with self.subTest(name):
                self.assertTrue(source / "lib/firmware/hardware.cpp" in sources, "no real hardware access linked")
                foreign = [path for path in sources if path.is_relative_to(source / "platform")
                           or path.is_relative_to(source / "lib/virtual")]
                self.assertEqual([str(path) for path in foreign], [])

    def test_no_text_that_only_platform_holds_is_in_an_image(self):
        texts = platform_texts(ARGUMENTS.source.resolve())
        # The platform's own images hold them, so the search finds such texts where they are.
        for module in ("VirtualBoard", "SetupEngine", "ThemeProvider"):
            inside = texts_in((ARGUMENTS.emulated / f"{module}.efi").read_bytes())
            self.assertTrue(any(text in inside for text in texts), f"no text of platform/ found in {module}")
        for name, data in self.images().items():
            inside = texts_in(data)
            with self.subTest(name):
                self.assertEqual(sorted(text for text in texts if text in inside), [])


def patched(data, at, value):
    return data[:at] + value + data[at + len(value):]


class BrokenImages(unittest.TestCase):
    """Copies of real images with a field or a byte patched, each of which one check must refuse."""

    def setUp(self):
        self.cbs = (ARGUMENTS.images / "CbsSetupDriverRpl.efi").read_bytes()
        self.header = struct.unpack_from("<I", self.cbs, 0x3C)[0]
        self.optional = self.header + COFF_HEADER.size
        self.sections = self.optional + struct.unpack_from("<H", self.cbs, self.header + 20)[0]
        self.image = Image(self.cbs)

    def directory_field(self, index):
        return self.optional + OPTIONAL_HEADER.size + DIRECTORY.size * index

    def refused(self, data, expected, name="CbsSetupDriverRpl"):
        self.assertTrue(any(expected in problem for problem in problems(name, data)), problems(name, data))

    def test_a_patched_header_is_refused(self):
        cases = [
            ("magic", patched(self.cbs, self.optional, struct.pack("<H", 0x10B)), "not PE32+"),
            ("machine", patched(self.cbs, self.header + 4, struct.pack("<H", 0x14C)), "not x86-64"),
            ("subsystem", patched(self.cbs, self.optional + 68, struct.pack("<H", RUNTIME_DRIVER)), "subsystem 12"),
            ("imports", patched(self.cbs, self.directory_field(IMPORT), struct.pack("<II", 0x1000, 40)), "imports"),
            ("relocations", patched(self.cbs, self.directory_field(BASE_RELOCATION), bytes(8)), "no base relocations"),
            ("section", patched(self.cbs, self.sections, b".board\0\0"), "unexpected sections"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                self.refused(data, expected)

    def offset_of(self, address):
        for _, _, start, raw_size, offset in self.image.sections:
            if start <= address < start + raw_size:
                return offset + address - start
        raise AssertionError(f"{address:#x} is in no section")

    def test_a_patched_byte_in_the_relocations_or_the_package_list_is_refused(self):
        relocation = self.offset_of(self.image.directories[BASE_RELOCATION][0])
        resource = hii_package_list(self.image)
        package_list = self.cbs.index(resource)
        cases = [
            ("relocation block size", patched(self.cbs, relocation + 4, b"\x03"), "relocation block"),
            ("relocation type", patched(self.cbs, relocation + 9, b"\x30"), "relocation of type 3"),
            ("list guid", patched(self.cbs, package_list, b"\0"), "not 38A0FF25"),
            ("list length", patched(self.cbs, package_list + 16, b"\0"), "the package list says"),
            ("package length", patched(self.cbs, package_list + 20, b"\xff\xff\xff"), "overruns the list"),
            ("end package", patched(self.cbs, package_list + len(resource) - 1, b"\x02"), "end package"),
            ("board models", patched(self.cbs, package_list, VIRTUAL_BOARD_GUID), "board models"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                self.refused(data, expected)

    def test_a_package_list_where_none_belongs_is_refused(self):
        self.refused(self.cbs, "carries no package list", name="TuningDriver")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--images", type=pathlib.Path, required=True, help="the folder of the deliverable images")
    parser.add_argument("--emulated", type=pathlib.Path, required=True, help="the folder of the emulated images")
    parser.add_argument("--inputs", type=pathlib.Path, required=True, help="the link inputs that CMake lists")
    parser.add_argument("--source", type=pathlib.Path, required=True, help="the source tree")
    ARGUMENTS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
