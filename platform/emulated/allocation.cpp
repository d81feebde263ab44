// The chips are made with new. In an image that has no C++ library, they come from runtime pool, since the board
// serves the variable store after the operating system has started.
#include "lib/pool.h"

void* operator new(size_t size) {
  void* block = AllocateZeroPool(size, EfiRuntimeServicesData);
  if (block == nullptr) __builtin_trap();
  return block;
}

void operator delete(void* block) noexcept { FreePool(block); }
void operator delete(void* block, size_t) noexcept { FreePool(block); }
