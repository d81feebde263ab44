#!/usr/bin/env python3
"""Builds a CBS option record and its "AMD CBS" form set from one .options file.

From the file (cpu_config/cbs/rpl.options describes the format) it writes a C++ header with the packed record, its
layout checks, the default record and the ids that other code names, and an HII package list with the form set and
its English strings.

    formset GUID "Title"          the form set; the first form is its top
    packagelist GUID              the package list
    varstore ID "Name" GUID SIZE  the buffer store that every question writes
    options NAME VALUE "Text" ... the choices of every field whose kind is NAME (only "Ctrl" so far: timing controls)
    header OFFSET[/WIDTH] Name DEFAULT|-   a field of the record that no question shows, or another default for one
    template NAME                 the fields of a repeated port, as  [/WIDTH] "Prompt" DEFAULT; up to "end"
    form ID "Title" [as Prefix] [use TEMPLATE: OFFSET...]
      > ID                        a link to another form
      OFFSET[/WIDTH] "Prompt" DEFAULT [as Name] [@STRING_ID]
"""

import argparse
import pathlib
import re
import shlex
import sys
import zlib
from dataclasses import dataclass, field

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import ifr_package  # noqa: E402
import string_package  # noqa: E402

CTRL_SUFFIX = " Ctrl"
TYPES = {1: "uint8_t", 2: "uint16_t", 4: "uint32_t"}
TIMING_TYPES = {1: "CBS_TIMING", 2: "CBS_TIMING_WIDE"}
FIRST_QUESTION_ID = 1
ENGLISH = "en-US"


class OptionsError(Exception):
    """A mistake in an .options file; the message starts with its place."""


@dataclass
class Question:
    offset: int
    width: int
    prompt: str
    default: int
    name: str
    string_id: int | None = None


@dataclass
class Form:
    form_id: int
    title: str
    prefix: str = ""
    items: list = field(default_factory=list)  # Question, or the form id of a link


@dataclass
class HeaderField:
    offset: int
    width: int
    name: str
    default: int | None


@dataclass
class Description:
    form_set_guid: str = ""
    title: str = ""
    package_list_guid: str = ""
    varstore_id: int = 0
    varstore_name: str = ""
    varstore_guid: str = ""
    size: int = 0
    options: dict = field(default_factory=dict)
    header: list = field(default_factory=list)
    forms: list = field(default_factory=list)

    def questions(self):
        return [item for form in self.forms for item in form.items if isinstance(item, Question)]


def identifier(text):
    """A C++ name in the code base's style: "Global C-state Control" -> GlobalCStateControl, "PCIe ARI" -> PcieAri."""
    name = ""
    for word in re.split(r"[^A-Za-z0-9]+", text):
        if not word:
            continue
        # An abbreviation (SMT, PCIe, iGPU) is written as a word; a name of its own (TrdrdScL, SmartShift) is kept.
        if re.fullmatch(r"[a-z]?[A-Z0-9]{2,}[a-z]*|[A-Z0-9]+", word):
            word = word.lower()
        name += word[0].upper() + word[1:]
    if not name:
        raise ValueError(f'"{text}" gives no name')
    return "_" + name if name[0].isdigit() else name


def _number(text):
    return int(text, 0)


def _fitting(value, width):
    if not 0 <= value < 1 << 8 * width:
        raise ValueError(f"{value} does not fit in {width} bytes")
    return value


def _place(text):
    """OFFSET[/WIDTH] -> (offset, width)."""
    offset, _, width = text.partition("/")
    width = _number(width) if width else 1
    if width not in TYPES:
        raise ValueError(f"a field of {width} bytes")
    return _number(offset), width


def _field(words, prefix, offset=None, width=None):
    """Reads [OFFSET[/WIDTH]] "Prompt" DEFAULT [as Name] [@ID] into a Question."""
    if offset is None:
        offset, width = _place(words.pop(0))
    prompt, default = words.pop(0), words.pop(0)
    name, string_id = prefix + identifier(prompt), None
    while words:
        word = words.pop(0)
        if word == "as" and words:
            name = words.pop(0)
        elif word.startswith("@"):
            string_id = _number(word[1:])
        else:
            raise ValueError(f"unexpected {word!r}")
    return Question(offset, width, prompt, _fitting(_number(default), width), name, string_id)


def parse(path):
    description = Description()
    templates, template, form, pending = {}, None, None, None

    def instantiate():
        # The offsets of a template's fields may run on over the lines after the form's.
        nonlocal pending
        used, offsets = pending
        fields = templates[used]
        if len(offsets) > len(fields):
            raise ValueError(f"{used} has {len(fields)} fields, and {len(offsets)} offsets are given")
        if len(offsets) == len(fields):
            for offset, (width, rest) in zip(offsets, fields):
                form.items.append(_field(list(rest), form.prefix, _number(offset), width))
            pending = None

    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        try:
            words = shlex.split(line, comments=True)
            if not words:
                continue
            keyword = words.pop(0)
            if template is not None:
                if keyword == "end":
                    template = None
                else:
                    width = 1
                    if keyword.startswith("/"):
                        width = _number(keyword[1:])
                    else:
                        words.insert(0, keyword)
                    templates[template].append((width, words))
            elif keyword == "formset":
                description.form_set_guid, description.title = words
            elif keyword == "packagelist":
                (description.package_list_guid,) = words
            elif keyword == "varstore":
                identity, description.varstore_name, description.varstore_guid, size = words
                description.varstore_id, description.size = _number(identity), _number(size)
            elif keyword == "options":
                name, *pairs = words
                description.options[name] = [(_number(value), text) for value, text in zip(pairs[::2], pairs[1::2])]
            elif keyword == "header":
                place, name, default = words
                offset, width = _place(place)
                value = None if default == "-" else _fitting(_number(default), width)
                description.header.append(HeaderField(offset, width, name, value))
            elif keyword == "template":
                (template,) = words
                templates[template] = []
            elif keyword == "form":
                if pending:
                    raise ValueError(f"the form before has {len(pending[1])} offsets for {pending[0]}")
                form = Form(_number(words.pop(0)), words.pop(0))
                description.forms.append(form)
                used, offsets = None, []
                while words:
                    word = words.pop(0)
                    if word == "as":
                        form.prefix = words.pop(0)
                    elif word == "use":
                        used = words.pop(0).rstrip(":")
                        offsets = words
                        words = []
                    else:
                        raise ValueError(f"unexpected {word!r}")
                if used is not None:
                    if used not in templates:
                        raise ValueError(f"no template {used}")
                    pending = (used, offsets)
                    instantiate()
            elif pending and all(re.fullmatch(r"\d+", word) for word in [keyword, *words]):
                pending[1].extend([keyword, *words])
                instantiate()
            elif pending:
                raise ValueError(f"{pending[0]} has {len(templates[pending[0]])} fields, and {len(pending[1])} offsets are given")
            elif keyword == ">" and form is not None:
                (target,) = words
                form.items.append(_number(target))
            elif form is not None:
                form.items.append(_field([keyword, *words], form.prefix))
            else:
                raise ValueError(f"unexpected {keyword!r}")
        except (ValueError, IndexError) as error:
            raise OptionsError(f"{path}:{number}: {error or 'incomplete line'}") from None
    if pending or template is not None:
        raise OptionsError(f"{path}: the file ends inside a template or its offsets")
    return description


@dataclass
class Member:
    offset: int
    width: int
    declaration: str
    name: str
    comment: str


def members(description):
    """The record's members in order of offset, with timings as one member and gaps as reserved bytes."""
    questions = {question.offset: question for question in description.questions()}
    covered = {}
    for question in description.questions():
        for byte in range(question.offset, question.offset + question.width):
            if byte in covered:
                raise OptionsError(f'"{question.prompt}" at {question.offset} overlaps "{covered[byte].prompt}"')
            if byte >= description.size:
                raise OptionsError(f'"{question.prompt}" at {question.offset} ends beyond the record')
            covered[byte] = question
    found = {}
    for header in description.header:
        question = questions.get(header.offset)
        if question is not None:
            if (question.width, question.name) != (header.width, header.name):
                raise OptionsError(f"header field {header.name} differs from the question at {header.offset}")
        else:
            found[header.offset] = Member(header.offset, header.width, TYPES[header.width], header.name, "")
    values = set()
    for offset, question in sorted(questions.items()):
        if offset in values:
            continue
        if question.prompt.endswith(CTRL_SUFFIX):
            value = questions.get(offset + question.width)
            if value is None or value.prompt != question.prompt[: -len(CTRL_SUFFIX)] or value.width != 2:
                raise OptionsError(f'"{question.prompt}" at {offset} is not followed by its value')
            values.add(value.offset)
            found[offset] = Member(offset, question.width + value.width, TIMING_TYPES[question.width], value.name,
                                   f'"{question.prompt}", "{value.prompt}"')
        else:
            found[offset] = Member(offset, question.width, TYPES[question.width], question.name, f'"{question.prompt}"')
    result, next_offset = [], 0
    for offset, member in sorted(found.items()):
        if offset < next_offset:
            raise OptionsError(f"{member.name} at {offset} overlaps the field before it")
        if offset > next_offset:
            result.append(Member(next_offset, offset - next_offset, "uint8_t", f"Reserved{next_offset}", ""))
        result.append(member)
        next_offset = offset + member.width
    if next_offset > description.size:
        raise OptionsError(f"the fields end at {next_offset}, beyond the record's {description.size} bytes")
    if next_offset < description.size:
        result.append(Member(next_offset, description.size - next_offset, "uint8_t", f"Reserved{next_offset}", ""))
    names = [member.name for member in result]
    if duplicates := sorted({name for name in names if names.count(name) > 1}):
        raise OptionsError(f"fields named twice: {', '.join(duplicates)}")
    return result


def default_record(description):
    """Every question's default at its offset, then the header's values; bytes that nothing covers are 0."""
    record = bytearray(description.size)
    for question in description.questions():
        record[question.offset:question.offset + question.width] = question.default.to_bytes(question.width, "little")
    for header in description.header:
        if header.default is not None:
            record[header.offset:header.offset + header.width] = header.default.to_bytes(header.width, "little")
    return bytes(record)


class Strings:
    """English texts by id: the pinned ids first, then each new text takes the next free id."""

    def __init__(self, description):
        self.ids = {}
        self.pinned = {}
        for question in description.questions():
            if question.string_id is None:
                continue
            if self.ids.setdefault(question.prompt, question.string_id) != question.string_id:
                raise OptionsError(f'"{question.prompt}" is pinned to two string ids')
            self.pinned[question.name] = question.string_id
        self._taken = set(self.ids.values()) | {string_package.LANGUAGE_NAME_ID}
        self._next = string_package.LANGUAGE_NAME_ID + 1

    def __call__(self, text):
        if text not in self.ids:
            while self._next in self._taken:
                self._next += 1
            self.ids[text] = self._next
            self._taken.add(self._next)
        return self.ids[text]

    def texts(self):
        texts = {string_package.LANGUAGE_NAME_ID: "English"}
        texts.update({string_id: text for text, string_id in self.ids.items()})
        return texts


def form_set(description):
    """The HII package list: the form set, then its English strings."""
    strings = Strings(description)
    forms = {form.form_id: form for form in description.forms}
    if len(forms) != len(description.forms):
        raise OptionsError("a form id is given twice")
    linked = {item for form in description.forms for item in form.items if isinstance(item, int)}
    if missing := sorted(linked - forms.keys()):
        raise OptionsError(f"links to missing forms: {', '.join(map(hex, missing))}")
    top = description.forms[0].form_id
    if unreachable := sorted(forms.keys() - linked - {top}):
        raise OptionsError(f"forms that no menu reaches: {', '.join(map(hex, unreachable))}")

    writer = ifr_package.FormWriter()
    no_help = strings("")
    writer.form_set(description.form_set_guid, strings(description.title), no_help)
    writer.default_store(strings("Standard Default"), ifr_package.DEFAULT_STANDARD)
    writer.default_store(strings("Manufacture Default"), ifr_package.DEFAULT_MANUFACTURING)
    writer.varstore(description.varstore_guid, description.varstore_id, description.size, description.varstore_name)
    question_id = FIRST_QUESTION_ID
    ctrl = description.options.get("Ctrl")
    for form in description.forms:
        writer.form(form.form_id, strings(form.title))
        for item in form.items:
            if isinstance(item, int):
                writer.ref(strings(forms[item].title), no_help, question_id, item)
            elif item.prompt.endswith(CTRL_SUFFIX) and ctrl:
                options = [(value, strings(text)) for value, text in ctrl]
                writer.one_of(strings(item.prompt), no_help, question_id, description.varstore_id, item.offset,
                              item.width, options, item.default)
            else:
                defaults = dict.fromkeys((ifr_package.DEFAULT_STANDARD, ifr_package.DEFAULT_MANUFACTURING), item.default)
                writer.numeric(strings(item.prompt), no_help, question_id, description.varstore_id, item.offset,
                               item.width, defaults)
            question_id += 1
        writer.end()
    writer.end()
    package = string_package.package_list(description.package_list_guid, {ENGLISH: strings.texts()}, writer.package())
    return package, strings


def _guid_literal(text):
    return f'Guid("{text.upper()}")'


def header_text(description, namespace, source, strings):
    record = default_record(description)
    lines = [
        f"// Generated by cbs_form_set.py from {source}.",
        f'// The CBS option record "{description.varstore_name}" and the ids of its "{description.title}" form set.',
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        '#include "cpu_config/cbs/option_conventions.h"',
        '#include "uefi/base.h"',
        "",
        f"namespace {namespace} {{",
        "",
        f'inline constexpr char16_t kCbsVariableName[] = u"{description.varstore_name}";',
        f"inline constexpr size_t kCbsRecordSize = {description.size};",
        f"inline constexpr EFI_GUID gCbsFormSetGuid = {_guid_literal(description.form_set_guid)};",
        f"inline constexpr EFI_GUID gCbsPackageListGuid = {_guid_literal(description.package_list_guid)};",
        f"inline constexpr uint16_t kCbsVarStoreId = {description.varstore_id:#x};",
        "",
        "// Each member notes its offset and the prompt of its question.",
        "struct [[gnu::packed]] CBS_OPTION_RECORD {",
    ]
    layout = members(description)
    for member in layout:
        array = f"[{member.width}]" if member.name.startswith("Reserved") else ""
        comment = f"  // {member.offset}" + (f" {member.comment}" if member.comment else "")
        lines.append(f"  {member.declaration} {member.name}{array};{comment}")
    lines += ["};", f"static_assert(sizeof(CBS_OPTION_RECORD) == {description.size});"]
    lines += [f"static_assert(offsetof(CBS_OPTION_RECORD, {member.name}) == {member.offset});" for member in layout]
    lines += ["", "// The record that the defaults writer stores."]
    lines.append(f"inline constexpr uint8_t kCbsDefaultRecord[{description.size}] = {{")
    for start in range(0, len(record), 24):
        lines.append("    " + ", ".join(f"{byte:#04x}" for byte in record[start:start + 24]) + ",")
    lines += ["};", f"inline constexpr uint32_t kCbsDefaultRecordCrc = {zlib.crc32(record):#010x};", ""]
    lines.append("// Forms, by title; a title that several forms share is followed by the form id.")
    titles = [form.title for form in description.forms]
    for form in description.forms:
        name = identifier(form.title) + (f"{form.form_id:X}" if titles.count(form.title) > 1 else "")
        lines.append(f"inline constexpr uint16_t kCbsForm{name} = {form.form_id:#06x};")
    lines += ["", "// Prompt string ids that stay fixed, because other code finds its questions by them."]
    for name, string_id in strings.pinned.items():
        lines.append(f"inline constexpr uint16_t kCbsPrompt{name} = {string_id};")
    lines += ["", f"}}  // namespace {namespace}", ""]
    return "\n".join(lines)


def _write_if_changed(path, data):
    # An unchanged output keeps its time stamp, so that rebuilding the tables does not rebuild every user.
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--namespace", required=True, help="C++ namespace of the header's names")
    parser.add_argument("--header", type=pathlib.Path, required=True)
    parser.add_argument("--package", type=pathlib.Path, required=True, help="the HII package list")
    parser.add_argument("options", type=pathlib.Path)
    args = parser.parse_args()
    try:
        description = parse(args.options)
        package, strings = form_set(description)
        header = header_text(description, args.namespace, args.options.name, strings)
    except (OptionsError, ifr_package.IfrError) as error:
        sys.exit(f"cbs_form_set: {error}")
    _write_if_changed(args.package, package)
    _write_if_changed(args.header, header.encode())


if __name__ == "__main__":
    main()
