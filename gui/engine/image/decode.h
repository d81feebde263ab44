// Turning an encoded picture into a bitmap.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

// The numbers of the HII image blocks that carry them.
enum GUI_IMAGE_TYPE : uint32_t { GUI_IMAGE_TYPE_JPEG = 0x18, GUI_IMAGE_TYPE_PNG = 0x19 };

// The bitmap is untouched on failure. Pixels that it held are not released.
EFI_STATUS GfxDecodeImage(uint32_t type, uint32_t length, const void* data, GUI_BITMAP* bitmap);
