// The pool: blocks whose bounds the sanitizer sees, counted so that a test can find leaks.
#pragma once

#include <map>

#include "platform/host/core/arena.h"

namespace host {

struct PoolUsage {
  size_t Blocks = 0;
  size_t Bytes = 0;

  bool operator==(const PoolUsage&) const = default;
};

class PoolAllocator {
 public:
  explicit PoolAllocator(Arena& arena) : arena_(arena) {}
  PoolAllocator(const PoolAllocator&) = delete;
  PoolAllocator& operator=(const PoolAllocator&) = delete;
  ~PoolAllocator();

  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** block);
  EFI_STATUS FreePool(void* block);

  // A block of boot-services data for a caller to free; null when the pool refuses.
  void* Duplicate(const void* data, size_t size);

  bool Owns(const void* address) const;

  PoolUsage Outstanding() const { return {.Blocks = blocks_.size(), .Bytes = bytes_}; }
  size_t PeakBytes() const { return peakBytes_; }
  void ResetPeak() { peakBytes_ = bytes_; }

  // Lets `successes` more allocations through and refuses the next `failures`.
  void FailAfter(size_t successes, size_t failures = 1);
  void StopFailing() { FailAfter(0, 0); }

 private:
  bool ShouldFail();
  void* AllocateInArena(EFI_MEMORY_TYPE type, size_t size);

  Arena& arena_;
  std::map<uintptr_t, size_t> blocks_;
  size_t bytes_ = 0;
  size_t peakBytes_ = 0;
  size_t successesLeft_ = 0;
  size_t failuresLeft_ = 0;
};

}  // namespace host
