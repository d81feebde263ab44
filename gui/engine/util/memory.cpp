/*
 * Gives pool and memory operations a form that checks pointers first; reallocation is built from
 * the zeroing allocation, a copy and a free.
 */
#include "gui/engine/util/memory.h"

#include <algorithm>

#include "lib/pool.h"

EFI_STATUS UtilAllocZeroed(void** block, size_t size) {
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  *block = AllocateZeroPool(size);
  return *block != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void UtilFreeAndClear(void** block) {
  // The caller's pointer is already null when the block is freed, so a second call cannot free it
  // again.
  if (block != nullptr) FreePool(std::exchange(*block, nullptr));
}

EFI_STATUS UtilRealloc(void** block, size_t oldSize, size_t newSize) {
  if (block == nullptr || oldSize == newSize) return EFI_INVALID_PARAMETER;
  void* moved = nullptr;
  if (newSize != 0) {
    RETURN_IF_ERROR(UtilAllocZeroed(&moved, newSize));
    // Growing from 16 to 24 bytes copies 16 and leaves the last 8 zero; shrinking copies only what
    // fits.
    if (*block != nullptr) CopyMem(moved, *block, std::min(oldSize, newSize));
  }
  FreePool(std::exchange(*block, moved));
  return EFI_SUCCESS;
}

void UtilZeroMem(void* buffer, size_t size) {
  if (buffer != nullptr) ZeroMem(buffer, size);
}

void UtilCopyMem(void* destination, const void* source, ptrdiff_t size) {
  // The size is signed, and a negative one would become huge in the cast.
  if (destination != nullptr && source != nullptr && size > 0) CopyMem(destination, source, static_cast<size_t>(size));
}

int32_t UtilCompareMem(const void* a, const void* b, size_t size) {
  if (a == nullptr || b == nullptr) return -1;
  const ByteView first = ByteView::At(a, size);
  const auto [left, right] = std::mismatch(first.begin(), first.end(), static_cast<const uint8_t*>(b));
  return left == first.end() ? 0 : *left - *right;
}
