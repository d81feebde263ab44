"""The frame of an HII package list, for the generators that write one: a header a package, and the list's own."""

import struct
import uuid

PACKAGE_END = 0xDF

_PACKAGE_HEADER = struct.Struct("<I")  # the size of the whole package in bits 0 to 23, its type above them
_LIST_HEADER = struct.Struct("<16sI")  # the list's GUID, and the size of the whole list


def package(kind, body=b""):
    """One package of the type `kind` around its encoded body."""
    return _PACKAGE_HEADER.pack(kind << 24 | _PACKAGE_HEADER.size + len(body)) + body


def package_list(guid, packages):
    """A package list of the encoded packages, ended by the end package. `guid` is a UUID or its text."""
    packages += package(PACKAGE_END)
    return _LIST_HEADER.pack(uuid.UUID(str(guid)).bytes_le, _LIST_HEADER.size + len(packages)) + packages
