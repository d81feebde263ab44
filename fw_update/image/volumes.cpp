#include "fw_update/image/volumes.h"

#include <algorithm>

#include "uefi/firmware_volume.h"

namespace {

constexpr uint32_t kErasedFileSize = 0xFFFFFF;

bool FvHeaderChecksumValid(const ImageBytes& image, Extent header) {
  uint16_t sum = 0;
  for (uint32_t at = 0; at < header.Size; at += sizeof sum) sum += image.Load<uint16_t>(header, at).ValueOr(0);
  return sum == 0;
}

// The first file that `matches`; an empty extent when none does.
template <typename Predicate>
Result<Extent> FindFile(const ImageBytes& image, Extent volume, Predicate matches) {
  uint32_t at = TRY(image.Load<EFI_FIRMWARE_VOLUME_HEADER>(volume)).HeaderLength;
  while (const auto header = image.Load<EFI_FFS_FILE_HEADER>(volume, at)) {
    const uint32_t size = header->Size.Get();
    if (size == 0 || size == kErasedFileSize) break;
    if (size < sizeof *header) return Fail(EFI_UNSUPPORTED);
    const Extent file = TRY(volume.Slice(at, size));
    if (matches(*header, file)) return file;
    at += AlignUp(size, EFI_FFS_FILE_ALIGNMENT);
  }
  return Extent{};
}

uint8_t DataChecksum(const ImageBytes& image, Extent file) {
  return -SumOfBytes(image.InPlace(file).subspan(sizeof(EFI_FFS_FILE_HEADER)));
}

}  // namespace

Result<std::optional<Extent>> FvVolumeAt(const ImageBytes& image, uint32_t position, ShortVolume shortVolume) {
  constexpr std::optional<Extent> kNone;
  const auto header = image.Load<EFI_FIRMWARE_VOLUME_HEADER>(kWholeImage, position);
  if (!header || header->Signature != EFI_FVH_SIGNATURE) return kNone;
  const Result<Extent> headerBytes = kWholeImage.Slice(position, header->HeaderLength);
  if (!headerBytes || !FvHeaderChecksumValid(image, *headerBytes)) return kNone;
  if (shortVolume == ShortVolume::NoVolume &&
      header->FvLength < std::max<uint64_t>(header->HeaderLength, sizeof(EFI_FIRMWARE_VOLUME_HEADER))) {
    return kNone;
  }
  if (header->FvLength < header->HeaderLength) return Fail(EFI_UNSUPPORTED);
  return std::optional(TRY(kWholeImage.Slice(position, header->FvLength)));
}

Result<Extent> FvFindFileByGuid(const ImageBytes& image, Extent volume, const EFI_GUID& name) {
  return FindFile(image, volume, [&](const EFI_FFS_FILE_HEADER& header, Extent) { return header.Name == name; });
}

bool FvFilesChecksumValid(const ImageBytes& image, Extent volume) {
  const Result<Extent> damaged = FindFile(image, volume, [&](const EFI_FFS_FILE_HEADER& header, Extent file) {
    if (static_cast<uint8_t>(Sum8(BytesOf(header)) - header.FileChecksum - header.State) != 0) return true;
    return (header.Attributes & FFS_ATTRIB_CHECKSUM) != 0 && header.FileChecksum != DataChecksum(image, file);
  });
  return damaged && !*damaged;
}

void FvRepairDataChecksum(const ImageBytes& image, Extent file) {
  const Result<EFI_FFS_FILE_HEADER*> header = image.InPlace(file).As<EFI_FFS_FILE_HEADER>();
  if (header && ((*header)->Attributes & FFS_ATTRIB_CHECKSUM) != 0) (*header)->FileChecksum = DataChecksum(image, file);
}
