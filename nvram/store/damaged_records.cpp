#include "nvram/store/damaged_records.h"

#include <algorithm>

#include "nvram/store/record.h"

namespace {

// Marks a stretch that held nothing readable. It is no record, and no bit that flash can lose gives "NVAR" this value.
constexpr uint32_t kFillerSignature = 0;
constexpr size_t kMaxRepairs = 16;
// How far back from where a walk derails a record is suspected of a wrong size.
constexpr size_t kSuspects = 8;

NVAR_RECORD_HEADER& HeaderAt(uint8_t* address) { return *reinterpret_cast<NVAR_RECORD_HEADER*>(address); }

class Layout {
 public:
  explicit Layout(NVRAM_STORE_DESCRIPTOR& store) : store_(store), end_(TableBottom(store)) {}

  uint8_t* Start() const { return store_.RecordArea(); }

  // Whether a walk from `at` meets only headers it can step over, and then free space up to the GUID table.
  bool IsSoundFrom(uint8_t* at) const {
    while (!IsFreeFrom(at)) {
      if (!IsStep(at)) return false;
      at += HeaderAt(at).Size;
    }
    return true;
  }

  // One round of mending where a walk from the start derails. False when there is nothing more it can do.
  bool MendOnce() {
    uint8_t* suspects[kSuspects] = {};
    size_t count = 0;
    uint8_t* at = Start();
    while (!IsFreeFrom(at) && IsStep(at)) {
      suspects[count++ % kSuspects] = at;
      at += HeaderAt(at).Size;
    }
    if (IsFreeFrom(at)) return false;

    // A record whose signature took the damage: it alone is lost.
    if (HasBelievableSize(at) && IsSoundFrom(at + HeaderAt(at).Size)) return Fill(at, at + HeaderAt(at).Size);
    // A size that lost one bit, at the derailment itself or in a record shortly before it. Where an interrupted write
    // left its beginning the derailment is explained, and no record before it is to blame.
    if (RepairSize(at)) return true;
    for (size_t back = 0; back < kSuspects && back < count && !HasWrittenSignature(at); ++back) {
      if (RepairSize(suspects[(count - 1 - back) % kSuspects])) return true;
    }
    // Anything else is skipped up to the next record from which the walk holds. Debris at the end is left to the
    // rules for interrupted writes.
    for (uint8_t* next = at + NVAR_MIN_RECORD_SIZE; next + sizeof(NVAR_RECORD_HEADER) <= end_; ++next) {
      if (HeaderAt(next).Signature == NVAR_SIGNATURE && NvarIsValidRecord(next, store_) && IsSoundFrom(next)) {
        return Fill(at, next);
      }
    }
    return false;
  }

 private:
  // The GUID table holds no blank entry, and every write leaves blank bytes below it.
  static uint8_t* TableBottom(const NVRAM_STORE_DESCRIPTOR& store) {
    uint8_t* bottom = store.ImageBase + store.ImageSize;
    while (bottom - sizeof(EFI_GUID) >= store.RecordArea() && !IsBlank({bottom - sizeof(EFI_GUID), sizeof(EFI_GUID)})) {
      bottom -= sizeof(EFI_GUID);
    }
    return bottom;
  }

  bool IsFreeFrom(uint8_t* at) const { return at <= end_ && IsBlank({at, static_cast<size_t>(end_ - at)}); }

  bool HasBelievableSize(uint8_t* at) const {
    if (at + sizeof(NVAR_RECORD_HEADER) > end_) return false;
    const size_t size = HeaderAt(at).Size;
    return size >= NVAR_MIN_RECORD_SIZE && size <= NVAR_MAX_RECORD_SIZE && size <= static_cast<size_t>(end_ - at);
  }

  // The signature of a record, or as much of it as an interrupted write got to.
  static bool HasWrittenSignature(uint8_t* at) {
    const uint32_t signature = HeaderAt(at).Signature;
    for (size_t i = 0; i < sizeof(signature); ++i) {
      const auto byte = static_cast<uint8_t>(signature >> (8 * i));
      if (byte != kBlankByte && byte != static_cast<uint8_t>(NVAR_SIGNATURE >> (8 * i))) return false;
    }
    return true;
  }

  // A header that walks may step over: a record, one that an interrupted write left, or a stretch mended before.
  bool IsStep(uint8_t* at) const {
    if (!HasBelievableSize(at)) return false;
    return HeaderAt(at).Signature == kFillerSignature || HasWrittenSignature(at);
  }

  bool RepairSize(uint8_t* at) {
    NVAR_RECORD_HEADER& header = HeaderAt(at);
    const uint16_t stored = header.Size;
    for (unsigned bit = 0; bit < 16; ++bit) {
      header.Size = static_cast<uint16_t>(stored ^ (1U << bit));
      if (HasBelievableSize(at) && NvarIsValidRecord(at, store_) && IsSoundFrom(at + header.Size)) return true;
    }
    header.Size = stored;
    return false;
  }

  bool Fill(uint8_t* from, uint8_t* to) {
    if (to - from < static_cast<ptrdiff_t>(NVAR_MIN_RECORD_SIZE)) return false;
    while (from < to) {
      size_t size = std::min<size_t>(to - from, NVAR_MAX_RECORD_SIZE);
      // The last piece has to be a whole header too.
      if (static_cast<size_t>(to - from) - size < NVAR_MIN_RECORD_SIZE && size != static_cast<size_t>(to - from)) {
        size -= NVAR_MIN_RECORD_SIZE;
      }
      HeaderAt(from) = {.Signature = kFillerSignature,
                        .Size = static_cast<uint16_t>(size),
                        .Next = Uint24::From(NVAR_NEXT_NONE),
                        .Attributes = 0};
      from += size;
    }
    store_.Changed = true;
    return true;
  }

  NVRAM_STORE_DESCRIPTOR& store_;
  uint8_t* end_;
};

}  // namespace

bool NvramMendDamagedRecords(NVRAM_STORE_DESCRIPTOR& store) {
  // Validity checks bound records by UsedEnd, which has to reach over the whole image while the layout is unknown.
  NvramInitStoreDescriptor(store);
  store.UsedEnd = store.ImageBase + store.ImageSize - 1;
  Layout layout(store);
  if (layout.IsSoundFrom(layout.Start())) return false;
  size_t repairs = 0;
  while (repairs < kMaxRepairs && layout.MendOnce()) ++repairs;
  return repairs != 0;
}
