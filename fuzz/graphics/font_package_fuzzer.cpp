#include "fuzz/graphics/fuzz_input.h"
#include "gui/engine/image/resources.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/text/text.h"

// The input is an image resource file. Whatever fonts it yields are drawn with, scaled and unscaled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView file) {
    GfxLoadImageRecords(file, file.size() % 2 == 0);
    ScopedBitmap target;
    GfxBitmapInit(&target, 100, 60);
    for (const int32_t textSize : {1, 17, 24, 48}) {
      GUI_TEXT_STYLE style;
      GfxSelectFont(0, textSize, GUI_COLOUR_WHITE, &style);
      GfxDrawText(&target, -3, -3, u"A !\nA저", &style, nullptr);
    }
    GfxUnloadImageResources();
  });
}
