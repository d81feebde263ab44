// Decodes any bytes as a JPEG picture.
#include "fuzz/graphics/fuzz_input.h"
#include "gui/engine/codec/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView file) { static_cast<void>(JpegDecode(file)); });
}
