// The bytes of a firmware image, be it the new one in memory or the running one in flash. Nothing in an image is
// trusted: every position comes as an Extent that was cut from a larger one.
#pragma once

#include "lib/bytes.h"
#include "record/fw_image.h"

struct Extent {
  uint32_t Offset = 0;
  uint32_t Size = 0;

  explicit operator bool() const { return Size != 0; }
  bool operator==(const Extent&) const = default;
  bool Contains(uint64_t position) const { return position - Offset < Size; }

  // The offset counts from this extent's start. What does not fit gives EFI_UNSUPPORTED, like any refusal of an image.
  Result<Extent> Slice(uint64_t offset, uint64_t size) const {
    if (offset > Size || size > Size - offset) return Fail(EFI_UNSUPPORTED);
    return Extent{static_cast<uint32_t>(Offset + offset), static_cast<uint32_t>(size)};
  }
  Result<Extent> From(uint64_t offset) const { return Slice(offset, Size - offset); }
};

inline constexpr Extent kWholeImage = {0, FW_IMAGE_SIZE};

class ImageBytes {
 public:
  // The running firmware.
  constexpr ImageBytes() = default;
  // FW_IMAGE_SIZE bytes in memory.
  explicit ImageBytes(void* buffer) : buffer_(static_cast<uint8_t*>(buffer)) {}

  void Read(Extent from, void* destination) const;

  template <typename T>
  Result<T> Load(Extent within, uint64_t offset = 0) const {
    T value;
    Read(TRY(within.Slice(offset, sizeof value)), &value);
    return value;
  }

  // Only for an image in memory.
  MutableByteView InPlace(Extent extent) const { return {buffer_ + extent.Offset, extent.Size}; }

 private:
  uint8_t* buffer_ = nullptr;
};

uint64_t SumOfBytes(ByteView bytes);
// Little-endian; the size is a multiple of 4.
uint32_t SumOfWords(ByteView bytes);
