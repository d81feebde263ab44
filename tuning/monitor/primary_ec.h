// The primary embedded controller's registers, which are memory-mapped, and the fan curves in them.
#pragma once

#include "lib/hardware.h"
#include "record/fan_channels.h"

struct PrimaryEcRegisters {
  static constexpr uint64_t kBase = 0xFE100000;

  static uint8_t Read(uint16_t index) { return MmioRead8(kBase + index); }
  static void Write(uint16_t index, uint8_t value) { MmioWrite8(kBase + index, value); }
  static void Update(uint16_t index, uint8_t clear, uint8_t set) { MmioModify8(kBase + index, clear, set); }
  static void SetBits(uint16_t index, uint8_t mask, bool set = true) { Update(index, mask, set ? mask : 0); }
};

inline constexpr PrimaryEcRegisters kPrimaryEc;

// Channels 0 to 5 are the main records, and nine points for each fan follow. Any other reads as 0 and takes nothing.
FAN_CHANNEL_VALUE ReadPrimaryFanField(uint8_t channel);
void WritePrimaryFanField(uint8_t channel, const FAN_CHANNEL_VALUE& value);
