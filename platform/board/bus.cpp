/*
 * Keeps a flat table of claimed address ranges and sends each access to the chip whose range fits
 * it best. Read, Write and ReadBlock all go through Decode, which fills in the offset from the
 * start of the range. Values read and written are masked to the width of the access, so neither
 * side sees stray upper bits.
 */
#include "platform/board/bus.h"

#include <algorithm>

#include "lib/bytes.h"

namespace {

constexpr uint64_t kEcamSize = 256 * MiB;

// A shift by 64 bits would be undefined, so eight bytes are a case of their own.
constexpr uint64_t AllOnes(size_t width) { return width >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * width)) - 1; }

}  // namespace

void Bus::Claim(AddressSpace space, uint64_t base, uint64_t size, Chip& chip) {
  if (count_ == kMaxRanges) __builtin_trap();
  ranges_[count_++] = {space, base, size, &chip};
}

template <typename Predicate>
void Bus::RemoveIf(Predicate predicate) {
  // The ranges that are left keep their order, which Decode needs to let the latest of equal
  // ranges win.
  count_ = std::remove_if(ranges_, ranges_ + count_, predicate) - ranges_;
}

void Bus::Release(AddressSpace space, uint64_t base, const Chip& chip) {
  RemoveIf([&](const Range& range) { return range.Owner == &chip && range.Space == space && range.Base == base; });
}

void Bus::Unplug(const Chip& chip) {
  RemoveIf([&](const Range& range) { return range.Owner == &chip; });
}

const Bus::Range* Bus::Decode(Access& access) const {
  if (access.Space == AddressSpace::Memory && access.Address - PCI_ECAM_BASE < kEcamSize) {
    access.Space = AddressSpace::PciConfig;
    access.Address -= PCI_ECAM_BASE;
  }
  const Range* best = nullptr;
  for (const Range& range : std::span(ranges_, count_)) {
    // Subtracting first also rejects addresses below the base, which wrap to huge values, and
    // cannot overflow for a range that ends at the top of the space.
    if (range.Space != access.Space || access.Address - range.Base >= range.Size) continue;
    if (best == nullptr || range.Size <= best->Size) best = &range;
  }
  if (best != nullptr) access.Offset = access.Address - best->Base;
  return best;
}

uint64_t Bus::Read(AddressSpace space, uint64_t address, size_t width) {
  Access access{space, address, 0, width};
  const Range* range = Decode(access);
  return (range != nullptr ? range->Owner->Read(access) : UINT64_MAX) & AllOnes(width);
}

void Bus::Write(AddressSpace space, uint64_t address, size_t width, uint64_t value) {
  Access access{space, address, 0, width};
  if (const Range* range = Decode(access)) range->Owner->Write(access, value & AllOnes(width));
}

void Bus::ReadBlock(uint64_t address, void* destination, size_t size) {
  Access access{AddressSpace::Memory, address, 0, 1};
  const Range* range = Decode(access);
  // One range serves the block: 16 bytes that start 4 before its end get 4 from the chip and 12 of
  // 0xFF.
  const size_t inside = range != nullptr ? std::min<uint64_t>(size, range->Size - access.Offset) : 0;
  auto* bytes = static_cast<uint8_t*>(destination);
  if (inside != 0) range->Owner->ReadBlock(access, bytes, inside);
  SetMem(bytes + inside, size - inside, 0xFF);
}
