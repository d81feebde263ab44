#include "platform/host/core/arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/host/fatal.h"
#include "platform/host/sanitizer.h"

namespace host {
namespace {

void* At(uint64_t address) { return reinterpret_cast<void*>(address); }
size_t SizeOf(const EFI_MEMORY_DESCRIPTOR& range) { return range.NumberOfPages * EFI_PAGE_SIZE; }

bool MapAt(uint64_t address, size_t size, int file, uint64_t offset) {
  return mmap(At(address), size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED_NOREPLACE | MAP_NORESERVE, file,
              static_cast<off_t>(offset)) == At(address);
}

EFI_MEMORY_DESCRIPTOR Descriptor(uint64_t start, uint64_t end, EFI_MEMORY_TYPE type) {
  EFI_MEMORY_DESCRIPTOR descriptor{};
  descriptor.Type = type;
  descriptor.PhysicalStart = start;
  descriptor.NumberOfPages = (end - start) / EFI_PAGE_SIZE;
  descriptor.Attribute = EFI_MEMORY_WB | (IsRuntimeMemory(type) ? EFI_MEMORY_RUNTIME : 0);
  return descriptor;
}

}  // namespace

Arena::Arena() : file_(memfd_create("firmware-ram", MFD_CLOEXEC)) {
  if (file_ < 0 || ftruncate(file_, kSize) != 0 || !MapAt(kBase, kSize, file_, 0)) {
    Fatal("cannot map the machine's RAM; a process holds one machine at a time");
  }
}

Arena::~Arena() {
  for (const auto& [start, end] : poisoned_) sanitizer::Unpoison(At(start), end - start);
  for (const auto& [start, range] : used_) sanitizer::Unpoison(At(start), range.End - start);
  for (const EFI_MEMORY_DESCRIPTOR& range : mappings_) munmap(At(range.VirtualStart), SizeOf(range));
  munmap(At(kBase), kSize);
  close(file_);
}

bool Arena::IsFree(uint64_t start, uint64_t end) const {
  if (!Contains(start) || !Contains(end - 1)) return false;
  const auto next = used_.lower_bound(end);
  return next == used_.begin() || std::prev(next)->second.End <= start;
}

// From the top down, with a free page on either side for the sanitizer to watch. Answers 0 when nothing fits.
uint64_t Arena::FindRoom(uint64_t size, uint64_t limit) const {
  uint64_t end = std::min(limit, kBase + kSize - EFI_PAGE_SIZE);
  for (auto range = used_.rbegin(); range != used_.rend(); ++range) {
    if (range->second.End + EFI_PAGE_SIZE + size <= end) break;
    end = std::min(end, range->first - EFI_PAGE_SIZE);
  }
  return end >= kBase + size ? end - size : 0;
}

void Arena::PoisonIfFree(uint64_t start, uint64_t end) {
  if (!IsFree(start, end)) return;
  sanitizer::Poison(At(start), end - start);
  poisoned_.emplace_back(start, end);
}

EFI_STATUS Arena::AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages,
                                EFI_PHYSICAL_ADDRESS* address) {
  if (address == nullptr || how > AllocateAddress || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  if (pages == 0 || pages > kSize / EFI_PAGE_SIZE) return EFI_OUT_OF_RESOURCES;
  const uint64_t size = pages * EFI_PAGE_SIZE;
  uint64_t start = *address;
  if (how == AllocateAddress) {
    if (start % EFI_PAGE_SIZE != 0 || !IsFree(start, start + size)) return EFI_NOT_FOUND;
  } else {
    const uint64_t last = how == AllocateMaxAddress ? std::min(*address, kBase + kSize) : kBase + kSize;
    start = FindRoom(size, (last + 1) / EFI_PAGE_SIZE * EFI_PAGE_SIZE);
    if (start == 0) return EFI_OUT_OF_RESOURCES;
  }
  used_[start] = {.End = start + size, .Type = type};
  ++mapKey_;
  sanitizer::Unpoison(At(start), size);
  std::memset(At(start), kUninitialisedByte, size);
  PoisonIfFree(start - EFI_PAGE_SIZE, start);
  PoisonIfFree(start + size, start + size + EFI_PAGE_SIZE);
  *address = start;
  return EFI_SUCCESS;
}

EFI_STATUS Arena::FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages) {
  if (address % EFI_PAGE_SIZE != 0 || pages == 0 || pages > kSize / EFI_PAGE_SIZE) return EFI_INVALID_PARAMETER;
  const uint64_t end = address + pages * EFI_PAGE_SIZE;
  const auto next = used_.upper_bound(address);
  if (!Contains(address) || next == used_.begin()) return EFI_NOT_FOUND;
  const auto [start, range] = *std::prev(next);
  if (end > range.End) return EFI_NOT_FOUND;
  used_.erase(start);
  if (start < address) used_[start] = {.End = address, .Type = range.Type};
  if (end < range.End) used_[end] = range;
  ++mapKey_;
  PoisonIfFree(address, end);
  return EFI_SUCCESS;
}

std::vector<EFI_MEMORY_DESCRIPTOR> Arena::Describe() const {
  std::vector<EFI_MEMORY_DESCRIPTOR> map;
  uint64_t described = kBase;
  for (const auto& [start, range] : used_) {
    if (described < start) map.push_back(Descriptor(described, start, EfiConventionalMemory));
    map.push_back(Descriptor(start, range.End, range.Type));
    described = range.End;
  }
  if (Contains(described)) map.push_back(Descriptor(described, kBase + kSize, EfiConventionalMemory));
  return map;
}

EFI_STATUS Arena::GetMemoryMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* descriptorSize,
                               uint32_t* descriptorVersion) const {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  if (descriptorSize != nullptr) *descriptorSize = sizeof(EFI_MEMORY_DESCRIPTOR);
  if (descriptorVersion != nullptr) *descriptorVersion = EFI_MEMORY_DESCRIPTOR_VERSION;
  const std::vector<EFI_MEMORY_DESCRIPTOR> ranges = Describe();
  const size_t room = std::exchange(*size, ranges.size() * sizeof(EFI_MEMORY_DESCRIPTOR));
  if (room < *size) return EFI_BUFFER_TOO_SMALL;
  if (map == nullptr) return EFI_INVALID_PARAMETER;
  std::ranges::copy(ranges, map);
  if (key != nullptr) *key = mapKey_;
  return EFI_SUCCESS;
}

bool Arena::MapVirtually(const EFI_MEMORY_DESCRIPTOR& range) {
  if (!Contains(range.PhysicalStart)) return false;
  if (!MapAt(range.VirtualStart, SizeOf(range), file_, range.PhysicalStart - kBase)) return false;
  mappings_.push_back(range);
  return true;
}

bool Arena::SetPhysicalAccess(bool allowed) {
  for (const EFI_MEMORY_DESCRIPTOR& range : mappings_) {
    mprotect(At(range.PhysicalStart), SizeOf(range), allowed ? PROT_READ | PROT_WRITE : PROT_NONE);
  }
  return std::exchange(physicalAccess_, allowed);
}

}  // namespace host
