#include "nvram/store/store.h"

#include <algorithm>
#include <utility>

#include "nvram/store/damaged_records.h"
#include "nvram/store/record.h"

constinit NVRAM_STORE_STATE gNvramState{};
constinit bool gNvramNewImageDeclined = false;

namespace {

// A record that was cut short has no signature yet. If its size is believable it counts as the last record, so that
// nothing is ever programmed over it.
void CountUnfinishedRecord(NVRAM_STORE_DESCRIPTOR& store) {
  if (store.FreeSize() < NVAR_RESERVED_SPACE) return;
  const uint16_t size = reinterpret_cast<const NVAR_RECORD_HEADER*>(store.UsedEnd)->Size;
  if (size == NVAR_SIZE_BLANK || size > store.FreeSize() - sizeof(EFI_GUID)) return;
  store.LastRecordSize = size;
  store.UsedEnd += size;
}

}  // namespace

void NvramInitStoreDescriptor(NVRAM_STORE_DESCRIPTOR& store) {
  store.FirstRecord = store.RecordArea();
  store.GuidTableTop = store.ImageBase + store.ImageSize - std::min<size_t>(store.ImageSize, sizeof(EFI_GUID));
  store.UsedEnd = store.ImageBase + store.ImageSize - std::min<size_t>(store.ImageSize, 1);
  store.GuidCount = 0;
  store.LastRecordSize = 0;
  store.Torn = false;
  store.FreeAreaLookedAt = false;
  store.LastFound = nullptr;

  if (const NvarRecord first = NvarFirstVariable(store)) {
    store.FirstRecord = first.Address();
  } else if (!NvarRecordFrom(store.FirstRecord, store)) {
    store.UsedEnd = store.FirstRecord;
  }
}

void NvramScanStore(NVRAM_STORE_DESCRIPTOR& store) {
  // From the very start: deleted records before FirstRecord still occupy their GUID entries.
  NvarRecord last = NvarRecordFrom(store.RecordArea(), store);
  if (!last) return;

  uint8_t highestGuidIndex = 0;
  size_t furthestLink = 0;
  for (NvarRecord record = last; record; record = NvarNextRecord(record)) {
    if (record.UsesGuidTable()) highestGuidIndex = std::max(highestGuidIndex, record.GuidIndex());
    if (record.HasLink()) furthestLink = std::max(furthestLink, record.Offset() + record.Link());
    last = record;
  }
  store.GuidCount = highestGuidIndex + 1;
  store.LastRecordSize = last.Size();
  store.UsedEnd = last.Address() + last.Size();
  store.Torn = furthestLink >= store.UsedSize();
  CountUnfinishedRecord(store);
}

void NvramReloadStore(NVRAM_STORE_DESCRIPTOR& store) {
  // Only a framed store has lived in flash.
  const bool mended = store.HeaderSize != 0 && NvramMendDamagedRecords(store);
  NvramInitStoreDescriptor(store);
  NvramScanStore(store);
  // What was mended holds in memory only: the next write rewrites the store rather than append to it.
  store.Torn = store.Torn || mended;
  store.Changed = true;
}

bool NvramStoreFreeAreaBlank(NVRAM_STORE_DESCRIPTOR& store) {
  // All of it: a record appended in front of dirt could take the dirt in, or be taken into it, at the next start. It is
  // looked at once for each image; from then on every write checks the bytes it is about to program, and marks the
  // store torn when a failure leaves some of them behind, so the free area stays as blank as it was found.
  if (!std::exchange(store.FreeAreaLookedAt, true) && !IsBlank({store.UsedEnd, store.FreeSize()})) store.Torn = true;
  if (store.Torn || store.FreeSize() < NVAR_RESERVED_SPACE) return false;
  return store.LastRecordSize == 0 || NvarIsValidRecord(store.UsedEnd - store.LastRecordSize, store);
}
