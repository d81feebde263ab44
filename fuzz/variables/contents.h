// What the fuzz targets share: every variable and its value, to compare before and after, and inputs of several steps.
#pragma once

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "lib/bytes.h"

using Bytes = std::vector<uint8_t>;
using Key = std::pair<std::u16string, std::array<uint8_t, sizeof(EFI_GUID)>>;
using Contents = std::map<Key, Bytes>;

inline constexpr EFI_GUID kVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

inline Key KeyOf(const char16_t* name, const EFI_GUID& guid) { return {name, std::bit_cast<Key::second_type>(guid)}; }

// Whatever is listed has to be readable.
Contents ReadEverything();

// A step is a byte of choices, a 16-bit size, and that much data.
void ForEachStep(ByteView input, void (*step)(uint8_t choices, ByteView data));
