#include "fw_update/verify/checks.h"

#include <algorithm>
#include <array>

#include "fw_update/image/volumes.h"
#include "lib/hob.h"
#include "record/nvram_location.h"

namespace {

// The bytes of a board id that the boards of one family share.
constexpr size_t kFamilyIdSize = 5;

EFI_STATUS Require(bool condition) { return condition ? EFI_SUCCESS : EFI_UNSUPPORTED; }

int VersionNumber(FW_TOOL_VERSION version) { return version.Major * 100 + version.Minor; }

// Where the variable store's two copies lie in the flash, as the firmware core tells the variable drivers; an area
// outside the flash window is left out.
std::array<Extent, 2> VariableStoreAreas() {
  const NVRAM_LOCATION_HOB* location = FindGuidHobAs<NVRAM_LOCATION_HOB>(gNvramLocationHobGuid).ValueOr(nullptr);
  if (location == nullptr) return {};
  const uint32_t size = std::max(location->Size, NVRAM_MIN_STORE_SIZE);
  const auto area = [&](uint64_t address) {
    return address < FW_IMAGE_WINDOW ? Extent{} : kWholeImage.Slice(address - FW_IMAGE_WINDOW, size).ValueOr(Extent{});
  };
  return {area(location->MainArea), area(location->BackupArea)};
}

}  // namespace

EFI_STATUS FwUpdateScanNewImage(const WorkUnit& unit) {
  gUpdate.NewImage.reset();
  RETURN_IF_ERROR(Require(unit.Context.ImageBuffer != nullptr && unit.Context.ImageSize == FW_IMAGE_SIZE));
  gUpdate.NewImage = TRY(Firmware::Scan(ImageBytes(unit.Context.ImageBuffer)));
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateScanCurrentFlash(const WorkUnit&) {
  gUpdate.Running.reset();
  gUpdate.Running = TRY(Firmware::ScanRunning(VariableStoreAreas()));
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateCheckBiosId(const ImagePair& images) {
  if (gUpdate.NoId == FW_ID_CHECK::None) return EFI_SUCCESS;
  const size_t size = gUpdate.NoId == FW_ID_CHECK::Family ? kFamilyIdSize : sizeof(FW_ROM_INFO::BoardId);
  return Require(CompareMem(images.New.Info.BoardId, images.Running.Info.BoardId, size) == 0);
}

EFI_STATUS FwUpdateCheckToolVersion(const ImagePair& images) {
  const auto& needed = images.New.Info.ToolVersions;
  const auto& present = images.Running.Info.ToolVersions;
  for (size_t i = 0; i < std::size(needed); ++i) {
    RETURN_IF_ERROR(Require(VersionNumber(present[i]) >= VersionNumber(needed[i])));
  }
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateCheckImageVersion(const ImagePair& images) {
  return Require(images.New.Info.ImageVersion >= images.Running.Info.ImageVersion);
}

namespace {

// Region i's words, through the board's mix for i, against the sum stored for it.
Result<bool> FwUpdateRegionChecksumValid(const Firmware& image, const FW_ROM_REGION& region, size_t index,
                                         uint32_t storedSum) {
  const Extent extent = TRY(ExtentOf(region));
  const Extent words = TRY(kWholeImage.Slice(extent.Offset, AlignUp(extent.Size, sizeof(uint32_t))));
  return FwMixRegionSum(SumOfWords(image.Bytes.InPlace(words)), index) == storedSum;
}

}  // namespace

// A region may cover the table itself, so the sums are formed with the stored ones at 0.
EFI_STATUS FwUpdateCheckRegionSums(const ImagePair& images) {
  const Firmware& image = images.New;
  if (image.Info.Protection != FW_PROTECTION::RegionSums) return EFI_SUCCESS;
  const auto regions = TRY(image.Bytes.InPlace(image.RegionTable).ArrayAt<FW_ROM_REGION>(0, image.Info.RegionCount));

  uint32_t storedSums[UINT8_MAX];
  for (size_t i = 0; i < regions.size(); ++i) {
    storedSums[i] = regions[i].StoredSum;
    regions[i].StoredSum = 0;
  }
  const ScopeExit restore([&] {
    for (size_t i = 0; i < regions.size(); ++i) regions[i].StoredSum = storedSums[i];
  });

  for (size_t i = 0; i < regions.size(); ++i) {
    RETURN_IF_ERROR(Require(TRY(FwUpdateRegionChecksumValid(image, regions[i], i, storedSums[i]))));
  }
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateAddByteSum(const ImagePair& images) {
  gUpdate.ByteSum = SumOfBytes(images.New.Bytes.InPlace(kWholeImage));
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateValidateImage(const ImagePair& images) {
  for (uint32_t position = 0; position < FW_IMAGE_SIZE;) {
    const std::optional<Extent> volume = TRY(FvVolumeAt(images.New.Bytes, position));
    if (volume) RETURN_IF_ERROR(Require(*volume && FvFilesChecksumValid(images.New.Bytes, *volume)));
    position += volume ? volume->Size : FW_BLOCK_SIZE;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateBuildBlockLists(const ImagePair&) {
  gUpdate.Unwritten = {};
  return EFI_SUCCESS;
}

// The running firmware keeps its variables in its unwritten region. An image that names another one, or none, would
// write over them, so it is refused rather than trusted, and rather than written around.
EFI_STATUS FwUpdateSkipLockedRegion(const ImagePair& images) {
  const Extent kept = TRY(images.Running.LastRegion(FW_REGION_TYPE::Unwritten));
  if (!kept || kept.Offset == 0) return EFI_SUCCESS;
  RETURN_IF_ERROR(Require(TRY(images.New.LastRegion(FW_REGION_TYPE::Unwritten)) == kept));
  gUpdate.Unwritten = kept;
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateApplyNoWritePolicy(const ImagePair& images) {
  if ((images.New.Info.Flags & FW_ROM_ALLOWS_DRY_RUN) == 0) gUpdate.NoWrite = 0;
  return EFI_SUCCESS;
}
