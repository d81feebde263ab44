// PNG files, by way of lodepng. Results come from the pool and the caller frees them. A codec failure is
// GUI_STATUS_FAILED.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

EFI_STATUS GfxEncodeScreenPng(const GUI_COLOUR* pixels, uint32_t width, uint32_t height, void** png, size_t* pngSize);
EFI_STATUS GfxDecodePng(GUI_COLOUR** pixels, uint32_t* width, uint32_t* height, const void* png, size_t pngSize);

// Arbitrary bytes as a grey image one pixel high, which is how settings profiles are stored.
EFI_STATUS GfxPackBytesAsPng(const void* bytes, size_t size, void** png, size_t* pngSize);
EFI_STATUS GfxUnpackBytesFromPng(void** bytes, size_t* size, const void* png, size_t pngSize);
// What the header says, without unpacking anything.
EFI_STATUS GfxPngPixelCount(const void* png, size_t pngSize, uint64_t* pixels);

// lodepng's own code for the latest of these calls; 0 for none.
uint32_t GfxGetCodecError();
