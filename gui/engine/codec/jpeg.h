// A small integer JPEG decoder for theme pictures. It takes one profile: baseline, three components in one scan, and
// chrominance at full or at half resolution both ways.
#pragma once

#include "lib/pool.h"
#include "record/gui_graphics.h"

struct JpegImage {
  PoolArray<GUI_COLOUR> Pixels;  // opaque
  int32_t Width;
  int32_t Height;
};

// EFI_UNSUPPORTED for any other profile and for a damaged stream.
Result<JpegImage> JpegDecode(ByteView data);
