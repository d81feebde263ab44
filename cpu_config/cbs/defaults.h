// Writes an option record's defaults: every question's default at its offset, then the record's header. Bytes that no
// question covers are zero.
#pragma once

#include "lib/bytes.h"

struct CbsDefault {
  uint16_t Offset;
  uint8_t Width;
  uint32_t Value;
};

struct CbsRecordHeader {
  uint32_t LayoutId;
  uint32_t NewRecordOffset;
  uint32_t SecondLayoutId;
};

void CbsWriteDefaultsFrom(MutableByteView record, std::span<const CbsDefault> defaults, const CbsRecordHeader& header);
