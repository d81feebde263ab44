// The graphical setup's own error statuses.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_STATUS GUI_STATUS_FAILED = 0x8000000000008101;
inline constexpr EFI_STATUS GUI_STATUS_NO_OBJECT = 0x8000000000008102;
inline constexpr EFI_STATUS GUI_STATUS_NULL_POINTER = 0x8000000000008103;
inline constexpr EFI_STATUS GUI_STATUS_REFUSED = 0x8000000000008104;
inline constexpr EFI_STATUS GUI_STATUS_DONE = 0x8000000000008105;  // handled, or nothing more to do
inline constexpr EFI_STATUS GUI_STATUS_OUT_OF_RANGE = 0x8000000000008106;
