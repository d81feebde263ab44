#include "fw_update/tests/test_image.h"

#include <algorithm>

#include "fw_update/image/image_bytes.h"
#include "fw_update/image/volumes.h"
#include "lib/protocols.h"
#include "uefi/firmware_volume.h"

// The builder puts the region table behind a record of this size.
constexpr uint32_t kRomInfoRoom = 256;

std::vector<uint8_t> ShortVolumeHeader() {
  constexpr uint16_t kHeaderLength = 72;
  std::vector<uint8_t> header(kHeaderLength);
  const MutableByteView fields(header);
  fields.Store<uint64_t>(offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), kHeaderLength / 2);
  fields.Store<uint32_t>(offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature), EFI_FVH_SIGNATURE);
  fields.Store<uint16_t>(offsetof(EFI_FIRMWARE_VOLUME_HEADER, HeaderLength), kHeaderLength);
  uint16_t sum = 0;
  for (size_t at = 0; at < kHeaderLength; at += sizeof sum) sum += *fields.Load<uint16_t>(at);
  fields.Store<uint16_t>(offsetof(EFI_FIRMWARE_VOLUME_HEADER, Checksum), -sum);
  return header;
}

FW_ROM_INFO& ImageEditor::Info() const { return At<FW_ROM_INFO>(layout_.RegionTable.Offset - kRomInfoRoom); }

std::span<FW_ROM_REGION> ImageEditor::Regions() const {
  return *Bytes.ArrayAt<FW_ROM_REGION>(layout_.RegionTable.Offset, layout_.Info.RegionCount);
}

FW_ROM_REGION& ImageEditor::Region(FW_REGION_TYPE type) const {
  for (FW_ROM_REGION& region : Regions()) {
    if (region.Type == type) return region;
  }
  __builtin_trap();
}

void ImageEditor::FillSpareBlocks(uint8_t seed) const {
  for (const uint32_t block : kSpareBlocks) {
    for (uint32_t i = 0; i < FW_BLOCK_SIZE; ++i) Bytes[block + i] = seed + i * 7 + (block >> 12);
  }
}

void ImageEditor::SetByteSum(uint16_t sum) const {
  constexpr uint32_t kSumMask = 0xFFFF;
  uint32_t missing = (sum - static_cast<uint32_t>(SumOfBytes(Bytes))) & kSumMask;
  for (uint32_t i = 0; i < FW_BLOCK_SIZE && missing != 0; ++i) {
    uint8_t& byte = Bytes[kSpareBlocks[0] + i];
    const uint32_t raise = std::min<uint32_t>(UINT8_MAX - byte, missing);
    byte += raise;
    missing -= raise;
  }
}

void ImageEditor::Seal() const {
  FvRepairDataChecksum(layout_.Bytes, layout_.IdFile);
  FvRepairDataChecksum(layout_.Bytes, layout_.DmiFile);
  const std::span<FW_ROM_REGION> regions = Regions();
  uint32_t sums[UINT8_MAX];
  for (FW_ROM_REGION& region : regions) region.StoredSum = 0;
  for (size_t i = 0; i < regions.size(); ++i) {
    sums[i] = FwMixRegionSum(SumOfWords(layout_.Bytes.InPlace(ExtentOf(regions[i]).ValueOr({}))), i);
  }
  for (size_t i = 0; i < regions.size(); ++i) regions[i].StoredSum = sums[i];
}

bool TestImage::IsIn(ByteView flash) const {
  constexpr size_t kKeptEnd = FLASH_KEPT_OFFSET + FLASH_KEPT_SIZE;
  return SameBytes(flash.first(FLASH_KEPT_OFFSET), Bytes.first(FLASH_KEPT_OFFSET)) &&
         SameBytes(flash.subspan(kKeptEnd), Bytes.subspan(kKeptEnd));
}

EFI_STATUS StepThrough(const FW_UPDATE_JOB& job, FW_UPDATE_CONTEXT& context) {
  while (context.CurrentUnit < context.TotalUnits) RETURN_IF_ERROR(job.Step(&context));
  return job.Finish(&context);
}

EFI_STATUS RunJob(const FW_UPDATE_JOB& job, FW_UPDATE_CONTEXT& context) {
  RETURN_IF_ERROR(job.Prepare(&context));
  return StepThrough(job, context);
}

const FW_UPDATE_BACKEND_PROTOCOL& Backend() {
  return *FindProtocol<FW_UPDATE_BACKEND_PROTOCOL>(gFwUpdateBackendProtocolGuid);
}
