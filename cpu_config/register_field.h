// A field of a processor register: its lowest bit and its width, for both drivers of this folder.
#pragma once

#include <cstdint>

struct RegisterField {
  unsigned Low;
  unsigned Width;

  constexpr uint32_t Of(uint64_t value) const {
    return static_cast<uint32_t>(value >> Low & ((uint64_t{1} << Width) - 1));
  }
};
