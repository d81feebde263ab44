// A module that lets the host's tests look at a driver from the inside.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gProbeProtocolGuid = Guid("7D1B6E52-93A4-4C0F-B8D7-51E2A90C3F64");

struct PROBE_PROTOCOL {
  // Answers how often it has been called, which it counts in a static.
  int (*Count)();
  // Allocates a block, writes one byte of it and keeps it.
  void (*Touch)(EFI_MEMORY_TYPE type, size_t size, size_t index);
};
