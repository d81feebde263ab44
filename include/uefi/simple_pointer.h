// The simple pointer protocol: a mouse, which reports how far it has moved.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiSimplePointerProtocolGuid = Guid("31878C87-0B75-11D5-9A4F-0090273FC14D");

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;  // the wheel; positive towards the user
  bool LeftButton;
  bool RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_STATE) == 16);

struct EFI_SIMPLE_POINTER_MODE {
  uint64_t ResolutionX;  // counts per millimetre; 0 where the axis is missing
  uint64_t ResolutionY;
  uint64_t ResolutionZ;
  bool LeftButton;
  bool RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_MODE) == 32);

struct EFI_SIMPLE_POINTER_PROTOCOL {
  EFI_STATUS (*Reset)(EFI_SIMPLE_POINTER_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*GetState)(EFI_SIMPLE_POINTER_PROTOCOL* self, EFI_SIMPLE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_PROTOCOL) == 32);
