/*
 * Keeps an address space as sorted, adjoining ranges and changes it through one path. Add,
 * Allocate, Free and SetAttributes each give Convert a test and a change; it checks the whole
 * request, splits ranges at both ends, alters the pieces between and merges neighbours that have
 * become equal. A refused request leaves the map as it was.
 */
#include "platform/core/base/address_map.h"

#include <algorithm>

const AddressMap::Range* AddressMap::Find(uint64_t address) const {
  // The ranges are in order and without gaps, so the first that ends above the address contains
  // it. Only an address past the space finds none.
  for (const Range& range : Ranges()) {
    if (address < range.End) return &range;
  }
  return nullptr;
}

void AddressMap::SplitAt(uint64_t address) {
  const Range* range = Find(address);
  // The end of the space has no range and a boundary needs no split. Otherwise the caller must
  // have left room for one more entry.
  if (range == nullptr || range->Base == address) return;
  const size_t index = range - ranges_;
  std::copy_backward(ranges_ + index, ranges_ + count_, ranges_ + count_ + 1);
  ++count_;
  ranges_[index].End = ranges_[index + 1].Base = address;
}

void AddressMap::MergeEquals() {
  size_t last = 0;
  for (const Range& range : Ranges().subspan(1)) {
    // Neighbours adjoin, so moving the end is enough to join them. Owner and attributes must match
    // too, which keeps the allocations of different images apart.
    if (range.Is == ranges_[last].Is) {
      ranges_[last].End = range.End;
    } else {
      ranges_[++last] = range;
    }
  }
  count_ = last + 1;
}

template <typename Allows, typename Change>
EFI_STATUS AddressMap::Convert(uint64_t base, uint64_t length, EFI_STATUS refusal, Allows allows, Change change) {
  if (length == 0) return EFI_INVALID_PARAMETER;
  // This also rules out overflow in base + length below.
  if (!Holds(base, length)) return EFI_UNSUPPORTED;
  // Two splits add at most two entries. The room is asked for even when the ends already lie on
  // boundaries.
  if (count_ + 2 > kCapacity) return EFI_OUT_OF_RESOURCES;
  const auto overlaps = [&](const Range& range) { return range.Base < base + length && base < range.End; };
  if (std::ranges::any_of(Ranges(), [&](const Range& range) { return overlaps(range) && !allows(range.Is); }))
    return refusal;

  SplitAt(base);
  SplitAt(base + length);
  for (Range& range : std::span(ranges_, count_)) {
    if (overlaps(range)) change(range.Is);
  }
  MergeEquals();
  return EFI_SUCCESS;
}

EFI_STATUS AddressMap::Add(uint64_t base, uint64_t length, uint32_t type, uint64_t capabilities) {
  if (type == 0) return EFI_INVALID_PARAMETER;
  return Convert(
      base, length, EFI_ACCESS_DENIED, [](const Properties& is) { return is.Type == 0; },
      [&](Properties& is) { is = {.Type = type, .Capabilities = capabilities}; });
}

Result<uint64_t> AddressMap::SearchDown(uint32_t type, uint64_t alignment, uint64_t length, uint64_t highest) const {
  // The highest address is inclusive; limiting it before adding one keeps the largest 64-bit value
  // from wrapping to zero.
  uint64_t top = std::min(highest, size_ - 1) + 1;  // where the present run of free ranges ends
  for (size_t i = count_; i-- > 0;) {
    const Range& range = ranges_[i];
    if (range.Is.Type != type || range.Is.Image != nullptr) {
      top = std::min(top, range.Base);
    } else if (top >= length && AlignDown(top - length, alignment) >= range.Base) {
      return AlignDown(top - length, alignment);
    }
  }
  return Fail(EFI_NOT_FOUND);
}

EFI_STATUS AddressMap::Allocate(EFI_GCD_ALLOCATE_TYPE how, uint32_t type, size_t alignment, uint64_t length,
                                uint64_t& base, EFI_HANDLE image, EFI_HANDLE device) {
  if (how != EfiGcdAllocateAddress && how != EfiGcdAllocateMaxAddressSearchTopDown) return EFI_UNSUPPORTED;
  // A null image marks free space, so it cannot own an allocation.
  if (length == 0 || image == nullptr) return EFI_INVALID_PARAMETER;
  if (alignment >= 64) return EFI_NOT_FOUND;
  // Alignment is an exponent: 12 means 4 KiB. A shift by 64 or more would be undefined.
  const uint64_t unit = uint64_t{1} << alignment;
  // For a search, base brings in the highest address allowed; it is overwritten only on success.
  const uint64_t at = how == EfiGcdAllocateAddress ? base : TRY(SearchDown(type, unit, length, base));
  if (at % unit != 0 || !Holds(at, length)) return EFI_NOT_FOUND;
  const auto isFree = [&](const Properties& is) { return is.Type == type && is.Image == nullptr; };
  RETURN_IF_ERROR(Convert(at, length, EFI_NOT_FOUND, isFree, [&](Properties& is) {
    is.Image = image;
    is.Device = device;
  }));
  base = at;
  return EFI_SUCCESS;
}

EFI_STATUS AddressMap::Free(uint64_t base, uint64_t length) {
  return Convert(
      base, length, EFI_NOT_FOUND, [](const Properties& is) { return is.Image != nullptr; },
      [](Properties& is) { is.Image = is.Device = nullptr; });
}

EFI_STATUS AddressMap::SetAttributes(uint64_t base, uint64_t length, uint64_t attributes) {
  // Each piece must be capable of all the requested bits: capabilities 0x0F admit 0x08 but not
  // 0x10.
  return Convert(
      base, length, EFI_UNSUPPORTED, [&](const Properties& is) { return (attributes & ~is.Capabilities) == 0; },
      [&](Properties& is) { is.Attributes = attributes; });
}
