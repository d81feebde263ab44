/*
 * Splits wide accesses into byte accesses, lowest address in the lowest bits, for chips whose
 * registers are bytes.
 */
#include "platform/board/chip.h"

namespace {

Access ByteOf(const Access& access, size_t index) {
  return {access.Space, access.Address + index, access.Offset + index, 1};
}

}  // namespace

uint64_t Chip::Read(const Access& access) {
  uint64_t value = 0;
  for (size_t i = 0; i < access.Width; ++i) value |= uint64_t{ReadByte(ByteOf(access, i))} << (8 * i);
  return value;
}

void Chip::Write(const Access& access, uint64_t value) {
  for (size_t i = 0; i < access.Width; ++i) WriteByte(ByteOf(access, i), static_cast<uint8_t>(value >> (8 * i)));
}

void Chip::ReadBlock(const Access& access, uint8_t* destination, size_t size) {
  // Going through Read serves chips that override either Read or ReadByte.
  for (size_t i = 0; i < size; ++i) destination[i] = static_cast<uint8_t>(Read(ByteOf(access, i)));
}
