// Turning an encoded picture, or a record of the image resource file, into a bitmap. On failure the bitmap is
// untouched; on success, pixels that it held are not released.
#pragma once

#include "lib/bytes.h"
#include "record/gui_graphics.h"
#include "record/image_resource.h"

// The numbers of the HII image blocks that carry them.
enum GUI_IMAGE_TYPE : uint32_t { GUI_IMAGE_TYPE_JPEG = 0x18, GUI_IMAGE_TYPE_PNG = 0x19 };

EFI_STATUS GfxDecodeImage(uint32_t type, uint32_t length, const void* data, GUI_BITMAP* bitmap);

// A font's "pixels" are its checked package and its size is that of a cell. A group has no width, and its "pixels" are
// a table of IMAGE_GROUP_SIZE bitmaps.
EFI_STATUS GfxDecodeImageRecord(IMAGE_KIND kind, ByteView data, GUI_BITMAP& bitmap);
// Releases any of those.
void GfxFreeImageRecord(GUI_BITMAP& bitmap);
