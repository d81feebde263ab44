// The memory type range registers: the same on every processor, and the legacy BIOS area read-only.
#pragma once

#include "uefi/base.h"

// Copies the boot processor's memory map registers to all others.
void CpuSyncMtrrsOnAllCores();

// Where the accesses to a fixed range go.
enum class FixedRangeMode : uint8_t { ReadDram, Mmio, ReadWriteDram };

// For ranges within C0000h to FFFFFh; anything else is EFI_INVALID_PARAMETER.
EFI_STATUS CpuSetFixedMtrrRange(uint32_t base, uint32_t length, FixedRangeMode mode);

void CpuWriteProtectLegacyRegions();
