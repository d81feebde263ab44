// The firmware core's cursor service: one pointer position and button state gathered from all pointing devices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gCursorServiceProtocolGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");

// Bits of the state word.
inline constexpr uint32_t CURSOR_BUTTON_SECONDARY = 0x1;
inline constexpr uint32_t CURSOR_BUTTON_PRIMARY = 0x2;
inline constexpr uint32_t CURSOR_BUTTON_THIRD = 0x4;
inline constexpr uint32_t CURSOR_STATE_ABSOLUTE = 0x8000;  // the position comes from a touch screen or tablet

struct CURSOR_SERVICE_PROTOCOL {
  using Operation = EFI_STATUS (*)(CURSOR_SERVICE_PROTOCOL* self);

  Operation Open;
  Operation Close;

  // For clients that leave drawing the pointer to the service.
  Operation Start;
  Operation Stop;
  Operation Refresh;
  Operation Freeze;

  // The position in pixels, and the wheel movement since the last call.
  EFI_STATUS (*GetPosition)(CURSOR_SERVICE_PROTOCOL* self, int32_t* x, int32_t* y, int32_t* wheel);
  // Relative devices go on from here; unlike MoveTo this is not news to GetState.
  EFI_STATUS (*AcceptPosition)(CURSOR_SERVICE_PROTOCOL* self, int32_t x, int32_t y);
  EFI_STATUS (*SetSpeed)(CURSOR_SERVICE_PROTOCOL* self, uint32_t speed);
  // The buttons that are down.
  EFI_STATUS (*GetButtons)(CURSOR_SERVICE_PROTOCOL* self, uint32_t* buttons);
  // Right and bottom are exclusive.
  EFI_STATUS (*SetRange)(CURSOR_SERVICE_PROTOCOL* self, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         bool center);

  Operation Show;
  Operation Hide;
  Operation Redraw;
  void* Reserved[5];

  // Polls the devices. EFI_NOT_READY when nothing has changed since the last call; `state` is filled in any case.
  EFI_STATUS (*GetState)(CURSOR_SERVICE_PROTOCOL* self, uint32_t* state);
  EFI_STATUS (*MoveTo)(CURSOR_SERVICE_PROTOCOL* self, int32_t x, int32_t y);
};
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, GetPosition) == 6 * sizeof(void*));
static_assert(offsetof(CURSOR_SERVICE_PROTOCOL, GetState) == 19 * sizeof(void*));
static_assert(sizeof(CURSOR_SERVICE_PROTOCOL) == 21 * sizeof(void*));
