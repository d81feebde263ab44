// Routes port, memory, MSR and PCI configuration accesses to the chips that claimed them.
#pragma once

#include "platform/board/chip.h"

// What nobody claims reads as all ones and ignores writes. Memory accesses to the PCI configuration window arrive in
// the PciConfig space, at their PciAddress.
class Bus {
 public:
  // Where ranges overlap, the smallest wins, and among equals the latest.
  void Claim(AddressSpace space, uint64_t base, uint64_t size, Chip& chip);
  // Gives up the chip's range at that base, for a window that moves.
  void Release(AddressSpace space, uint64_t base, const Chip& chip);
  // Gives up all its ranges, as if the chip were missing.
  void Unplug(const Chip& chip);

  uint64_t Read(AddressSpace space, uint64_t address, size_t width);
  void Write(AddressSpace space, uint64_t address, size_t width, uint64_t value);
  void ReadBlock(uint64_t address, void* destination, size_t size);

 private:
  struct Range {
    AddressSpace Space;
    uint64_t Base;
    uint64_t Size;
    Chip* Owner;
  };
  static constexpr size_t kMaxRanges = 256;

  // Completes the access and answers the range that takes it.
  const Range* Decode(Access& access) const;
  template <typename Predicate>
  void RemoveIf(Predicate predicate);

  Range ranges_[kMaxRanges] = {};
  size_t count_ = 0;
};
