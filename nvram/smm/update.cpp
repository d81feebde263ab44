#include "nvram/smm/update.h"

#include "lib/module.h"
#include "nvram/services/write.h"
#include "nvram/smm/runtime_copy.h"
#include "nvram/store/defaults.h"
#include "nvram/store/environment.h"
#include "nvram/store/flash_back_end.h"
#include "nvram/store/memory_back_end.h"
#include "nvram/store/rebuild.h"
#include "nvram/store/scratch.h"
#include "nvram/store/store_frame.h"
#include "uefi/dxe_services.h"

namespace {

constexpr uint64_t kFlashBase = 0xF8000000;
constexpr uint64_t kFlashOffsetLimit = 64 * MiB;

struct FlashWindow {
  uint64_t Base;
  uint64_t Length;  // 0 when unknown

  bool Holds(uint64_t address, uint64_t size) const {
    return address >= Base && address - Base <= Length && size <= Length - (address - Base);
  }
};

constinit FlashWindow gWindow{};

struct Areas {
  uint64_t Main;
  uint64_t Backup;
  size_t Size;

  bool LieIn(const FlashWindow& window) const { return window.Holds(Main, Size) && window.Holds(Backup, Size); }
  bool Overlap() const { return Main < Backup + Size && Backup < Main + Size; }
};

uint64_t FlashAddress(uint64_t addressOrOffset) {
  return addressOrOffset < kFlashOffsetLimit ? kFlashBase + addressOrOffset : addressOrOffset;
}

std::optional<StoreFrame> FrameOfWholeImage(ByteView image) {
  const std::optional<StoreFrame> frame = NvramParseFrame(image);
  return frame && frame->VolumeLength == image.size() && frame->RecordOffset() <= image.size() ? frame : std::nullopt;
}

bool IsStoreFileImage(ByteView image) {
  const std::optional<StoreFrame> frame = FrameOfWholeImage(image);
  // A copy that was replaced holds values that have been overwritten since.
  if (!frame || frame->State.Has(EFI_FILE_DELETED)) return false;
  const auto file = *image.Load<EFI_FFS_FILE_HEADER>(frame->FileOffset);
  return file.Type == EFI_FV_FILETYPE_RAW && file.Name == gNvramStoreFileGuid &&
         LoadUnaligned<Uint24>(&file.Size).Value() == image.size() - frame->FileOffset;
}

EFI_STATUS NvramUpdateLoadImage(const NVRAM_UPDATE_PROTOCOL*, void* image, size_t imageSize, bool programNow) {
  NVRAM_STORE_DESCRIPTOR& live = *gNvramState.NvStore;
  if (image == nullptr || imageSize == 0) return EFI_INVALID_PARAMETER;
  if (programNow && imageSize != live.ImageSize) return EFI_BAD_BUFFER_SIZE;
  const std::optional<StoreFrame> frame = FrameOfWholeImage(ByteView::At(image, imageSize));
  if (!frame) return EFI_VOLUME_CORRUPTED;

  NVRAM_STORE_DESCRIPTOR incoming = {.ImageBase = static_cast<uint8_t*>(image),
                                     .ImageSize = imageSize,
                                     .Flags = live.Flags,
                                     .HeaderSize = frame->RecordOffset(),
                                     .Ops = &gNvramMemoryOps};
  NvramReloadStore(incoming);
  RETURN_IF_ERROR(NvramCarryOver(live, incoming));
  if (!programNow) return EFI_SUCCESS;
  const EFI_STATUS status = NvramProgramStore(live, incoming);
  NvramSmmSyncRuntimeCopy();
  return status;
}

EFI_STATUS CheckNewAreas(const Areas& areas) {
  const ScratchSlot slot(areas.Size);
  if (!slot) return EFI_OUT_OF_RESOURCES;
  const ByteView content(slot.Bytes(), areas.Size);
  const auto read = [&](uint64_t area) {
    return !IsError(gNvramFlashStore.Flash->Read(area, areas.Size, slot.Bytes()));
  };
  const bool ready = read(areas.Backup) && IsBlank(content) && read(areas.Main) && IsStoreFileImage(content);
  return ready ? EFI_SUCCESS : EFI_SECURITY_VIOLATION;
}

// The new place has no copy in use for the image to inherit from again after a power cut, so the image and what it
// inherits are programmed into the blank backup area as one copy, which comes into use whole or not at all.
EFI_STATUS AdoptAsAWhole(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR& old) {
  ScratchStore merged;
  RETURN_IF_ERROR(NvramCloneStore(merged, store));
  RETURN_IF_ERROR(NvramCarryOver(old, merged));
  return NvramProgramStore(store, merged);
}

// Loads the new areas into an image of their own, so that after a failure the store is just as it was.
EFI_STATUS MoveStore(const Areas& areas) {
  NVRAM_STORE_DESCRIPTOR& store = *gNvramState.NvStore;
  NVRAM_STORE_DESCRIPTOR moved = store;
  moved.ImageSize = areas.Size;
  moved.ImageBase = NvramAllocatePages(areas.Size);
  if (moved.ImageBase == nullptr) return EFI_UNSUPPORTED;

  const NVRAM_FLASH_STORE oldBackEnd = gNvramFlashStore;
  gNvramFlashStore.MainArea = areas.Main;
  gNvramFlashStore.BackupArea = areas.Backup;
  const EFI_STATUS loaded =
      gNvramFlashStore.ReadAndSelect(&gNvramFlashStore, moved.ImageBase, moved.ImageSize, false, &moved.HeaderSize);
  const auto stayWhereItWas = [&] {
    gNvramFlashStore = oldBackEnd;
    NvramFreePages(moved.ImageBase, moved.ImageSize);
  };
  if (IsError(loaded)) {
    stayWhereItWas();
    return loaded;
  }

  const NVRAM_STORE_DESCRIPTOR old = std::exchange(store, moved);
  NvramReloadStore(store);
  EFI_STATUS carried = EFI_SUCCESS;
  if (loaded != NVRAM_WARN_NEW_IMAGE) {
    carried = NvramCarryOver(old, store);
  } else if (const EFI_STATUS adopted = AdoptAsAWhole(store, old); IsError(adopted)) {
    // The new image is not in use yet, so the old store is still the current one.
    store = old;
    stayWhereItWas();
    NvramRefreshAfterReplacement(store);
    return adopted;
  }
  NvramRefreshAfterReplacement(store);
  NvramFreePages(old.ImageBase, old.ImageSize);
  NvramSmmSyncRuntimeCopy();
  return carried;
}

EFI_STATUS NvramUpdateRelocateStore(const NVRAM_UPDATE_PROTOCOL*, uint64_t mainArea, uint64_t backupArea, size_t size) {
  if (gNvramState.NvStore->Ops != &gNvramFlashStore) return EFI_UNSUPPORTED;
  if (size == 0) return EFI_INVALID_PARAMETER;
  const Areas areas = {.Main = FlashAddress(mainArea), .Backup = FlashAddress(backupArea), .Size = size};
  if (!areas.LieIn(gWindow) || areas.Overlap()) return EFI_SECURITY_VIOLATION;

  if (size > NvramScratchSlotSize() && IsError(NvramResizeScratch(size))) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(CheckNewAreas(areas));
  return MoveStore(areas);
}

EFI_STATUS NvramUpdateLock(const NVRAM_UPDATE_PROTOCOL*) {
  return std::exchange(gNvramUpdateBusy, true) ? EFI_ALREADY_STARTED : EFI_SUCCESS;
}

EFI_STATUS NvramUpdateUnlock(const NVRAM_UPDATE_PROTOCOL*) {
  return std::exchange(gNvramUpdateBusy, false) ? EFI_SUCCESS : EFI_NOT_STARTED;
}

}  // namespace

constinit const NVRAM_UPDATE_PROTOCOL gNvramUpdateProtocol = {.LoadImage = NvramUpdateLoadImage,
                                                              .RelocateStore = NvramUpdateRelocateStore,
                                                              .Lock = NvramUpdateLock,
                                                              .Unlock = NvramUpdateUnlock};

void NvramFindFlashWindow(const NVRAM_LOCATION_HOB& location) {
  const auto* services = static_cast<const EFI_DXE_SERVICES*>(FindConfigurationTable(gEfiDxeServicesTableGuid));
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR space;
  if (services == nullptr || IsError(services->GetMemorySpaceDescriptor(location.MainArea, &space))) return;

  const FlashWindow window = {.Base = space.BaseAddress, .Length = space.Length};
  const Areas areas = {
      .Main = location.MainArea, .Backup = location.BackupArea, .Size = gNvramState.NvStore->ImageSize};
  if (areas.LieIn(window)) gWindow = window;
}
