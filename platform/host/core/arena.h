// The machine's RAM as far as it is handed out in pages: a fixed range below 2 GiB, so that addresses fit 32 bits.
#pragma once

#include <map>
#include <span>
#include <utility>
#include <vector>

#include "uefi/system_table.h"

namespace host {

// Real memory does not come zeroed either, and code that counts on it should fail here first.
inline constexpr uint8_t kUninitialisedByte = 0xAF;

constexpr bool IsRuntimeMemory(EFI_MEMORY_TYPE type) {
  return type == EfiRuntimeServicesCode || type == EfiRuntimeServicesData;
}

class Arena {
 public:
  static constexpr uint64_t kBase = 0x10000000;
  static constexpr uint64_t kSize = 0x30000000;
  // Adding this to an address gives one that is free for a virtual mapping, and still below the sanitizer's shadow.
  static constexpr uint64_t kVirtualOffset = kSize;

  Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  static bool Contains(uint64_t address) { return address - kBase < kSize; }

  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages, EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages);
  EFI_STATUS GetMemoryMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* descriptorSize,
                          uint32_t* descriptorVersion) const;

  std::vector<EFI_MEMORY_DESCRIPTOR> Describe() const;
  size_t MapKey() const { return mapKey_; }

  // Shows the range a second time, at its virtual address.
  bool MapVirtually(const EFI_MEMORY_DESCRIPTOR& range);
  std::span<const EFI_MEMORY_DESCRIPTOR> VirtualMappings() const { return mappings_; }
  // Takes away, or gives back, the physical addresses of what is mapped virtually. Answers the previous state.
  bool SetPhysicalAccess(bool allowed);

 private:
  struct Range {
    uint64_t End;
    EFI_MEMORY_TYPE Type;
  };

  bool IsFree(uint64_t start, uint64_t end) const;
  uint64_t FindRoom(uint64_t size, uint64_t limit) const;
  void PoisonIfFree(uint64_t start, uint64_t end);

  int file_;
  std::map<uint64_t, Range> used_;
  std::vector<EFI_MEMORY_DESCRIPTOR> mappings_;
  std::vector<std::pair<uint64_t, uint64_t>> poisoned_;
  size_t mapKey_ = 1;
  bool physicalAccess_ = true;
};

}  // namespace host
