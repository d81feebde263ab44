// The chipset's two windows onto the flash, ROM2 below 4 GiB and ROM3 above, each made of 16 MiB segments.
#pragma once

#include <optional>

#include "uefi/base.h"

struct SpiAddress {
  uint64_t Value;
  bool InWindow = false;  // a memory-mapped address rather than a flash offset

  SpiAddress operator+(uint64_t distance) const { return {Value + distance, InWindow}; }
};

// Takes note of how the chipset is set up; the rest answers from that.
void SpiReadChipsetState();

bool SpiControllerAbsent();
bool SpiHasRom3Window();

// Where the byte can be read in memory, if anywhere.
std::optional<uint64_t> SpiTranslateAddress(SpiAddress address, uint32_t partSize);
uint32_t SpiFlashOffsetOf(uint64_t address);
