// Working memory for rebuilds. Nothing can be allocated at runtime, so three store-sized slots are set aside at start.
#pragma once

#include "nvram/store/store.h"

// Replaces the scratch area by one whose slots hold `slotSize` bytes. No slot may be in use.
EFI_STATUS NvramResizeScratch(size_t slotSize);

size_t NvramScratchSlotSize();

// Null when `size` exceeds a slot or all are taken.
uint8_t* NvramScratchAlloc(size_t size);
void NvramScratchFree(const uint8_t* slot);

class ScratchSlot {
 public:
  explicit ScratchSlot(size_t size) : bytes_(NvramScratchAlloc(size)) {}
  ScratchSlot(const ScratchSlot&) = delete;
  ScratchSlot& operator=(const ScratchSlot&) = delete;
  ~ScratchSlot() { NvramScratchFree(bytes_); }

  explicit operator bool() const { return bytes_ != nullptr; }
  uint8_t* Bytes() const { return bytes_; }

 private:
  uint8_t* bytes_;
};

// A memory store in a slot, given back at the end of the scope.
struct ScratchStore : NVRAM_STORE_DESCRIPTOR {
  ScratchStore() : NVRAM_STORE_DESCRIPTOR{} {}
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;
  ~ScratchStore() { NvramScratchFree(ImageBase); }
};

// Makes `store` an empty store of the size, header size and flags of `shape`.
EFI_STATUS NvramCreateMemStore(ScratchStore& store, const NVRAM_STORE_DESCRIPTOR& shape);

// Makes `store` a byte-for-byte copy of `original`.
EFI_STATUS NvramCloneStore(ScratchStore& store, const NVRAM_STORE_DESCRIPTOR& original);
