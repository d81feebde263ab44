// Reads any bytes as a list of HII image packages, and frees whatever pictures it yields.
#include "fuzz/graphics/fuzz_input.h"
#include "gui/engine/image/hii_images.h"
#include "gui/engine/raster/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView packageList) {
    GUI_BITMAP images[8] = {};
    GfxParseHiiImagePackages(packageList, images);
    for (GUI_BITMAP& image : images) GfxBitmapFreePixels(&image);
  });
}
