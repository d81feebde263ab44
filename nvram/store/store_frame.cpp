#include "nvram/store/store_frame.h"

#include <algorithm>

namespace {

constexpr uint16_t kVolumeHeaderSize = 72;  // with a block map of one run
constexpr uint16_t kMaxExtHeaderOffset = 212;
constexpr uint32_t kMaxExtHeaderSize = 160;

constexpr uint32_t AlignFile(uint32_t offset) { return AlignUp(offset, EFI_FFS_FILE_ALIGNMENT); }
static_assert(AlignFile(kMaxExtHeaderOffset + kMaxExtHeaderSize) + sizeof(EFI_FFS_FILE_HEADER) == kMaxFrameSize);

std::optional<uint32_t> FileOffset(ByteView image, uint16_t extHeaderOffset) {
  if (extHeaderOffset == 0) return kVolumeHeaderSize;
  if (extHeaderOffset < kVolumeHeaderSize || extHeaderOffset > kMaxExtHeaderOffset) return std::nullopt;
  const auto extension = image.Load<EFI_FIRMWARE_VOLUME_EXT_HEADER>(extHeaderOffset);
  if (!extension || extension->ExtHeaderSize < sizeof(*extension) || extension->ExtHeaderSize > kMaxExtHeaderSize) {
    return std::nullopt;
  }
  return AlignFile(extHeaderOffset + extension->ExtHeaderSize);
}

}  // namespace

std::optional<StoreFrame> NvramParseFrame(ByteView image) {
  const auto volume = image.Load<EFI_FIRMWARE_VOLUME_HEADER>(0);
  if (!volume || volume->Signature != EFI_FVH_SIGNATURE || volume->HeaderLength != kVolumeHeaderSize) {
    return std::nullopt;
  }
  const std::optional<uint32_t> fileOffset = FileOffset(image, volume->ExtHeaderOffset);
  if (!fileOffset) return std::nullopt;
  const auto file = image.Load<EFI_FFS_FILE_HEADER>(*fileOffset);
  if (!file) return std::nullopt;
  return StoreFrame{
      .VolumeLength = volume->FvLength, .FileOffset = *fileOffset, .State = CopyState::FromStored(file->State)};
}

StoreFrame NvramWriteFrame(MutableByteView image) {
  const StoreFrame frame = {.VolumeLength = image.size(), .FileOffset = kVolumeHeaderSize, .State = CopyState::kInUse};
  SetMem(image.data(), frame.RecordOffset(), kBlankByte);

  auto& volume = *reinterpret_cast<EFI_FIRMWARE_VOLUME_HEADER*>(image.data());
  volume.FvLength = frame.VolumeLength;
  volume.Signature = EFI_FVH_SIGNATURE;
  volume.HeaderLength = kVolumeHeaderSize;
  volume.ExtHeaderOffset = 0;

  auto& file = *reinterpret_cast<EFI_FFS_FILE_HEADER*>(image.data() + frame.FileOffset);
  file.Name = gNvramStoreFileGuid;
  file.Type = EFI_FV_FILETYPE_RAW;
  StoreUnaligned(&file.Size, Uint24::From(image.size() - frame.FileOffset));
  file.State = frame.State.Stored();
  return frame;
}

std::optional<uint32_t> NvramFindStoreFile(ByteView start) {
  for (uint32_t offset = kVolumeHeaderSize; offset + sizeof(EFI_FFS_FILE_HEADER) <= start.size();
       offset += EFI_FFS_FILE_ALIGNMENT) {
    const auto file = start.Load<EFI_FFS_FILE_HEADER>(offset);
    if (file && file->Name == gNvramStoreFileGuid && file->Type == EFI_FV_FILETYPE_RAW) return offset;
  }
  return std::nullopt;
}

std::optional<StoreFrame> NvramRepairFrame(MutableByteView image, uint32_t fileOffset) {
  if (fileOffset < kVolumeHeaderSize || fileOffset + sizeof(EFI_FFS_FILE_HEADER) > image.size()) {
    return std::nullopt;
  }
  auto& volume = *reinterpret_cast<EFI_FIRMWARE_VOLUME_HEADER*>(image.data());
  volume.FvLength = image.size();
  volume.Signature = EFI_FVH_SIGNATURE;
  volume.HeaderLength = kVolumeHeaderSize;
  if (FileOffset(image, volume.ExtHeaderOffset) != fileOffset) {
    if (fileOffset == kVolumeHeaderSize) {
      volume.ExtHeaderOffset = 0;
    } else {
      // Only the extension's size counts, so one that ends where the file begins will do.
      const uint32_t extension = std::max<uint32_t>(kVolumeHeaderSize, fileOffset - kMaxExtHeaderSize);
      if (fileOffset - extension < sizeof(EFI_FIRMWARE_VOLUME_EXT_HEADER)) return std::nullopt;
      volume.ExtHeaderOffset = static_cast<uint16_t>(extension);
      StoreUnaligned(image.data() + extension + offsetof(EFI_FIRMWARE_VOLUME_EXT_HEADER, ExtHeaderSize),
                     fileOffset - extension);
    }
  }
  const StoreFrame frame = {.VolumeLength = image.size(), .FileOffset = fileOffset, .State = CopyState::kInUse};
  image[frame.StateOffset()] = frame.State.Stored();
  return frame;
}

StoreCopy NvramChooseCopy(CopyState main, CopyState backup) {
  if (!main.IsValid()) return backup.IsValid() ? StoreCopy::Backup : StoreCopy::None;
  if (!backup.IsValid() || backup.Has(EFI_FILE_DELETED)) return StoreCopy::Main;
  if (main.Has(EFI_FILE_DELETED)) return StoreCopy::Backup;
  // A copy that was never in use is newer than one that is.
  const bool backupIsNewer = main.Has(EFI_FILE_MARKED_FOR_UPDATE) && !backup.Has(EFI_FILE_MARKED_FOR_UPDATE);
  return backupIsNewer ? StoreCopy::Backup : StoreCopy::Main;
}
