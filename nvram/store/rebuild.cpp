#include "nvram/store/rebuild.h"

#include <algorithm>
#include <utility>

#include "lib/print.h"
#include "nvram/store/defaults.h"
#include "nvram/store/flash_back_end.h"
#include "nvram/store/keep_lists.h"
#include "nvram/store/record_writer.h"
#include "nvram/store/status_codes.h"
#include "nvram/store/store_frame.h"
#include "nvram/variable_guids.h"
#include "uefi/system_table.h"

namespace {

constexpr size_t kMaxPreservedBootOptions = 50;

EFI_STATUS CopyRecord(NvarRecord head, NVRAM_STORE_DESCRIPTOR& target) {
  const VariableName name = head.Name();
  const EFI_GUID guid = head.VendorGuid();
  if (NvramFindInStore(name, guid, target)) return EFI_ALREADY_STARTED;
  const VariableValue value = {
      .Attributes = NvarGetAttributes(head), .Prefix = {}, .Data = NvarGetData(head), .Auth = NvramReadAuthState(head)};
  return NvramWriteNewRecord(name, guid, value, target, head).Status();
}

// There was nothing to copy, or no need to.
EFI_STATUS IgnoreSkipped(EFI_STATUS status) {
  return status == EFI_NOT_FOUND || status == EFI_ALREADY_STARTED ? EFI_SUCCESS : status;
}

ByteView LiveRecords(const NVRAM_STORE_DESCRIPTOR& store) {
  return {store.FirstRecord, static_cast<size_t>(store.UsedEnd - store.FirstRecord)};
}

EFI_STATUS ProgramRecordsAndGuids(NVRAM_STORE_DESCRIPTOR& target, const NVRAM_STORE_DESCRIPTOR& source) {
  const ByteView records = LiveRecords(source);
  const size_t tableSize = source.GuidTableSize();
  const StoreAccess access(target, records.size() + tableSize);
  const bool programmed = access.Program(target.RecordArea(), records.size(), records.data()) &&
                          access.Program(target.ImageBase + target.ImageSize - tableSize, tableSize,
                                         source.ImageBase + source.ImageSize - tableSize);
  return programmed ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS ReplaceContents(NVRAM_STORE_DESCRIPTOR& target, const NVRAM_STORE_DESCRIPTOR& source, bool eraseBackup) {
  NVRAM_STORE_OPS* ops = target.Ops;
  const EFI_STATUS begun = ops->BeginUpdate(ops, target.ImageBase, target.ImageSize);
  RETURN_IF_ERROR(begun);
  NvramInitStoreDescriptor(target);

  // With no second copy to fall back on, going variable by variable at least leaves whole records behind.
  EFI_STATUS status =
      begun == NVRAM_WARN_NO_BACKUP ? NvramCopyStore(source, target) : ProgramRecordsAndGuids(target, source);
  if (!IsError(status)) status = ops->EndUpdate(ops, false, target.ImageBase, target.ImageSize, eraseBackup);
  if (IsError(status)) ops->EndUpdate(ops, true, target.ImageBase, target.ImageSize, false);
  return status;
}

}  // namespace

EFI_STATUS NvramCopyVariable(VariableName name, const EFI_GUID& guid, const NVRAM_STORE_DESCRIPTOR& source,
                             NVRAM_STORE_DESCRIPTOR& target) {
  const NvarRecord head = NvramFindInStore(name, guid, source);
  return head ? CopyRecord(head, target) : EFI_NOT_FOUND;
}

EFI_STATUS NvramCopyStore(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target, VariableFilter filter) {
  for (NvarRecord head = NvarFirstVariable(source); head; head = NvarNextVariable(head)) {
    if (filter.Accepts(head)) RETURN_IF_ERROR(IgnoreSkipped(CopyRecord(head, target)));
  }
  return EFI_SUCCESS;
}

EFI_STATUS PreserveBootOptions(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target) {
  const NvarRecord bootOrder = NvramFindInStore(u"BootOrder", gEfiGlobalVariableGuid, source);
  if (!bootOrder) return EFI_SUCCESS;
  const ByteView order = NvarGetData(bootOrder);
  if (order.size() > kMaxPreservedBootOptions * sizeof(uint16_t)) return EFI_SUCCESS;

  RETURN_IF_ERROR(IgnoreSkipped(CopyRecord(bootOrder, target)));
  for (size_t offset = 0; offset + sizeof(uint16_t) <= order.size(); offset += sizeof(uint16_t)) {
    char16_t name[sizeof("Boot0000")];
    Print(name, u"Boot%04X", *order.Load<uint16_t>(offset));
    RETURN_IF_ERROR(IgnoreSkipped(NvramCopyVariable(name, gEfiGlobalVariableGuid, source, target)));
  }
  return EFI_SUCCESS;
}

namespace {

// A new image may bring a monotonic counter of its own. The higher one is kept, so that no count comes again.
EFI_STATUS KeepHigherCounter(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target) {
  const auto value = [](NvarRecord head) { return ByteView(NvarGetData(head)).Load<uint32_t>().ValueOr(0); };
  const NvarRecord kept = NvramFindInStore(kMonotonicCounterName, gFirmwareVendorVariableGuid, source);
  const NvarRecord brought = NvramFindInStore(kMonotonicCounterName, gFirmwareVendorVariableGuid, target);
  if (!kept || !brought || value(brought) >= value(kept)) return EFI_SUCCESS;
  return NvramDeleteRecord(brought, target);
}

}  // namespace

EFI_STATUS NvramCarryOver(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target) {
  RETURN_IF_ERROR(KeepHigherCounter(source, target));
  RETURN_IF_ERROR(NvramCopyStore(source, target, &IsPreservedVariable));
  return PreserveBootOptions(source, target);
}

namespace {

// What an interrupted append left at the end of the store becomes a record without a signature, which every walk steps
// over: its size is programmed down to one that reaches the free space. Programming only clears bits, and a compaction
// that would clear the debris away is not to be had here, since the other area holds the variables still to come.
void StepOverDebris(NVRAM_STORE_DESCRIPTOR& store) {
  // A GUID entry that was cut short is no record's, and stays unused.
  while (store.GuidCount < NVAR_MAX_GUID_COUNT && store.FreeSize() > NVAR_RESERVED_SPACE + sizeof(EFI_GUID) &&
         !IsBlank({store.GuidEntry(store.GuidCount), sizeof(EFI_GUID)})) {
    ++store.GuidCount;
  }
  const ByteView header(store.UsedEnd, sizeof(NVAR_RECORD_HEADER));
  if (store.FreeSize() < NVAR_RESERVED_SPACE || IsBlank(header)) return;
  const uint8_t* tableBottom = store.ImageBase + store.ImageSize - store.GuidTableSize();
  const uint8_t* free = tableBottom;
  while (free > store.UsedEnd && free[-1] == kBlankByte) --free;
  const uint16_t stored = reinterpret_cast<const NVAR_RECORD_HEADER*>(store.UsedEnd)->Size;
  for (size_t size = std::max<size_t>(free - store.UsedEnd, NVAR_MIN_RECORD_SIZE);
       size <= NVAR_MAX_RECORD_SIZE && store.UsedEnd + size + NVAR_RESERVED_SPACE <= tableBottom; ++size) {
    if ((size & ~size_t{stored}) != 0) continue;
    const auto value = static_cast<uint16_t>(size);
    const StoreAccess access(store, sizeof(value));
    if (access.Program(store.UsedEnd + offsetof(NVAR_RECORD_HEADER, Size), sizeof(value), &value)) {
      NvramReloadStore(store);
    }
    return;
  }
}

}  // namespace

namespace {

// Tried on a copy first, so that an image that cannot take all of it is left as it was shipped.
EFI_STATUS Inherit(const NVRAM_STORE_DESCRIPTOR& old, NVRAM_STORE_DESCRIPTOR& store) {
  if (gNvramNewImageDeclined) return EFI_ABORTED;
  ScratchStore trial;
  RETURN_IF_ERROR(NvramCloneStore(trial, store));
  // Reloading forgets the cut-short GUID entries that the image's descriptor steps over; they are stepped over again.
  StepOverDebris(trial);
  RETURN_IF_ERROR(NvramCarryOver(old, trial));
  return NvramCarryOver(old, store);
}

}  // namespace

void NvramDeclineNewImage(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR* old) {
  if (!std::exchange(gNvramNewImageDeclined, true)) {
    NvramReportStatusCode(EFI_ERROR_MAJOR | EFI_ERROR_CODE, kErrorNewImageNotInherited);
  }
  NvramFlashReturnToReplacedCopy(store.ImageBase, store.ImageSize);
  // What the image held may be newer than the flash, after a write whose failure the flash did not report.
  if (old != nullptr) CopyMem(store.ImageBase, old->ImageBase, store.ImageSize);
  const std::optional<StoreFrame> frame = NvramParseFrame(store.Image());
  store.HeaderSize = frame ? frame->RecordOffset() : 0;
  NvramReloadStore(store);
}

EFI_STATUS NvramAdoptNewImage(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR* old) {
  NvramReloadStore(store);
  StepOverDebris(store);
  if (old != nullptr && IsError(Inherit(*old, store))) {
    NvramDeclineNewImage(store, old);
    return EFI_SUCCESS;
  }
  const EFI_STATUS taken = NvramFlashTakeIntoUse(store.ImageBase, store.ImageSize);
  NvramReloadStore(store);
  return taken;
}

EFI_STATUS NvramRebuildStore(const NVRAM_STORE_DESCRIPTOR& store, ScratchStore& rebuilt, VariableFilter filter) {
  RETURN_IF_ERROR(NvramCreateMemStore(rebuilt, store));
  return NvramCopyStore(store, rebuilt, filter);
}

EFI_STATUS NvramProgramStore(NVRAM_STORE_DESCRIPTOR& target, const NVRAM_STORE_DESCRIPTOR& source, bool eraseBackup) {
  if (target.Ops == nullptr) return EFI_UNSUPPORTED;
  if (target.HeaderSize + LiveRecords(source).size() + source.GuidTableSize() > target.ImageSize) {
    return EFI_OUT_OF_RESOURCES;
  }
  const EFI_STATUS status = ReplaceContents(target, source, eraseBackup);
  NvramReloadStore(target);
  NvramRefreshAfterReplacement(target);
  return status;
}

EFI_STATUS NvramRecoverStore(NVRAM_STORE_DESCRIPTOR& store) {
  NVRAM_STORE_OPS* ops = store.Ops;
  if (ops == nullptr) return EFI_UNSUPPORTED;
  const EFI_STATUS health = ops->CheckHeader(ops, store.ImageBase);
  if (!IsError(health)) return EFI_SUCCESS;
  if (gNvramNewImageDeclined && health == EFI_MEDIA_CHANGED && NvramFlashOnlyNewImageWaits(store.ImageBase)) {
    return EFI_SUCCESS;
  }

  ScratchStore oldView;
  RETURN_IF_ERROR(NvramCloneStore(oldView, store));
  uint32_t recordOffset = 0;
  EFI_STATUS status = ops->ReadAndSelect(ops, store.ImageBase, store.ImageSize, false, &recordOffset);
  if (IsError(status)) {
    // The old view may be all that is left of the variables. Reads go on from it, and the next write tries again.
    CopyMem(store.ImageBase, oldView.ImageBase, store.ImageSize);
    return status;
  }
  const bool newImage = status == NVRAM_WARN_NEW_IMAGE;
  store.HeaderSize = recordOffset;
  NvramReloadStore(store);

  if (newImage) {
    status = NvramAdoptNewImage(store, &oldView);
  } else if (!NvarFirstVariable(store)) {
    // Nothing was left to merge with: the old view goes back as a whole, so that a power cut leaves all of it or none.
    status = NvramProgramStore(store, oldView);
  } else {
    status = NvramCopyStore(oldView, store);
  }
  if (IsError(status)) status = NvramProgramStore(store, oldView);
  NvramRefreshAfterReplacement(store);
  RETURN_IF_ERROR(status);
  return newImage ? NVRAM_WARN_NEW_IMAGE : NVRAM_WARN_REPAIRED;
}
