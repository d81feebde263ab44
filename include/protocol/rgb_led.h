// The board's RGB lighting.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gRgbLedProtocolGuid = Guid("32D69708-7001-4744-95F2-2E4D76396C72");

struct RGB_LED_INFO {
  // The form that keeps the lighting: its first question is the colour, its second the effect.
  uint16_t FormId;
};

struct RGB_LED_PROTOCOL {
  EFI_STATUS (*GetInfo)(RGB_LED_INFO* info);
  // These show at once and store nothing.
  EFI_STATUS (*SetColor)(uint32_t rgb);  // 0x00RRGGBB
  EFI_STATUS (*SetEffect)(uint8_t effect);
};
