#!/usr/bin/env python3
"""Wraps an HII package list as a .res file, from which the linker makes the "HII" resource that UEFI loaders look for."""

import pathlib
import struct
import sys


def resource(kind: bytes, name: bytes, data: bytes) -> bytes:
    identity = kind + name
    identity += bytes(-len(identity) % 4)
    attributes = bytes(16)  # data version, memory flags, language, version, characteristics
    header = struct.pack("<II", len(data), 8 + len(identity) + len(attributes)) + identity + attributes
    return header + data + bytes(-len(data) % 4)


def ordinal(number: int) -> bytes:
    return struct.pack("<HH", 0xFFFF, number)


if __name__ == "__main__":
    source, output = map(pathlib.Path, sys.argv[1:])
    signature = resource(ordinal(0), ordinal(0), b"")
    output.write_bytes(signature + resource("HII\0".encode("utf-16-le"), ordinal(1), source.read_bytes()))
