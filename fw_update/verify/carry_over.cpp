#include "fw_update/verify/carry_over.h"

#include <string_view>

#include "fw_update/image/volumes.h"

namespace {

constexpr uint32_t kDmiDataSize = 2048;

EFI_STATUS Carry(const ImagePair& images, Extent from, Extent to, uint32_t size) {
  images.Running.Bytes.Read(TRY(from.Slice(0, size)), images.New.Bytes.InPlace(TRY(to.Slice(0, size))).data());
  return EFI_SUCCESS;
}

EFI_STATUS CarryFileData(const ImagePair& images, Extent oldFile, Extent newFile, uint32_t size) {
  if (!oldFile || !newFile) return EFI_SUCCESS;
  RETURN_IF_ERROR(Carry(images, TRY(oldFile.From(FW_FILE_DATA_OFFSET)), TRY(newFile.From(FW_FILE_DATA_OFFSET)), size));
  FvRepairDataChecksum(images.New.Bytes, newFile);
  return EFI_SUCCESS;
}

bool ShouldPreserve(const FW_PRESERVE_ENTRY& from, const FW_PRESERVE_ENTRY& to) {
  const bool isDmi = from.Tag == FW_PRESERVE_TAG_DMI && to.Tag == FW_PRESERVE_TAG_DMI;
  return from.File == to.File && (gUpdate.KeepDmi || !isDmi) && from.Kind == to.Kind && to.Size >= from.Size;
}

Result<Extent> FileOf(const Firmware& firmware, const FW_PRESERVE_ENTRY& entry) {
  return FvFindFileByGuid(firmware.Bytes, firmware.InfoVolume, entry.File);
}

bool IsDefault(const FW_OEM_IDENTITY& identity) {
  const std::string_view oem(identity.OemId, sizeof identity.OemId);
  const std::string_view table(identity.TableId, sizeof identity.TableId);
  return (oem == "PELMOR" || oem.starts_with("AMD")) && table.starts_with("O X U");
}

// A region of its own, where the image has one.
Result<Extent> IdentityOf(const Firmware& firmware) {
  const Extent region = TRY(firmware.LastRegion(FW_REGION_TYPE::Identity));
  return region ? Result(region) : firmware.IdentityArea();
}

}  // namespace

EFI_STATUS FwUpdatePreserveFiles(const ImagePair& images) {
  for (size_t i = 0; i < images.Running.Info.PreserveCount; ++i) {
    const FW_PRESERVE_ENTRY from = TRY(images.Running.PreserveEntry(i));
    for (size_t j = 0; j < images.New.Info.PreserveCount; ++j) {
      const FW_PRESERVE_ENTRY to = TRY(images.New.PreserveEntry(j));
      if (!ShouldPreserve(from, to)) continue;
      RETURN_IF_ERROR(CarryFileData(images, TRY(FileOf(images.Running, from)), TRY(FileOf(images.New, to)), from.Size));
    }
  }
  return gUpdate.KeepDmi ? CarryFileData(images, images.Running.DmiFile, images.New.DmiFile, kDmiDataSize)
                         : EFI_SUCCESS;
}

EFI_STATUS FwUpdateCheckOemId(const ImagePair& images) {
  const FW_OEM_IDENTITY board = TRY(images.Running.IdBlock()).Oem;
  if (IsDefault(board)) return EFI_SUCCESS;
  FW_OEM_IDENTITY& offered = TRY(images.New.Bytes.InPlace(images.New.IdFile).As<FW_ID_BLOCK>(FW_ID_BLOCK_OFFSET))->Oem;
  if (IsDefault(offered)) {
    offered = board;
    FvRepairDataChecksum(images.New.Bytes, images.New.IdFile);
  }
  return SameBytes(BytesOf(offered), BytesOf(board)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS FwUpdateCopyRegionType7(const ImagePair& images) {
  const uint32_t length = TRY(images.New.IdBlock()).IdentityLength;
  if (length == 0) return EFI_SUCCESS;
  const Extent from = TRY(IdentityOf(images.Running));
  const Extent to = TRY(IdentityOf(images.New));
  // A longer area than the board's keeps its own tail.
  RETURN_IF_ERROR(to.Slice(0, length).Status());
  RETURN_IF_ERROR(Carry(images, from, to, length < from.Size ? length : from.Size));
  FvRepairDataChecksum(images.New.Bytes, images.New.IdFile);
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateCopyRegionType10(const ImagePair& images) {
  const Extent from = TRY(images.Running.LastRegion(FW_REGION_TYPE::CarriedOver));
  const Extent to = TRY(images.New.LastRegion(FW_REGION_TYPE::CarriedOver));
  return from && from.Size == to.Size ? Carry(images, from, to, from.Size) : EFI_SUCCESS;
}
