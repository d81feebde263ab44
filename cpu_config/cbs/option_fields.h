// What the CBS option records of both builds share: the timing pairs and the values that mean "automatic".
//
// The records are packed and most fields sit at odd offsets, so read and assign fields by value; never take a pointer
// or a reference to one.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gCbsVariableGuid = Guid("3A997502-647A-4C82-998E-52EF9486A247");

// A field still holding one of these leaves the choice to the processor's own code.
inline constexpr uint8_t CBS_AUTO = 0xFF;
inline constexpr uint16_t CBS_AUTO_WORD = 0xFFFF;
inline constexpr uint32_t CBS_AUTO_DWORD = 0xFFFFFFFF;

enum CBS_TIMING_CONTROL : uint8_t { CBS_TIMING_AUTO = 0, CBS_TIMING_MANUAL = 1 };

// A memory timing: its control, then the value that counts while the control is manual.
struct [[gnu::packed]] CBS_TIMING {
  uint8_t Ctrl;
  uint16_t Value;
};
static_assert(sizeof(CBS_TIMING) == 3);

// The same with a word for the control, as some timings of the PHX record have.
struct [[gnu::packed]] CBS_TIMING_WIDE {
  uint16_t Ctrl;
  uint16_t Value;
};
static_assert(sizeof(CBS_TIMING_WIDE) == 4);
