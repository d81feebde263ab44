// A small integer JPEG decoder for theme pictures. It takes one profile: baseline, three components in one scan, and
// chrominance at full or at half resolution both ways.
#pragma once

#include "lib/bytes.h"
#include "record/gui_graphics.h"

// Writes blue, green and red and leaves the alpha byte 0, for the caller to set.
//
// With *pixels null the decoder allocates the buffer from pool, and the caller frees it. A caller's buffer must come
// from pool as well, of *size bytes: when the width is not a multiple of 16 the rows are packed into a new buffer and
// the old one is freed. Otherwise rows are the width rounded up to 16 (*rowLength) and the buffer holds the height
// rounded up to 16 of them. On success *size is the bytes that the picture takes.
//
// EFI_UNSUPPORTED for any other profile and for a damaged stream; a buffer that the decoder allocated is then gone and
// *pixels null. EFI_BUFFER_TOO_SMALL, with the size needed in *size, for a caller's buffer that is too small.
EFI_STATUS JpegDecode(const void* data, size_t length, GUI_COLOUR** pixels, size_t* size, int32_t* height,
                      int32_t* width, int32_t* rowLength);
