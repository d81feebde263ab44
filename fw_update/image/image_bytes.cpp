#include "fw_update/image/image_bytes.h"

#include <algorithm>

#include "lib/hardware.h"

void ImageBytes::Read(Extent from, void* destination) const {
  if (buffer_ != nullptr) {
    CopyMem(destination, buffer_ + from.Offset, from.Size);
  } else {
    MmioReadBlock(uint64_t{FW_IMAGE_WINDOW} + from.Offset, destination, from.Size);
  }
}

// Eight bytes at a time, into four 16-bit lanes that are emptied before they can overflow.
uint64_t SumOfBytes(ByteView bytes) {
  constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
  constexpr size_t kWordsPerRound = UINT16_MAX / (2 * UINT8_MAX);

  uint64_t sum = 0;
  const uint8_t* next = bytes.data();
  for (size_t words = bytes.size() / sizeof(uint64_t); words > 0;) {
    const size_t round = std::min(words, kWordsPerRound);
    uint64_t lanes = 0;
    for (size_t i = 0; i < round; ++i, next += sizeof(uint64_t)) {
      const auto word = LoadUnaligned<uint64_t>(next);
      lanes += (word & kEvenBytes) + (word >> 8 & kEvenBytes);
    }
    for (; lanes != 0; lanes >>= 16) sum += lanes & UINT16_MAX;
    words -= round;
  }
  for (const uint8_t byte : bytes.last(bytes.size() % sizeof(uint64_t))) sum += byte;
  return sum;
}

uint32_t SumOfWords(ByteView bytes) {
  uint32_t sum = 0;
  const uint8_t* const end = bytes.data() + bytes.size();
  for (const uint8_t* word = bytes.data(); word != end; word += sizeof sum) sum += LoadUnaligned<uint32_t>(word);
  return sum;
}
