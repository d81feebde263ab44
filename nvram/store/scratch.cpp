#include "nvram/store/scratch.h"

#include "nvram/store/environment.h"
#include "nvram/store/memory_back_end.h"

namespace {

constexpr size_t kSlotCount = 3;

constinit uint8_t gSlotsInUse = 0;

uint8_t* Slot(size_t index) { return gNvramState.ScratchBase + index * NvramScratchSlotSize(); }

}  // namespace

size_t NvramScratchSlotSize() { return gNvramState.ScratchSize / kSlotCount; }

EFI_STATUS NvramResizeScratch(size_t slotSize) {
  if (slotSize > UINT32_MAX / kSlotCount) return EFI_OUT_OF_RESOURCES;
  const size_t size = slotSize * kSlotCount;
  uint8_t* area = NvramAllocatePages(size);
  if (area == nullptr) return EFI_OUT_OF_RESOURCES;

  if (gNvramState.ScratchBase != nullptr) NvramFreePages(gNvramState.ScratchBase, gNvramState.ScratchSize);
  gNvramState.ScratchBase = area;
  gNvramState.ScratchSize = static_cast<uint32_t>(size);
  gSlotsInUse = 0;
  return EFI_SUCCESS;
}

uint8_t* NvramScratchAlloc(size_t size) {
  if (size > NvramScratchSlotSize()) return nullptr;
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (gSlotsInUse & (1U << i)) continue;
    gSlotsInUse |= 1U << i;
    return Slot(i);
  }
  return nullptr;
}

void NvramScratchFree(const uint8_t* slot) {
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (slot == Slot(i)) gSlotsInUse &= ~(1U << i);
  }
}

EFI_STATUS NvramCreateMemStore(ScratchStore& store, const NVRAM_STORE_DESCRIPTOR& shape) {
  NvramScratchFree(store.ImageBase);
  store.ImageBase = NvramScratchAlloc(shape.ImageSize);
  if (store.ImageBase == nullptr) return EFI_OUT_OF_RESOURCES;

  SetMem(store.ImageBase, shape.ImageSize, kBlankByte);
  store.ImageSize = shape.ImageSize;
  store.HeaderSize = shape.HeaderSize;
  store.Flags = shape.Flags;
  store.Ops = &gNvramMemoryOps;
  NvramInitStoreDescriptor(store);
  return EFI_SUCCESS;
}

EFI_STATUS NvramCloneStore(ScratchStore& store, const NVRAM_STORE_DESCRIPTOR& original) {
  RETURN_IF_ERROR(NvramCreateMemStore(store, original));
  CopyMem(store.ImageBase, original.ImageBase, original.ImageSize);
  NvramReloadStore(store);
  return EFI_SUCCESS;
}
