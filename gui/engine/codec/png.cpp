/*
 * Converts between PNG files and pixels or plain bytes through lodepng. Encoding and decoding each
 * have one helper, which records the library's result in gCodecError and then has MoveToPool copy
 * the output to the pool and free the library's buffer. The entry points add the argument checks,
 * the channel order and the handover of ownership. The error code is shared by all calls, so it
 * has to be read before the next one.
 */
#include "gui/engine/codec/png.h"

#include <lodepng.h>

#include "gui/engine/codec/codec_memory.h"
#include "lib/pool.h"
#include "record/gui_status.h"

// The library is built without its own allocator and CRC, and finds these at link time.
// NOLINTBEGIN(readability-identifier-naming)
void* lodepng_malloc(size_t size) { return GfxCodecAlloc(size); }
void* lodepng_realloc(void* block, size_t size) { return GfxCodecRealloc(block, size); }
void lodepng_free(void* block) { GfxCodecFree(block); }
// lodepng writes and checks chunk checksums with this, so it must give the CRC that PNG
// prescribes.
unsigned lodepng_crc32(const unsigned char* data, size_t size) { return Crc32({data, size}); }
// NOLINTEND(readability-identifier-naming)

namespace {

// Decode's size calculation rests on this: 4 bytes for an RGBA pixel and 1 for a grey one.
constexpr unsigned kBitDepth = 8;

constinit uint32_t gCodecError = 0;

// Takes a buffer of lodepng's, which cannot be handed to callers that free with FreePool.
Result<PoolBytes> MoveToPool(uint8_t* buffer, size_t size) {
  // Runs on every way out, after the copy has been made, and so also releases what a failed call
  // left behind.
  const ScopeExit release([buffer] { GfxCodecFree(buffer); });
  // Relies on the caller having stored the result of the call that made this buffer.
  if (gCodecError != 0 || buffer == nullptr) return Fail(GUI_STATUS_FAILED);
  return PoolBytes::CopyOf({buffer, size});
}

// On failure TRY returns before either output is written.
EFI_STATUS Encode(const void* samples, uint32_t width, uint32_t height, LodePNGColorType type, void** png,
                  size_t* pngSize) {
  uint8_t* encoded = nullptr;
  size_t size = 0;
  gCodecError =
      lodepng_encode_memory(&encoded, &size, static_cast<const uint8_t*>(samples), width, height, type, kBitDepth);
  *png = TRY(MoveToPool(encoded, size)).Release().data();
  *pngSize = size;
  return EFI_SUCCESS;
}

struct Picture {
  PoolBytes Samples;
  uint32_t Width;
  uint32_t Height;
};

// bytesPerPixel must match type, because the size of the copy is worked out from it: 3 x 2 RGBA
// pixels make 4 * 3 * 2 = 24 bytes.
Result<Picture> Decode(const void* png, size_t pngSize, LodePNGColorType type, size_t bytesPerPixel) {
  uint8_t* samples = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  gCodecError =
      lodepng_decode_memory(&samples, &width, &height, static_cast<const uint8_t*>(png), pngSize, type, kBitDepth);
  // bytesPerPixel comes first to make the whole product size_t. Width times height alone would be
  // 32 bits wide, and 65536 x 65536 would come to 0.
  return Picture{TRY(MoveToPool(samples, bytesPerPixel * width * height)), width, height};
}

// Between our pixel words and lodepng's bytes, in either direction.
void SwapRedAndBlue(std::span<GUI_COLOUR> pixels) {
  // Blue goes in as red and red as blue, so a second pass restores the pixel: 0xFF102030 becomes
  // 0xFF302010, which lies in memory as 10 20 30 FF.
  for (GUI_COLOUR& pixel : pixels) pixel = MakeColour(AlphaOf(pixel), BlueOf(pixel), GreenOf(pixel), RedOf(pixel));
}

}  // namespace

EFI_STATUS GfxEncodeScreenPng(const GUI_COLOUR* pixels, uint32_t width, uint32_t height, void** png, size_t* pngSize) {
  if (pixels == nullptr || png == nullptr || pngSize == nullptr) return EFI_INVALID_PARAMETER;
  // The swap works in place, so it needs a copy to leave the caller's pixels as they are.
  const auto rgba = TRY(PoolArray<GUI_COLOUR>::CopyOf({pixels, size_t{width} * height}));
  SwapRedAndBlue(rgba);
  return Encode(rgba.data(), width, height, LCT_RGBA, png, pngSize);
}

EFI_STATUS GfxDecodePng(GUI_COLOUR** pixels, uint32_t* width, uint32_t* height, const void* png, size_t pngSize) {
  if (pixels == nullptr || width == nullptr || height == nullptr || png == nullptr) return EFI_INVALID_PARAMETER;
  Picture picture = TRY(Decode(png, pngSize, LCT_RGBA, sizeof(GUI_COLOUR)));
  *pixels = reinterpret_cast<GUI_COLOUR*>(picture.Samples.Release().data());
  *width = picture.Width;
  *height = picture.Height;
  // Nothing can fail once the buffer has been released to the caller.
  SwapRedAndBlue({*pixels, size_t{picture.Width} * picture.Height});
  return EFI_SUCCESS;
}

EFI_STATUS GfxPackBytesAsPng(const void* bytes, size_t size, void** png, size_t* pngSize) {
  // The size becomes the width of the image, and PNG allows none above INT32_MAX. The limit also
  // makes the cast below lossless.
  if (bytes == nullptr || size > INT32_MAX || png == nullptr || pngSize == nullptr) return EFI_INVALID_PARAMETER;
  return Encode(bytes, static_cast<uint32_t>(size), 1, LCT_GREY, png, pngSize);
}

EFI_STATUS GfxUnpackBytesFromPng(void** bytes, size_t* size, const void* png, size_t pngSize) {
  if (bytes == nullptr || size == nullptr || png == nullptr) return EFI_INVALID_PARAMETER;
  // The byte count is width times height, read while Samples still owns the block.
  Picture picture = TRY(Decode(png, pngSize, LCT_GREY, 1));
  *size = picture.Samples.size();
  *bytes = picture.Samples.Release().data();
  return EFI_SUCCESS;
}

EFI_STATUS GfxPngPixelCount(const void* png, size_t pngSize, uint64_t* pixels) {
  if (png == nullptr || pixels == nullptr) return EFI_INVALID_PARAMETER;
  LodePNGState state;
  lodepng_state_init(&state);
  unsigned width = 0;
  unsigned height = 0;
  gCodecError = lodepng_inspect(&width, &height, &state, static_cast<const uint8_t*>(png), pngSize);
  // Comes before the test of the result, so that the state is cleaned up on failure too.
  lodepng_state_cleanup(&state);
  if (gCodecError != 0) return GUI_STATUS_FAILED;
  *pixels = uint64_t{width} * height;
  return EFI_SUCCESS;
}

// A 0 after a failed call means that lodepng itself succeeded, as when the copy to the pool fails.
uint32_t GfxGetCodecError() { return gCodecError; }
