#include "lib/bytes.h"

#include "lib/module.h"

bool IsFilledWith(ByteView bytes, uint8_t value) {
  // Every byte equals its neighbour, and the first is right.
  return bytes.empty() || (bytes[0] == value && CompareMem(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

uint8_t Sum8(ByteView bytes) {
  uint8_t sum = 0;
  for (const uint8_t byte : bytes) sum += byte;
  return sum;
}

uint32_t Crc32(ByteView bytes) {
  uint32_t crc = 0;
  if (!bytes.empty()) gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}
