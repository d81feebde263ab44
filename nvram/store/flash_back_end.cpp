#include "nvram/store/flash_back_end.h"

#include <utility>

#include "lib/module.h"
#include "nvram/store/status_codes.h"
#include "nvram/store/store_frame.h"

constinit NVRAM_FLASH_STORE gNvramFlashStore{};

namespace {

constexpr size_t kMinSizePerCopy = 256;

NVRAM_FLASH_STORE& Self(NVRAM_STORE_OPS* ops) { return *static_cast<NVRAM_FLASH_STORE*>(ops); }

void Mirror(NVRAM_FLASH_STORE& self, const uint8_t* image) {
  self.MirrorOffset = static_cast<int64_t>(self.MainArea - AddressOf(image));
}

uint64_t FlashAddress(const NVRAM_FLASH_STORE& self, const uint8_t* address) {
  return AddressOf(address) + static_cast<uint64_t>(self.MirrorOffset);
}

void SwapAreas(NVRAM_FLASH_STORE& self, const uint8_t* image) {
  std::swap(self.MainArea, self.BackupArea);
  Mirror(self, image);
}

bool Succeeded(EFI_STATUS status, bool reportFailure) {
  if (!IsError(status)) return true;
  if (reportFailure) NvramReportStatusCode(EFI_ERROR_MAJOR | EFI_ERROR_CODE, kErrorFlashFailure);
  return false;
}

bool EnableWrites(const NVRAM_FLASH_STORE& self) {
  return Succeeded(self.Flash->DeviceWriteEnable(), !gNvramAtRuntime);
}

bool EraseFlash(const NVRAM_FLASH_STORE& self, uint64_t address, size_t size) {
  return Succeeded(self.Flash->Erase(address, size), true);
}

bool WriteFlash(const NVRAM_FLASH_STORE& self, uint64_t address, size_t size, const void* data) {
  return Succeeded(self.Flash->Write(address, size, data), !gNvramAtRuntime);
}

// Brings a range of the image in line with the flash.
EFI_STATUS ReadBack(const NVRAM_FLASH_STORE& self, uint8_t* address, size_t size) {
  return self.Flash->Read(FlashAddress(self, address), size, address);
}

template <typename Steps>
bool WithWritesEnabled(const NVRAM_FLASH_STORE& self, Steps steps) {
  const bool succeeded = EnableWrites(self) && steps();
  self.Flash->DeviceWriteDisable();
  return succeeded;
}

bool BeginAccess(NVRAM_STORE_OPS* ops, uint8_t*, size_t, size_t) { return EnableWrites(Self(ops)); }

bool EndAccess(NVRAM_STORE_OPS* ops, uint8_t*, size_t) { return !IsError(Self(ops).Flash->DeviceWriteDisable()); }

bool Erase(NVRAM_STORE_OPS* ops, uint8_t* address, size_t size) {
  const NVRAM_FLASH_STORE& self = Self(ops);
  if (IsBlank({address, size})) return true;
  const bool erased = EraseFlash(self, FlashAddress(self, address), size);
  if (self.MirrorOffset == 0) return erased;  // the image is the flash itself
  if (erased) {
    SetMem(address, size, kBlankByte);
  } else {
    ReadBack(self, address, size);
  }
  return erased;
}

bool Program(NVRAM_STORE_OPS* ops, uint8_t* address, size_t size, const void* source) {
  const NVRAM_FLASH_STORE& self = Self(ops);
  if (size == 0) return true;
  if (!WriteFlash(self, FlashAddress(self, address), size, source)) {
    ReadBack(self, address, size);
    return false;
  }
  CopyMem(address, source, size);
  return true;
}

// The frame of the copy in `area`; empty when the area is missing or holds none.
Result<std::optional<StoreFrame>> ReadFrame(const NVRAM_FLASH_STORE& self, uint64_t area, size_t areaSize) {
  if (area == 0) return std::optional<StoreFrame>();
  uint8_t start[kMaxFrameSize];
  const size_t size = areaSize < sizeof(start) ? areaSize : sizeof(start);
  if (const EFI_STATUS status = self.Flash->Read(area, size, start); IsError(status)) return Fail(status);
  return NvramParseFrame({start, size});
}

CopyState StateOf(const std::optional<StoreFrame>& frame) { return frame ? frame->State : CopyState::kAbsent; }

// Leaves the main area with the image's frame and no records.
bool FormatMainArea(const NVRAM_FLASH_STORE& self, const uint8_t* image, size_t imageSize, const StoreFrame& frame) {
  return WithWritesEnabled(self, [&] {
    return EraseFlash(self, self.MainArea, imageSize) && WriteFlash(self, self.MainArea, frame.RecordOffset(), image);
  });
}

bool MarkBackupReplaced(const NVRAM_FLASH_STORE& self, const StoreFrame& backupFrame) {
  const uint8_t stored = CopyState(CopyState::kReplaced).Stored();
  return WithWritesEnabled(self,
                           [&] { return WriteFlash(self, self.BackupArea + backupFrame.StateOffset(), 1, &stored); });
}

bool MarkMainInUse(NVRAM_FLASH_STORE& self, uint8_t* image, const StoreFrame& frame) {
  const uint8_t stored = CopyState(CopyState::kInUse).Stored();
  return WithWritesEnabled(self, [&] { return Program(&self, image + frame.StateOffset(), 1, &stored); });
}

void ReturnToOldCopy(NVRAM_FLASH_STORE& self, uint8_t* image, size_t imageSize) {
  if (self.BackupArea != 0) SwapAreas(self, image);
  ReadBack(self, image, imageSize);
}

EFI_STATUS BeginUpdate(NVRAM_STORE_OPS* ops, uint8_t* image, size_t imageSize) {
  NVRAM_FLASH_STORE& self = Self(ops);
  if (!gNvramAtRuntime) NvramReportProgress(kProgressStoreReplacement);
  if (imageSize < kMinSizePerCopy) return EFI_UNSUPPORTED;

  const std::optional<StoreFrame> found = NvramParseFrame({image, imageSize});
  const bool framed = found && found->VolumeLength == imageSize;
  const StoreFrame frame = framed ? *found : NvramWriteFrame({image, imageSize});

  if (self.BackupArea != 0) {
    // Whatever happens to the new copy, there has to be an old one to fall back on.
    if (!framed && !FormatMainArea(self, image, imageSize, frame)) {
      ReadBack(self, image, imageSize);
      return EFI_DEVICE_ERROR;
    }
    SwapAreas(self, image);
  }
  // Without a backup area nothing comes later to complete the copy, so it is in use from the start.
  image[frame.StateOffset()] = CopyState(self.BackupArea != 0 ? CopyState::kHeaderOnly : CopyState::kInUse).Stored();
  if (!FormatMainArea(self, image, imageSize, frame)) {
    ReturnToOldCopy(self, image, imageSize);
    return EFI_DEVICE_ERROR;
  }
  SetMem(image + frame.RecordOffset(), imageSize - frame.RecordOffset(), kBlankByte);
  return self.BackupArea != 0 ? EFI_SUCCESS : NVRAM_WARN_NO_BACKUP;
}

EFI_STATUS EndUpdate(NVRAM_STORE_OPS* ops, bool failed, uint8_t* image, size_t imageSize, bool eraseBackup) {
  NVRAM_FLASH_STORE& self = Self(ops);
  if (self.BackupArea == 0) return EFI_SUCCESS;
  if (failed) {
    ReturnToOldCopy(self, image, imageSize);
    return EFI_SUCCESS;
  }
  // A replaced copy stays valid, so a power cut between these two steps comes back with the old one.
  const std::optional<StoreFrame> frame = NvramParseFrame({image, imageSize});
  if (!frame || !MarkBackupReplaced(self, *frame) || !MarkMainInUse(self, image, *frame)) return EFI_DEVICE_ERROR;
  if (eraseBackup) WithWritesEnabled(self, [&] { return EraseFlash(self, self.BackupArea, imageSize); });
  return EFI_SUCCESS;
}

EFI_STATUS ConvertPointers(NVRAM_STORE_OPS* ops, uint8_t* virtualImage) {
  NVRAM_FLASH_STORE& self = Self(ops);
  [](auto&... addresses) { (ConvertAddress(addresses), ...); }(
      self.MainArea, self.BackupArea, self.Flash, self.BeginAccess, self.EndAccess, self.Erase, self.Program,
      self.BeginUpdate, self.EndUpdate, self.ConvertPointers, self.CheckHeader, self.ReadAndSelect);
  Mirror(self, virtualImage);
  return EFI_SUCCESS;
}

EFI_STATUS CheckHeader(NVRAM_STORE_OPS* ops, uint8_t* image) {
  const NVRAM_FLASH_STORE& self = Self(ops);
  const CopyState mirrored = StateOf(NvramParseFrame({image, kMaxFrameSize}));
  if (!mirrored.Has(EFI_FILE_DATA_VALID)) return EFI_INVALID_PARAMETER;

  const CopyState main = StateOf(ReadFrame(self, self.MainArea, kMaxFrameSize).ValueOr(std::nullopt));
  const CopyState backup = StateOf(ReadFrame(self, self.BackupArea, kMaxFrameSize).ValueOr(std::nullopt));
  if (mirrored == main && NvramChooseCopy(main, backup) == StoreCopy::Main) return EFI_SUCCESS;
  // Only an image builder leaves a copy complete but not in use.
  return main == CopyState::kComplete || backup == CopyState::kComplete ? EFI_MEDIA_CHANGED : EFI_VOLUME_CORRUPTED;
}

EFI_STATUS TakeIntoUse(NVRAM_FLASH_STORE& self, uint8_t* image, const StoreFrame& frame,
                       const std::optional<StoreFrame>& other) {
  // With two copies in use the next start would go by position, and might pick the outdated one.
  const bool rival = StateOf(other).IsValid() && !StateOf(other).Has(EFI_FILE_DELETED);
  if (rival && !MarkBackupReplaced(self, *other)) return EFI_DEVICE_ERROR;
  return MarkMainInUse(self, image, frame) ? NVRAM_WARN_NEW_IMAGE : EFI_DEVICE_ERROR;
}

EFI_STATUS CreateEmptyStore(NVRAM_FLASH_STORE& self, uint8_t* image, size_t imageSize) {
  if (IsError(BeginUpdate(&self, image, imageSize))) return EFI_DEVICE_ERROR;
  return IsError(EndUpdate(&self, false, image, imageSize, false)) ? EFI_DEVICE_ERROR : NVRAM_WARN_REPAIRED;
}

EFI_STATUS ReadAndSelect(NVRAM_STORE_OPS* ops, uint8_t* image, size_t imageSize, bool checkOnly,
                         uint32_t* recordOffset) {
  NVRAM_FLASH_STORE& self = Self(ops);
  if (imageSize < (self.BackupArea != 0 ? 2 : 1) * kMinSizePerCopy) return EFI_OUT_OF_RESOURCES;

  std::optional<StoreFrame> chosen = TRY(ReadFrame(self, self.MainArea, imageSize));
  std::optional<StoreFrame> other = TRY(ReadFrame(self, self.BackupArea, imageSize));
  if (NvramChooseCopy(StateOf(chosen), StateOf(other)) == StoreCopy::Backup) {
    std::swap(chosen, other);
    std::swap(self.MainArea, self.BackupArea);
  }
  Mirror(self, image);
  RETURN_IF_ERROR(ReadBack(self, image, imageSize));

  EFI_STATUS status = EFI_SUCCESS;
  if (!chosen || !chosen->State.IsValid() || chosen->VolumeLength != imageSize) {
    status = checkOnly ? EFI_VOLUME_CORRUPTED : CreateEmptyStore(self, image, imageSize);
  } else if (!checkOnly && chosen->State == CopyState::kComplete) {
    status = TakeIntoUse(self, image, *chosen, other);
  }
  const std::optional<StoreFrame> frame = NvramParseFrame({image, imageSize});
  *recordOffset = frame ? frame->RecordOffset() : 0;
  return status;
}

}  // namespace

void NvramInitFlashStore(FLASH_ACCESS_PROTOCOL* flash, uint64_t mainArea, uint64_t backupArea) {
  static_cast<NVRAM_STORE_OPS&>(gNvramFlashStore) = {
      .BeginAccess = BeginAccess,
      .EndAccess = EndAccess,
      .Erase = Erase,
      .Program = Program,
      .BeginUpdate = BeginUpdate,
      .EndUpdate = EndUpdate,
      .ConvertPointers = ConvertPointers,
      .CheckHeader = CheckHeader,
      .ReadAndSelect = ReadAndSelect,
  };
  gNvramFlashStore.MainArea = mainArea;
  gNvramFlashStore.BackupArea = backupArea;
  gNvramFlashStore.Flash = flash;
}
