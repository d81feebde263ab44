"""Encodes IFR opcodes into an HII form package, for generators that build a form set at build time.

The opcodes are appended in the order the form browser reads them; an opcode that opens a scope is closed by `end`.
Widths are 1, 2, 4 or 8 bytes. Nothing here checks the form set's meaning, only that every opcode is well-formed.
"""

import struct
import uuid

import hii_package

PACKAGE_FORMS = 0x02

FORM_OP = 0x01
ONE_OF_OP = 0x05
NUMERIC_OP = 0x07
ONE_OF_OPTION_OP = 0x09
FORM_SET_OP = 0x0E
REF_OP = 0x0F
VARSTORE_OP = 0x24
END_OP = 0x29
DEFAULT_OP = 0x5B
DEFAULTSTORE_OP = 0x5C

DISPLAY_UINT_DEC = 0x10
OPTION_DEFAULT = 0x10
OPTION_DEFAULT_MFG = 0x20
DEFAULT_STANDARD = 0x0000
DEFAULT_MANUFACTURING = 0x0001
PLATFORM_SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"
MAX_OPCODE_LENGTH = 0x7F

_SIZE_CODES = {1: 0, 2: 1, 4: 2, 8: 3}
_NUMBER = {1: "B", 2: "H", 4: "I", 8: "Q"}


class IfrError(Exception):
    """An opcode that cannot be encoded."""


def _guid(text):
    return uuid.UUID(text).bytes_le


def _size_code(width):
    if width not in _SIZE_CODES:
        raise IfrError(f"a value of {width} bytes has no IFR type")
    return _SIZE_CODES[width]


def _number(value, width):
    if not 0 <= value < 1 << 8 * width:
        raise IfrError(f"{value} does not fit in {width} bytes")
    return struct.pack("<" + _NUMBER[width], value)


class FormWriter:
    """Collects the opcodes of one form set."""

    def __init__(self):
        self._bytes = bytearray()
        self._open = 0

    def _opcode(self, code, body, scope=False):
        length = 2 + len(body)
        if length > MAX_OPCODE_LENGTH:
            raise IfrError(f"opcode {code:#x} is {length} bytes long")
        self._bytes += bytes([code, length | (0x80 if scope else 0)]) + body
        self._open += scope

    def end(self):
        if self._open == 0:
            raise IfrError("an end without an open scope")
        self._opcode(END_OP, b"")
        self._open -= 1

    def form_set(self, guid, title, help_text, classes=(PLATFORM_SETUP_CLASS,)):
        body = _guid(guid) + struct.pack("<HHB", title, help_text, len(classes)) + b"".join(map(_guid, classes))
        self._opcode(FORM_SET_OP, body, scope=True)

    def default_store(self, name, default_id):
        self._opcode(DEFAULTSTORE_OP, struct.pack("<HH", name, default_id))

    def varstore(self, guid, varstore_id, size, name):
        if not 0 < size <= 0xFFFF:
            raise IfrError(f"a buffer store of {size} bytes")
        self._opcode(VARSTORE_OP, _guid(guid) + struct.pack("<HH", varstore_id, size) + name.encode("ascii") + b"\0")

    def form(self, form_id, title):
        self._opcode(FORM_OP, struct.pack("<HH", form_id, title), scope=True)

    @staticmethod
    def _question(prompt, help_text, question_id, varstore_id, offset, flags=0):
        return struct.pack("<HHHHHB", prompt, help_text, question_id, varstore_id, offset, flags)

    def ref(self, prompt, help_text, question_id, form_id):
        self._opcode(REF_OP, self._question(prompt, help_text, question_id, 0, 0) + struct.pack("<H", form_id))

    def _ranged(self, code, question, width, minimum, maximum, step):
        body = question + bytes([_size_code(width) | DISPLAY_UINT_DEC])
        body += _number(minimum, width) + _number(maximum, width) + _number(step, width)
        self._opcode(code, body, scope=True)

    def numeric(self, prompt, help_text, question_id, varstore_id, offset, width, defaults, step=1):
        """A number over the whole width, with {default id: value}."""
        question = self._question(prompt, help_text, question_id, varstore_id, offset)
        self._ranged(NUMERIC_OP, question, width, 0, (1 << 8 * width) - 1, step)
        for default_id, value in sorted(defaults.items()):
            self._opcode(DEFAULT_OP, struct.pack("<HB", default_id, _size_code(width)) + _number(value, width))
        self.end()

    def one_of(self, prompt, help_text, question_id, varstore_id, offset, width, options, default):
        """A choice among [(value, text id)]; the option of value `default` is the default of both stores."""
        values = [value for value, _ in options]
        if default not in values:
            raise IfrError(f"the default {default} is none of the options {values}")
        question = self._question(prompt, help_text, question_id, varstore_id, offset)
        self._ranged(ONE_OF_OP, question, width, min(values), max(values), 0)
        for value, text in options:
            flags = OPTION_DEFAULT | OPTION_DEFAULT_MFG if value == default else 0
            self._opcode(ONE_OF_OPTION_OP, struct.pack("<HBB", text, flags, _size_code(width)) + _number(value, width))
        self.end()

    def package(self):
        """The form package of everything written, once every scope is closed."""
        if self._open != 0:
            raise IfrError(f"{self._open} scopes are still open")
        return hii_package.package(PACKAGE_FORMS, bytes(self._bytes))
