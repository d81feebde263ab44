#include "nvram/store/flash_back_end.h"

#include <bit>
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
  return Succeeded(self.Flash->DeviceWriteEnable(), !NvramAtRuntime());
}

bool EraseFlash(const NVRAM_FLASH_STORE& self, uint64_t address, size_t size) {
  return Succeeded(self.Flash->Erase(address, size), true);
}

bool WriteFlash(const NVRAM_FLASH_STORE& self, uint64_t address, size_t size, const void* data) {
  return Succeeded(self.Flash->Write(address, size, data), !NvramAtRuntime());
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

// What one flash area holds. A copy whose frame took damage still has its records, which the file's name finds.
struct AreaCopy {
  uint64_t Area = 0;
  std::optional<StoreFrame> Frame;              // as the frame itself says
  std::optional<uint32_t> Salvage;              // where the store's file begins, when only records are left to trust
  CopyState SalvageState = CopyState::kAbsent;  // what that file's state byte says
};

// The state bytes that the driver, or an image builder, ever leaves behind.
bool IsStoredStateWritten(uint8_t stored) {
  if (stored == kBlankByte) return true;
  for (const uint8_t state :
       {CopyState::kHeaderOnly, CopyState::kComplete, CopyState::kInUse, CopyState::kReplaced, CopyState::kRetired}) {
    if (stored == CopyState(state).Stored()) return true;
  }
  return false;
}

Result<AreaCopy> ReadCopy(const NVRAM_FLASH_STORE& self, uint64_t area, size_t imageSize) {
  AreaCopy copy = {.Area = area};
  if (area == 0) return copy;
  uint8_t start[kMaxFrameSize + sizeof(NVAR_RECORD_HEADER)];
  const size_t size = imageSize < sizeof(start) ? imageSize : sizeof(start);
  if (const EFI_STATUS status = self.Flash->Read(area, size, start); IsError(status)) return Fail(status);
  const ByteView bytes(start, size);
  copy.Frame = NvramParseFrame(bytes);

  const std::optional<uint32_t> file = NvramFindStoreFile(bytes);
  if (!file) return copy;  // nothing better to go by than the frame
  // A length one bit away from the store's is damage, and so is one that reaches past the area; any other is a store of
  // another size.
  const uint64_t length = copy.Frame ? copy.Frame->VolumeLength : 0;
  const bool sound = copy.Frame && copy.Frame->FileOffset == *file &&
                     (length == imageSize || (length < imageSize && !std::has_single_bit(length ^ imageSize))) &&
                     IsStoredStateWritten(copy.Frame->State.Stored());
  const auto firstRecord = bytes.Load<NVAR_RECORD_HEADER>(*file + sizeof(EFI_FFS_FILE_HEADER));
  const bool holdsRecords = firstRecord && !IsBlank(BytesOf(*firstRecord));
  if (!sound && holdsRecords) {
    copy.Frame.reset();
    copy.Salvage = file;
    copy.SalvageState = CopyState::FromStored(start[*file + offsetof(EFI_FFS_FILE_HEADER, State)]);
  } else if (copy.Frame && !IsStoredStateWritten(copy.Frame->State.Stored())) {
    // A state that nobody writes is damage, with records or without: were it chosen while it holds none, the first
    // write would make it a copy to salvage, and the next start would choose the other copy.
    copy.Frame.reset();
  }
  return copy;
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

// Once the new copy is in use the old one is needed no more, and is retired for good: a replaced copy holds the values
// of before, and one lost bit would make the copy in use look replaced as well. Failing here changes nothing.
void RetireBackup(const NVRAM_FLASH_STORE& self, const StoreFrame& backupFrame) {
  const uint8_t stored = CopyState(CopyState::kRetired).Stored();
  WithWritesEnabled(self, [&] { return WriteFlash(self, self.BackupArea + backupFrame.StateOffset(), 1, &stored); });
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
  if (!NvramAtRuntime()) NvramReportProgress(kProgressStoreReplacement);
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
  RetireBackup(self, *frame);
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
  if (!MarkMainInUse(self, image, frame)) return EFI_DEVICE_ERROR;
  if (StateOf(other).IsValid()) RetireBackup(self, *other);
  return NVRAM_WARN_NEW_IMAGE;
}

EFI_STATUS CreateEmptyStore(NVRAM_FLASH_STORE& self, uint8_t* image, size_t imageSize) {
  if (IsError(BeginUpdate(&self, image, imageSize))) return EFI_DEVICE_ERROR;
  return IsError(EndUpdate(&self, false, image, imageSize, false)) ? EFI_DEVICE_ERROR : NVRAM_WARN_REPAIRED;
}

bool IsUsable(const AreaCopy& copy, size_t imageSize) {
  return copy.Frame && copy.Frame->State.IsValid() && copy.Frame->VolumeLength == imageSize;
}

StoreCopy ChooseArea(const AreaCopy& main, const AreaCopy& backup, size_t imageSize) {
  const CopyState mainState = IsUsable(main, imageSize) ? main.Frame->State : CopyState::kAbsent;
  const CopyState backupState = IsUsable(backup, imageSize) ? backup.Frame->State : CopyState::kAbsent;
  const StoreCopy choice = NvramChooseCopy(mainState, backupState);
  if (choice != StoreCopy::None) {
    // A replaced copy is the store as it was before the other took over, and that one still holds its records.
    const bool replaced = (choice == StoreCopy::Main ? mainState : backupState).Has(EFI_FILE_DELETED);
    const AreaCopy& other = choice == StoreCopy::Main ? backup : main;
    if (!replaced || !other.Salvage) return choice;
    return choice == StoreCopy::Main ? StoreCopy::Backup : StoreCopy::Main;
  }
  // Of two copies that both took damage, one whose state still says that it was replaced holds the values of before.
  const auto replaced = [](const AreaCopy& copy) { return copy.SalvageState.Has(EFI_FILE_DELETED); };
  if (main.Salvage && !(backup.Salvage && replaced(main) && !replaced(backup))) return StoreCopy::Main;
  return backup.Salvage ? StoreCopy::Backup : StoreCopy::None;
}

// Writes the image, whose frame is whole again, as a new copy, and retires the damaged one. Until the new copy is in
// use a power cut leaves the damaged one, which the next start salvages again.
bool RewriteCopy(NVRAM_FLASH_STORE& self, uint8_t* image, size_t imageSize, const StoreFrame& frame) {
  if (self.BackupArea == 0) {
    return WithWritesEnabled(self, [&] {
      return EraseFlash(self, self.MainArea, imageSize) && WriteFlash(self, self.MainArea, imageSize, image);
    });
  }
  uint8_t& state = image[frame.StateOffset()];
  state = CopyState(CopyState::kHeaderOnly).Stored();
  const bool written = WithWritesEnabled(self, [&] {
    return EraseFlash(self, self.BackupArea, imageSize) && WriteFlash(self, self.BackupArea, imageSize, image);
  });
  state = CopyState(CopyState::kInUse).Stored();
  if (!written) return false;
  SwapAreas(self, image);
  if (!MarkBackupReplaced(self, frame) || !MarkMainInUse(self, image, frame)) return false;
  RetireBackup(self, frame);
  return true;
}

EFI_STATUS Salvage(NVRAM_FLASH_STORE& self, uint8_t* image, size_t imageSize, uint32_t fileOffset, bool checkOnly) {
  const std::optional<StoreFrame> frame = NvramRepairFrame({image, imageSize}, fileOffset);
  if (!frame) return checkOnly ? EFI_VOLUME_CORRUPTED : CreateEmptyStore(self, image, imageSize);
  if (checkOnly) return EFI_SUCCESS;
  return RewriteCopy(self, image, imageSize, *frame) ? NVRAM_WARN_REPAIRED : EFI_DEVICE_ERROR;
}

EFI_STATUS ReadAndSelect(NVRAM_STORE_OPS* ops, uint8_t* image, size_t imageSize, bool checkOnly,
                         uint32_t* recordOffset) {
  NVRAM_FLASH_STORE& self = Self(ops);
  if (imageSize < (self.BackupArea != 0 ? 2 : 1) * kMinSizePerCopy) return EFI_OUT_OF_RESOURCES;

  AreaCopy chosen = TRY(ReadCopy(self, self.MainArea, imageSize));
  AreaCopy other = TRY(ReadCopy(self, self.BackupArea, imageSize));
  const StoreCopy choice = ChooseArea(chosen, other, imageSize);
  if (choice == StoreCopy::Backup) {
    std::swap(chosen, other);
    std::swap(self.MainArea, self.BackupArea);
  }
  Mirror(self, image);
  RETURN_IF_ERROR(ReadBack(self, image, imageSize));

  EFI_STATUS status = EFI_SUCCESS;
  if (choice == StoreCopy::None) {
    status = checkOnly ? EFI_VOLUME_CORRUPTED : CreateEmptyStore(self, image, imageSize);
  } else if (chosen.Salvage) {
    status = Salvage(self, image, imageSize, *chosen.Salvage, checkOnly);
  } else if (!checkOnly && chosen.Frame->State == CopyState::kComplete) {
    // Taken into use only once it has inherited what it must (NvramFlashTakeIntoUse).
    status = NVRAM_WARN_NEW_IMAGE;
  }
  const std::optional<StoreFrame> frame = NvramParseFrame({image, imageSize});
  *recordOffset = frame ? frame->RecordOffset() : 0;
  return status;
}

}  // namespace

EFI_STATUS NvramFlashReadOtherCopy(uint8_t* buffer, size_t size) {
  if (gNvramFlashStore.BackupArea == 0) return EFI_NOT_FOUND;
  return gNvramFlashStore.Flash->Read(gNvramFlashStore.BackupArea, size, buffer);
}

EFI_STATUS NvramFlashTakeIntoUse(uint8_t* image, size_t imageSize) {
  const std::optional<StoreFrame> frame = NvramParseFrame({image, imageSize});
  if (!frame) return EFI_VOLUME_CORRUPTED;
  const std::optional<StoreFrame> other =
      ReadFrame(gNvramFlashStore, gNvramFlashStore.BackupArea, imageSize).ValueOr(std::nullopt);
  return TakeIntoUse(gNvramFlashStore, image, *frame, other);
}

void NvramFlashReturnToReplacedCopy(uint8_t* image, size_t imageSize) {
  ReturnToOldCopy(gNvramFlashStore, image, imageSize);
}

bool NvramFlashOnlyNewImageWaits(const uint8_t* image) {
  const NVRAM_FLASH_STORE& self = gNvramFlashStore;
  const CopyState mirrored = StateOf(NvramParseFrame({image, kMaxFrameSize}));
  const CopyState main = StateOf(ReadFrame(self, self.MainArea, kMaxFrameSize).ValueOr(std::nullopt));
  const CopyState backup = StateOf(ReadFrame(self, self.BackupArea, kMaxFrameSize).ValueOr(std::nullopt));
  return mirrored == main && main.IsValid() && backup == CopyState::kComplete;
}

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
