#!/usr/bin/env python3
"""Builds the defaults file: a record area whose "StdDefaults" and "MfgDefaults" each hold the given variables."""

import argparse
import struct
import uuid
from dataclasses import dataclass
from pathlib import Path

DEFAULTS_GUID = uuid.UUID("4599D26F-1A11-49B8-B91F-858745CFF824")

EFI_VARIABLE_RUNTIME_ACCESS = 0x04
NON_VOLATILE_BOOT_ONLY = 0x03

NVAR_ATTR_RUNTIME = 0x01
NVAR_ATTR_ASCII_NAME = 0x02
NVAR_ATTR_VALID = 0x80
NVAR_NEXT_NONE = b"\xff\xff\xff"
NVAR_MAX_RECORD_SIZE = 0xFFFE
NVAR_MAX_GUID_COUNT = 256
HEAD_RECORD = struct.Struct("<4sH3sBB")  # signature, size, next, attributes, GUID index


@dataclass
class Variable:
    name: str
    guid: uuid.UUID
    attributes: int
    value: bytes


def head_record(variable: Variable, guid_index: int) -> bytes:
    narrow = all(ord(character) < 0x100 for character in variable.name)
    body = (variable.name + "\0").encode("latin-1" if narrow else "utf-16-le") + variable.value
    size = HEAD_RECORD.size + len(body)
    if size > NVAR_MAX_RECORD_SIZE:
        raise ValueError(f'"{variable.name}" needs {size} bytes, and a record holds {NVAR_MAX_RECORD_SIZE}')
    attributes = NVAR_ATTR_VALID
    if narrow:
        attributes |= NVAR_ATTR_ASCII_NAME
    if variable.attributes & EFI_VARIABLE_RUNTIME_ACCESS:
        attributes |= NVAR_ATTR_RUNTIME
    return HEAD_RECORD.pack(b"NVAR", size, NVAR_NEXT_NONE, attributes, guid_index) + body


def record_area(variables: list[Variable]) -> bytes:
    if len({(variable.name, variable.guid) for variable in variables}) < len(variables):
        raise ValueError("a variable is given twice")
    guids = list(dict.fromkeys(variable.guid for variable in variables))
    if len(guids) > NVAR_MAX_GUID_COUNT:
        raise ValueError(f"more than {NVAR_MAX_GUID_COUNT} vendor GUIDs")
    records = b"".join(head_record(variable, guids.index(variable.guid)) for variable in variables)
    return records + b"".join(guid.bytes_le for guid in reversed(guids))


def defaults_file(variables: list[Variable]) -> bytes:
    if not variables:
        raise ValueError("no variables are given")
    image = record_area(variables)
    names = ("StdDefaults", "MfgDefaults")
    return record_area([Variable(name, DEFAULTS_GUID, NON_VOLATILE_BOOT_ONLY, image) for name in names])


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, fromfile_prefix_chars="@")
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--variable", nargs=4, action="append", default=[],
                        metavar=("NAME", "GUID", "ATTRIBUTES", "FILE"), help="a variable whose value is a file")
    arguments = parser.parse_args()
    try:
        variables = [Variable(name, uuid.UUID(guid), int(attributes, 0), Path(file).read_bytes())
                     for name, guid, attributes, file in arguments.variable]
        arguments.output.write_bytes(defaults_file(variables))
    except (OSError, ValueError) as error:
        parser.error(str(error))


if __name__ == "__main__":
    main()
