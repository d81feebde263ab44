#include "nvram/smm/runtime_copy.h"

#include "nvram/services/write.h"
#include "nvram/store/defaults.h"
#include "nvram/store/rebuild.h"
#include "record/nvram_location.h"

namespace {

// Taken once, while the runtime driver can still be trusted. Whatever it says later, nothing else is written to.
struct RuntimeCopy {
  MutableByteView NvImage;
  uint32_t NvHeaderSize;
  MutableByteView VolatileImage;
  NVRAM_SYNC_WORD* Sync;  // null when there is no copy to keep
};

constinit RuntimeCopy gCopy{};

EFI_STATUS TakeImage(NVRAM_STORE_DESCRIPTOR& store, ByteView image) {
  if (image.size() != store.ImageSize) return EFI_INVALID_PARAMETER;
  CopyBytes(store.Image(), image);
  NvramReloadStore(store);
  NvramRefreshAfterReplacement(store);
  return EFI_SUCCESS;
}

bool CopyStillFits() {
  const NVRAM_STORE_DESCRIPTOR& nvStore = *gNvramState.NvStore;
  return nvStore.ImageSize == gCopy.NvImage.size() && nvStore.HeaderSize == gCopy.NvHeaderSize &&
         gNvramState.VolatileStore->ImageSize == gCopy.VolatileImage.size();
}

void CopyBack(NVRAM_STORE_DESCRIPTOR& store, MutableByteView copy, uint8_t syncBit) {
  if (!std::exchange(store.Changed, false)) return;
  gCopy.Sync->CopiedBack |= syncBit;
  CopyBytes(copy, store.Image());
}

}  // namespace

EFI_STATUS NvramSmmAdoptStores(const NVRAM_MAILBOX& mailbox) {
  const NVRAM_STORE_DESCRIPTOR& nvStore = *mailbox.StoreState->NvStore;
  const NVRAM_STORE_DESCRIPTOR& volatileStore = *mailbox.StoreState->VolatileStore;
  if (mailbox.ImageNotProgrammed != 0) NvramProgramStore(*gNvramState.NvStore, nvStore, mailbox.EraseBackup != 0);
  gCopy = {.NvImage = nvStore.Image(),
           .NvHeaderSize = nvStore.HeaderSize,
           .VolatileImage = volatileStore.Image(),
           .Sync = mailbox.SyncWord};

  RETURN_IF_ERROR(TakeImage(*gNvramState.VolatileStore, gCopy.VolatileImage));
  const bool memoryOnly = (gNvramState.LocationFlags & NVRAM_LOCATION_MEMORY_ONLY) != 0;
  return memoryOnly ? TakeImage(*gNvramState.NvStore, gCopy.NvImage) : EFI_SUCCESS;
}

void NvramSmmSyncRuntimeCopy() {
  if (gCopy.Sync == nullptr) return;
  if (gCopy.Sync->OutOfStep != 0 || !CopyStillFits()) {
    std::exchange(gCopy.Sync, nullptr)->OutOfStep = 1;
    return;
  }
  CopyBack(*gNvramState.NvStore, gCopy.NvImage, NVRAM_SYNC_WORD::kNonVolatile);
  CopyBack(*gNvramState.VolatileStore, gCopy.VolatileImage, NVRAM_SYNC_WORD::kVolatile);
}

EFI_STATUS NvramSmmSetVariableAndSync(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                      const void* data) {
  const EFI_STATUS status = NvramSetVariable(name, guid, attributes, dataSize, data);
  NvramSmmSyncRuntimeCopy();  // also after a failure, which may have come half-way through a change of mode
  return status;
}
