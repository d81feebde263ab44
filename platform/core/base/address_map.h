// One address space of the GCD: an ordered run of ranges that covers it without gaps.
#pragma once

#include "lib/bytes.h"
#include "uefi/dxe_services.h"

class AddressMap {
 public:
  struct Properties {
    uint32_t Type = 0;  // 0 is non-existent in both spaces
    uint64_t Capabilities = 0;
    uint64_t Attributes = 0;
    EFI_HANDLE Image = nullptr;
    EFI_HANDLE Device = nullptr;

    bool operator==(const Properties&) const = default;
  };

  struct Range {
    uint64_t Base = 0;
    uint64_t End = 0;  // exclusive
    Properties Is;
  };

  constexpr explicit AddressMap(uint64_t size) : size_(size) { ranges_[0].End = size; }

  std::span<const Range> Ranges() const { return {ranges_, count_}; }
  const Range* Find(uint64_t address) const;

  EFI_STATUS Add(uint64_t base, uint64_t length, uint32_t type, uint64_t capabilities);
  // At a fixed address or downward from the highest one; the other strategies are EFI_UNSUPPORTED.
  EFI_STATUS Allocate(EFI_GCD_ALLOCATE_TYPE how, uint32_t type, size_t alignment, uint64_t length, uint64_t& base,
                      EFI_HANDLE image, EFI_HANDLE device);
  // Gives allocated space back; the range must be allocated throughout.
  EFI_STATUS Free(uint64_t base, uint64_t length);
  EFI_STATUS SetAttributes(uint64_t base, uint64_t length, uint64_t attributes);

 private:
  static constexpr size_t kCapacity = 256;

  bool Holds(uint64_t base, uint64_t length) const { return base < size_ && length <= size_ - base; }
  Result<uint64_t> SearchDown(uint32_t type, uint64_t alignment, uint64_t length, uint64_t highest) const;
  void SplitAt(uint64_t address);
  void MergeEquals();
  // Changes every piece of the range if all of them allow it, and else answers the refusal.
  template <typename Allows, typename Change>
  EFI_STATUS Convert(uint64_t base, uint64_t length, EFI_STATUS refusal, Allows allows, Change change);

  uint64_t size_;
  Range ranges_[kCapacity] = {};
  size_t count_ = 1;
};
