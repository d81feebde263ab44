// Short waits without the boot services.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr uint16_t kPmIoBase = 0x800;

// A write to an unused port: about a microsecond on the bus.
void IoPause(uint8_t value = 0x55);
void TuneIoDelay();

// Waits on the ACPI PM timer. EFI_TIMEOUT says that the wait was no good as a time base: the counter wrapped or stood
// still, or the wait took more than twice as long as asked.
EFI_STATUS TunePmTimerDelay(uint64_t microseconds, uint32_t pmBase = kPmIoBase);
