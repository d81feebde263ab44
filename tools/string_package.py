#!/usr/bin/env python3
"""Compiles *.strings files into an HII package list and a C++ header of string ids.

There is one UTF-8 file a language, named after its code (en-US.strings):

    # A comment.
    LANGUAGE_NAME = "English"
    WELCOME = "First line\\r\\n"
              "second line"
    THEME_PROMPT @2339 = "Theme"

The first file defines the ids: they count up from 1, and @n skips ahead to id n. Id 1 is the language's own name.
The other files translate any subset of those names, in any order. Escapes are \\r \\n \\t \\" \\\\ and \\uXXXX.
Other generators may import this module and call `package_list` with strings of their own.
"""

import argparse
import pathlib
import re
import struct
import sys
import uuid

PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF
BLOCK_END = 0x00
BLOCK_STRING_UCS2 = 0x14
BLOCK_SKIP2 = 0x21
LANGUAGE_NAME_ID = 1
MAX_ID = 0x7FFF

_TEXT = r'"(?P<text>(?:[^"\\]|\\.)*)"'
_ENTRY = re.compile(r"(?P<name>[A-Z][A-Z0-9_]*)\s*(?:@(?P<id>\w+)\s*)?=\s*" + _TEXT)
_CONTINUATION = re.compile(_TEXT)
_ESCAPES = {"r": "\r", "n": "\n", "t": "\t", '"': '"', "\\": "\\"}
_CONVERSION = re.compile(r"%[-0-9.l]*[acdsuxXr]")


class StringsError(Exception):
    """A mistake in a strings file; the message starts with its place."""


def _unescape(text):
    def replace(match):
        escape = match[1]
        if len(escape) == 5:
            return chr(int(escape[1:], 16))
        if escape not in _ESCAPES:
            raise ValueError(f"unknown escape \\{escape}")
        return _ESCAPES[escape]

    text = re.sub(r"\\(u[0-9A-Fa-f]{4}|.)", replace, text)
    if any(not 0 < ord(c) <= 0xFFFF or 0xD800 <= ord(c) <= 0xDFFF for c in text):
        raise ValueError("character outside UCS-2")
    return text


def parse(path):
    """Returns ({name: id}, {name: text}) of one file."""
    ids, texts = {}, {}
    name, last_id = None, 0
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        line = line.strip()
        try:
            if entry := _ENTRY.fullmatch(line):
                name = entry["name"]
                string_id = int(entry["id"], 0) if entry["id"] else last_id + 1
                if name in ids:
                    raise ValueError(f"{name} is defined twice")
                if not last_id < string_id <= MAX_ID:
                    raise ValueError(f"id {string_id} is not between {last_id + 1} and {MAX_ID}")
                ids[name] = last_id = string_id
                texts[name] = _unescape(entry["text"])
            elif name and (more := _CONTINUATION.fullmatch(line)):
                texts[name] += _unescape(more["text"])
            elif line and not line.startswith("#"):
                raise ValueError('expected NAME = "text"')
        except ValueError as error:
            raise StringsError(f"{path}:{number}: {error}") from None
    return ids, texts


def load(paths):
    """Returns ({name: id}, {language: {id: text}}) of a base file and its translations."""
    ids, base = parse(paths[0])
    languages = {}
    for path in map(pathlib.Path, paths):
        texts = parse(path)[1]
        for name, text in texts.items():
            if name not in ids:
                raise StringsError(f"{path}: {name} is not defined in {paths[0]}")
            # Texts serve as print formats, so a translation must take the same arguments.
            # The x- languages hold keywords, not translations.
            if not path.stem.startswith("x-") and _CONVERSION.findall(text) != _CONVERSION.findall(base[name]):
                raise StringsError(f"{path}: {name} has other % conversions than in {paths[0]}")
        languages[path.stem] = {ids[name]: text for name, text in texts.items()}
    return ids, languages


def _package(kind, body):
    return struct.pack("<I", kind << 24 | 4 + len(body)) + body


def string_package(language, strings):
    """One HII string package from {id: text}."""
    blocks = bytearray()
    next_id = 1
    for string_id, text in sorted(strings.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", BLOCK_SKIP2, string_id - next_id)
        blocks += bytes([BLOCK_STRING_UCS2]) + (text + "\0").encode("utf-16-le")
        next_id = string_id + 1
    blocks.append(BLOCK_END)

    fixed = struct.Struct("<II32xH")  # header size, offset of the blocks, language window, id of the language's name
    code = language.encode("ascii") + b"\0"
    header_size = 4 + fixed.size + len(code)
    return _package(PACKAGE_STRINGS, fixed.pack(header_size, header_size, LANGUAGE_NAME_ID) + code + blocks)


def package_list(guid, languages, others=b""):
    """An HII package list from {language: {id: text}}, behind the packages already encoded in `others`."""
    packages = others + b"".join(string_package(*item) for item in languages.items()) + _package(PACKAGE_END, b"")
    return uuid.UUID(guid).bytes_le + struct.pack("<I", 20 + len(packages)) + packages


def header_text(ids, prefix, base):
    lines = ["// Generated by string_package.py.", "#pragma once", "", "#include <cstdint>", ""]
    lines += [f"inline constexpr uint32_t {prefix}{key} = {base + value:#x};" for key, value in ids.items()]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--guid", required=True, help="GUID of the package list")
    parser.add_argument("--prefix", default="STR_", help="prefix of the id constants")
    parser.add_argument("--base", type=lambda text: int(text, 0), default=0, help="added to every id in the header")
    parser.add_argument("--header", type=pathlib.Path, required=True)
    parser.add_argument("--binary", type=pathlib.Path, required=True, help="the package list")
    parser.add_argument("files", nargs="+", help="the base language, then its translations")
    args = parser.parse_args()

    try:
        ids, languages = load(args.files)
    except StringsError as error:
        sys.exit(str(error))
    args.binary.write_bytes(package_list(args.guid, languages))
    # An unchanged header keeps its time stamp, so that editing a text does not rebuild every user of an id.
    header = header_text(ids, args.prefix, args.base)
    if not args.header.exists() or args.header.read_text() != header:
        args.header.write_text(header)


if __name__ == "__main__":
    main()
