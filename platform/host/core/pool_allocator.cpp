#include "platform/host/core/pool_allocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/host/fatal.h"
#include "platform/host/sanitizer.h"

namespace host {
namespace {

// What outlives the boot services must be in the memory map, and so in the arena.
bool BelongsInArena(EFI_MEMORY_TYPE type) { return type < EfiLoaderCode || type > EfiBootServicesData; }

size_t PagesFor(size_t size) { return size / EFI_PAGE_SIZE + 1; }

}  // namespace

PoolAllocator::~PoolAllocator() {
  for (const auto& [address, size] : blocks_) {
    if (!Arena::Contains(address)) std::free(reinterpret_cast<void*>(address));
  }
}

void PoolAllocator::FailAfter(size_t successes, size_t failures) {
  successesLeft_ = successes;
  failuresLeft_ = failures;
}

bool PoolAllocator::ShouldFail() {
  if (failuresLeft_ == 0) return false;
  if (successesLeft_ > 0) {
    --successesLeft_;
    return false;
  }
  --failuresLeft_;
  return true;
}

void* PoolAllocator::AllocateInArena(EFI_MEMORY_TYPE type, size_t size) {
  EFI_PHYSICAL_ADDRESS address = 0;
  if (arena_.AllocatePages(AllocateAnyPages, type, PagesFor(size), &address) != EFI_SUCCESS) return nullptr;
  auto* block = reinterpret_cast<char*>(address);
  sanitizer::Poison(block + size, PagesFor(size) * EFI_PAGE_SIZE - size);
  return block;
}

EFI_STATUS PoolAllocator::AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** block) {
  if (block == nullptr || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  if (size > Arena::kSize || ShouldFail()) return EFI_OUT_OF_RESOURCES;
  void* memory = BelongsInArena(type) ? AllocateInArena(type, size) : std::malloc(size);
  if (memory == nullptr) return EFI_OUT_OF_RESOURCES;
  std::memset(memory, kUninitialisedByte, size);
  blocks_[reinterpret_cast<uintptr_t>(memory)] = size;
  bytes_ += size;
  peakBytes_ = std::max(peakBytes_, bytes_);
  *block = memory;
  return EFI_SUCCESS;
}

EFI_STATUS PoolAllocator::FreePool(void* block) {
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  const auto found = blocks_.find(reinterpret_cast<uintptr_t>(block));
  // On a real board this corrupts the heap or stops the machine, so a status that nobody reads would be too kind.
  if (found == blocks_.end()) Fatal("FreePool was given something that is not an allocated block");
  const auto [address, size] = *found;
  blocks_.erase(found);
  bytes_ -= size;
  if (Arena::Contains(address)) return arena_.FreePages(address, PagesFor(size));
  std::free(block);
  return EFI_SUCCESS;
}

void* PoolAllocator::Duplicate(const void* data, size_t size) {
  void* block = nullptr;
  if (AllocatePool(EfiBootServicesData, size, &block) != EFI_SUCCESS) return nullptr;
  return std::memcpy(block, data, size);
}

bool PoolAllocator::Owns(const void* address) const {
  const auto value = reinterpret_cast<uintptr_t>(address);
  const auto next = blocks_.upper_bound(value);
  return next != blocks_.begin() && value - std::prev(next)->first < std::prev(next)->second;
}

}  // namespace host
