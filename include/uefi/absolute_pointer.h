// The absolute pointer protocol: a tablet or touch screen, which reports where it is.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiAbsolutePointerProtocolGuid = Guid("8D59D32B-C655-4AE9-9B15-F25904992A43");

inline constexpr uint32_t EFI_ABSP_SupportsAltActive = 0x1;  // in Attributes
inline constexpr uint32_t EFI_ABSP_TouchActive = 0x1;        // in ActiveButtons: the primary button
inline constexpr uint32_t EFI_ABS_AltActive = 0x2;           // in ActiveButtons: the secondary button

struct EFI_ABSOLUTE_POINTER_MODE {
  uint64_t AbsoluteMinX;
  uint64_t AbsoluteMinY;
  uint64_t AbsoluteMinZ;
  uint64_t AbsoluteMaxX;
  uint64_t AbsoluteMaxY;
  uint64_t AbsoluteMaxZ;
  uint32_t Attributes;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_MODE) == 56);

struct EFI_ABSOLUTE_POINTER_STATE {
  uint64_t CurrentX;
  uint64_t CurrentY;
  uint64_t CurrentZ;
  uint32_t ActiveButtons;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_STATE) == 32);

struct EFI_ABSOLUTE_POINTER_PROTOCOL {
  EFI_STATUS (*Reset)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*GetState)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, EFI_ABSOLUTE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_ABSOLUTE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_PROTOCOL) == 32);
