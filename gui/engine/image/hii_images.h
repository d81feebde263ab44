// The pictures in an HII package list.
#pragma once

#include "lib/bytes.h"
#include "record/gui_graphics.h"

// Decodes each JPEG and PNG into the entry of its HII image id; ids beyond `images` are dropped. A duplicate gets no
// pixels, only the id of its original in the horizontal slice word. The result is that of the last image or of the last
// damaged package, whichever came later.
EFI_STATUS GfxParseHiiImagePackages(ByteView packageList, std::span<GUI_BITMAP> images);
