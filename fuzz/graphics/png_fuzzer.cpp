// Decodes any bytes as a PNG picture, and unpacks them as bytes carried in one.
#include <bit>

#include "fuzz/graphics/fuzz_input.h"
#include "gui/engine/codec/png.h"
#include "lib/module.h"
#include "lib/pool.h"

namespace {

// A chunk's CRC follows what it covers. Answering with that lets mutated chunks through to the decoder.
EFI_STATUS StoredCrc(const void* data, size_t size, uint32_t* crc) {
  *crc = std::byteswap(LoadUnaligned<uint32_t>(static_cast<const uint8_t*>(data) + size));
  return EFI_SUCCESS;
}

void DecodeBothWays(ByteView file) {
  gBS->CalculateCrc32 = StoredCrc;
  GUI_COLOUR* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  GfxDecodePng(&pixels, &width, &height, file.data(), file.size());
  FreePool(pixels);

  void* bytes = nullptr;
  size_t size = 0;
  GfxUnpackBytesFromPng(&bytes, &size, file.data(), file.size());
  FreePool(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, DecodeBothWays);
}
