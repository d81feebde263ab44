// Decodes any bytes as a JPEG picture, into a buffer of the decoder's own and into one of the caller's.
#include "fuzz/graphics/fuzz_input.h"
#include "gui/engine/codec/jpeg.h"
#include "lib/pool.h"

namespace {

constexpr size_t kCallerBufferSize = 64 * 64 * sizeof(GUI_COLOUR);

void Decode(ByteView file, GUI_COLOUR* buffer) {
  GUI_COLOUR* pixels = buffer;
  size_t size = kCallerBufferSize;
  int32_t height = 0;
  int32_t width = 0;
  int32_t rowLength = 0;
  static_cast<void>(JpegDecode(file.data(), file.size(), &pixels, &size, &height, &width, &rowLength));
  // Whatever is left is the caller's: its own buffer, the packed copy, or nothing.
  FreePool(pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView file) {
    Decode(file, nullptr);
    Decode(file, static_cast<GUI_COLOUR*>(AllocateZeroPool(kCallerBufferSize)));
  });
}
