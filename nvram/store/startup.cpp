#include "nvram/store/startup.h"

#include <algorithm>

#include "lib/hob.h"
#include "nvram/store/defaults.h"
#include "nvram/store/environment.h"
#include "nvram/store/flash_back_end.h"
#include "nvram/store/memory_back_end.h"
#include "nvram/store/name_index.h"
#include "nvram/store/rebuild.h"
#include "nvram/store/scratch.h"
#include "nvram/store/store_frame.h"

namespace {

// No larger than the smallest non-volatile store, so that scratch slots of that size serve both.
constexpr uint32_t kVolatileStoreSize = NVRAM_MIN_STORE_SIZE;
constexpr uint32_t kFlashlessNvStoreSize = 0x40000;

Result<NVRAM_STORE_DESCRIPTOR> CreateEmptyStore(size_t size, uint8_t flags) {
  NVRAM_STORE_DESCRIPTOR store{};
  store.ImageBase = NvramAllocatePages(size);
  if (store.ImageBase == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  SetMem(store.ImageBase, size, kBlankByte);
  store.ImageSize = size;
  store.Flags = flags;
  store.Ops = &gNvramMemoryOps;
  NvramInitStoreDescriptor(store);
  return store;
}

// The copy in use that a new image found at start replaces.
EFI_STATUS ReadReplacedCopy(const NVRAM_STORE_DESCRIPTOR& store, ScratchStore& old) {
  RETURN_IF_ERROR(NvramCreateMemStore(old, store));
  RETURN_IF_ERROR(NvramFlashReadOtherCopy(old.ImageBase, old.ImageSize));
  const std::optional<StoreFrame> frame = NvramParseFrame(old.Image());
  // A copy that was already replaced is older than the image, which inherited from it before.
  if (!frame || !frame->State.IsValid() || frame->State.Has(EFI_FILE_DELETED) || frame->VolumeLength != old.ImageSize) {
    return EFI_NOT_FOUND;
  }
  old.HeaderSize = frame->RecordOffset();
  NvramReloadStore(old);
  return EFI_SUCCESS;
}

EFI_STATUS LoadFromFlash(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_LOCATION_HOB& location) {
  if (location.MainArea == 0) return EFI_INVALID_PARAMETER;
  FLASH_ACCESS_PROTOCOL* flash = NvramLocateFlash();
  if (flash == nullptr) return EFI_NOT_FOUND;
  NvramInitFlashStore(flash, location.MainArea, location.BackupArea);

  const bool memoryOnly = (location.Flags & NVRAM_LOCATION_MEMORY_ONLY) != 0;
  const EFI_STATUS status = gNvramFlashStore.ReadAndSelect(&gNvramFlashStore, store.ImageBase, store.ImageSize,
                                                           memoryOnly, &store.HeaderSize);
  if (memoryOnly && status == EFI_VOLUME_CORRUPTED) {
    // Nothing in the flash can be used, and nothing may be written there: the store starts empty, in memory.
    SetMem(store.ImageBase, store.ImageSize, kBlankByte);
    store.HeaderSize = NvramWriteFrame(store.Image()).RecordOffset();
  } else {
    RETURN_IF_ERROR(status);
  }
  if (!memoryOnly) store.Ops = &gNvramFlashStore;
  NvramReloadStore(store);
  if (status != NVRAM_WARN_NEW_IMAGE) return EFI_SUCCESS;

  ScratchStore old;
  const EFI_STATUS read = ReadReplacedCopy(store, old);
  // A copy that cannot be read is no reason to go without the variables it holds: the new image waits for a start
  // that can read it.
  if (IsError(read) && read != EFI_NOT_FOUND) {
    NvramDeclineNewImage(store, nullptr);
    return EFI_SUCCESS;
  }
  const EFI_STATUS adopted = NvramAdoptNewImage(store, IsError(read) ? nullptr : &old);
  if (!IsError(adopted)) return EFI_SUCCESS;
  // There was nothing to inherit, so the new image is the only store there is.
  const EFI_STATUS taken = NvramFlashTakeIntoUse(store.ImageBase, store.ImageSize);
  NvramReloadStore(store);
  return IsError(taken) ? taken : EFI_SUCCESS;
}

EFI_STATUS NvramInitNvStore(const NVRAM_LOCATION_HOB* location, size_t size) {
  NVRAM_STORE_DESCRIPTOR store = TRY(CreateEmptyStore(size, NVRAM_STORE_NON_VOLATILE));
  if (location != nullptr) RETURN_IF_ERROR(LoadFromFlash(store, *location));

  // A reset that fails leaves the store as it was, which is still better than no variable services. A store may lack
  // its defaults because their record took damage: then only a reset that the platform asked for gives up values, and
  // even that one keeps those that have no default.
  const bool resetAsked = (gNvramState.LocationFlags & NVRAM_LOCATION_RESET_TO_DEFAULTS) != 0;
  if (!NvramOpenDefaultsOverlay(DefaultsImage::Standard, store)) {
    NvramResetToDefaults(store, DefaultsSource::FirmwareFile,
                         resetAsked ? NVRAM_KEEP_WITHOUT_DEFAULT | NVRAM_KEEP_PRESERVED : NVRAM_KEEP_ALL);
  } else if (resetAsked) {
    NvramResetToDefaults(store, DefaultsSource::Store, NVRAM_KEEP_PRESERVED);
  }
  gNvramState.LocationFlags &= ~NVRAM_LOCATION_RESET_TO_DEFAULTS;
  NvramBuildStoreList(store);
  return EFI_SUCCESS;
}

}  // namespace

NVRAM_LOCATION_HOB* NvramFindLocationHob() {
  return FindGuidHobAs<NVRAM_LOCATION_HOB>(gNvramLocationHobGuid).ValueOr(nullptr);
}

EFI_STATUS NvramInitStores(NVRAM_LOCATION_HOB* location) {
  NvramIndexDrop();
  gNvramState = {};
  gNvramState.LocationFlags = NVRAM_LOCATION_MEMORY_ONLY;
  size_t size = kFlashlessNvStoreSize;
  if (location != nullptr) {
    gNvramState.LocationFlags = location->Flags;
    location->Flags &= ~NVRAM_LOCATION_RESET_TO_DEFAULTS;
    size = std::max<size_t>(location->Size, NVRAM_MIN_STORE_SIZE);
  }

  RETURN_IF_ERROR(NvramResizeScratch(size));
  RETURN_IF_ERROR(NvramInitNvStore(location, size));
  gNvramState.VolatileStore = gNvramState.Append(TRY(CreateEmptyStore(kVolatileStoreSize, 0)));
  if (uint8_t* pool = NvramAllocatePages(kNvramIndexPoolSize)) NvramIndexStart(pool);
  return EFI_SUCCESS;
}
