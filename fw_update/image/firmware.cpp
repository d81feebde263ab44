#include "fw_update/image/firmware.h"

#include <algorithm>

#include "fw_update/image/volumes.h"

namespace {

// Keeps what was found before when the volume has no such file.
Result<bool> Find(const ImageBytes& bytes, Extent volume, const EFI_GUID& name, Extent& file) {
  const Extent found = TRY(FvFindFileByGuid(bytes, volume, name));
  if (found) file = found;
  return static_cast<bool>(found);
}

}  // namespace

Result<Firmware> Firmware::Scan(ImageBytes bytes) { return ScanVolumes(bytes, {}, ShortVolume::Refused); }

Result<Firmware> Firmware::ScanRunning(std::span<const Extent> skipped) {
  return ScanVolumes(ImageBytes(), skipped, ShortVolume::NoVolume);
}

Result<Firmware> Firmware::ScanVolumes(ImageBytes bytes, std::span<const Extent> skipped, ShortVolume shortVolume) {
  Firmware firmware = {.Bytes = bytes};
  Extent infoFile;
  for (uint32_t position = 0; position < FW_IMAGE_SIZE; position += FW_BLOCK_SIZE) {
    if (std::ranges::any_of(skipped, [&](Extent range) { return range.Contains(position); })) continue;
    const std::optional<Extent> volume = TRY(FvVolumeAt(bytes, position, shortVolume));
    if (!volume) continue;
    TRY(Find(bytes, *volume, gFwIdFileGuid, firmware.IdFile));
    TRY(Find(bytes, *volume, gFwDmiFileGuid, firmware.DmiFile));
    if (TRY(Find(bytes, *volume, gFwRomInfoFileGuid, infoFile))) firmware.InfoVolume = *volume;
  }
  RETURN_IF_ERROR(firmware.IdBlock().Status());

  const Extent record = TRY(infoFile.From(FW_FILE_DATA_OFFSET));
  const FW_ROM_INFO& info = firmware.Info = TRY(bytes.Load<FW_ROM_INFO>(record));
  firmware.RegionTable = TRY(record.Slice(info.RegionTableOffset, info.RegionCount * sizeof(FW_ROM_REGION)));
  firmware.PreserveList = TRY(record.Slice(info.PreserveListOffset, info.PreserveCount * sizeof(FW_PRESERVE_ENTRY)));
  return firmware;
}

Result<FW_ROM_REGION> Firmware::Region(size_t index) const {
  return Bytes.Load<FW_ROM_REGION>(RegionTable, index * sizeof(FW_ROM_REGION));
}

Result<FW_PRESERVE_ENTRY> Firmware::PreserveEntry(size_t index) const {
  return Bytes.Load<FW_PRESERVE_ENTRY>(PreserveList, index * sizeof(FW_PRESERVE_ENTRY));
}

Result<FW_ID_BLOCK> Firmware::IdBlock() const { return Bytes.Load<FW_ID_BLOCK>(IdFile, FW_ID_BLOCK_OFFSET); }

Result<Extent> Firmware::IdentityArea() const {
  return IdFile.Slice(FW_ID_BLOCK_OFFSET + sizeof(FW_ID_BLOCK), TRY(IdBlock()).IdentityLength);
}

Result<Extent> Firmware::LastRegion(FW_REGION_TYPE type) const {
  for (size_t i = Info.RegionCount; i-- > 0;) {
    if (const FW_ROM_REGION region = TRY(Region(i)); region.Type == type) return ExtentOf(region);
  }
  return Extent{};
}

Result<Extent> ExtentOf(const FW_ROM_REGION& region) {
  if (region.Address >= FW_IMAGE_SIZE && region.Address < FW_IMAGE_WINDOW) return Fail(EFI_UNSUPPORTED);
  return kWholeImage.Slice(region.Address % FW_IMAGE_SIZE, uint64_t{region.Size} * region.Count);
}
