// Pool and block helpers in the form that plug-ins get them. Inside the driver, prefer the owners of lib/pool.h.
#pragma once

#include "uefi/base.h"

EFI_STATUS UtilAllocZeroed(void** block, size_t size);
void UtilFreeAndClear(void** block);

// Moves the block into a zeroed one of the new size, or frees it for size 0. Equal sizes are refused. On failure the
// old block stays valid.
EFI_STATUS UtilRealloc(void** block, size_t oldSize, size_t newSize);

void UtilZeroMem(void* buffer, size_t size);
// The blocks may overlap.
void UtilCopyMem(void* destination, const void* source, ptrdiff_t size);
// The difference of the first differing bytes; -1 when a pointer is null.
int32_t UtilCompareMem(const void* a, const void* b, size_t size);

// The same three for a typed pointer. Sizes are still in bytes.
template <typename T>
EFI_STATUS UtilAllocZeroed(T** block, size_t size) {
  void* raw = nullptr;
  const EFI_STATUS status = UtilAllocZeroed(&raw, size);
  *block = static_cast<T*>(raw);
  return status;
}

template <typename T>
void UtilFreeAndClear(T** block) {
  void* raw = const_cast<void*>(static_cast<const void*>(*block));
  UtilFreeAndClear(&raw);
  *block = nullptr;
}

template <typename T>
EFI_STATUS UtilRealloc(T** block, size_t oldSize, size_t newSize) {
  void* raw = static_cast<void*>(*block);
  const EFI_STATUS status = UtilRealloc(&raw, oldSize, newSize);
  *block = static_cast<T*>(raw);
  return status;
}
