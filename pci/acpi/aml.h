// Patches named integers in AML in place. It searches for names; it does not interpret the code.
#pragma once

#include <string_view>

#include "lib/bytes.h"

// Four characters: cut to that, or padded with underscores.
uint32_t AmlMakeName(std::string_view text);

// What follows the name of a Device object, up to the end of its package or of the code.
Result<MutableByteView> AmlFindDevice(MutableByteView code, std::string_view name);

// The integer keeps its encoding, and so takes only as many of the value's bytes as it has. EFI_INVALID_PARAMETER
// when the object is no integer, or is a Zero or One and the value is neither.
EFI_STATUS AmlUpdateNamedInteger(MutableByteView code, std::string_view name, uint64_t value);
