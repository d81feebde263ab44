/*
 * Fetches lists of volumes or of a directory's entries from the browse protocol, and opens and
 * reads the files they name. A list keeps the protocol beside its entries, because Free needs it
 * to give them back.
 */
#include "gui/controls/files/volume_list.h"

#include "lib/print.h"
#include "lib/protocols.h"

Result<VolumeList> VolumeList::OfVolumes() {
  VolumeList list{};
  list.browser_ = TRY(LocateProtocol<VOLUME_BROWSE_PROTOCOL>(gVolumeBrowseProtocolGuid));
  // Comes before GetVolumes, so that media changed since the last scan are noticed.
  list.browser_->Rescan(list.browser_, 0, 0);
  RETURN_IF_ERROR(list.browser_->GetVolumes(list.browser_, &list.first_, &list.count_));
  list.NameUnnamedVolumes();
  return list;
}

Result<VolumeList> VolumeList::OfDirectory(VOLUME_LOCATION& directory) {
  VolumeList list{};
  list.browser_ = TRY(LocateProtocol<VOLUME_BROWSE_PROTOCOL>(gVolumeBrowseProtocolGuid));
  RETURN_IF_ERROR(list.browser_->ListDirectory(list.browser_, &directory, &list.first_, &list.count_));
  return list;
}

void VolumeList::Free() {
  // A zeroed list has no protocol either, so the entries are tested before it is used.
  if (first_ != nullptr) browser_->FreeList(browser_, &first_);
  *this = {};
}

void VolumeList::NameUnnamedVolumes() const {
  constexpr size_t kNameSize = 16;
  uint32_t number = 0;
  for (VOLUME_LOCATION& volume : *this) {
    if (volume.VolumeName != nullptr) continue;
    // Counts unnamed volumes only, and before the allocation: if that fails, the volume stays
    // unnamed and the later ones keep their numbers.
    ++number;
    if (auto name = PoolArray<char16_t>::Allocate(kNameSize)) {
      Print(*name, u"Drive %d", number);
      // Release leaves the memory with the entry; otherwise the name would be freed at the end of
      // this block.
      volume.VolumeName = name->Release().data();
    }
  }
}

Result<PoolPtr<FileInfoBuffer>> ReadFileInfo(EFI_FILE_PROTOCOL& file) {
  auto buffer = TRY(PoolPtr<FileInfoBuffer>::Allocate());
  size_t size = sizeof(FileInfoBuffer);
  RETURN_IF_ERROR(file.GetInfo(&file, &gEfiFileInfoGuid, &size, buffer.Get()));
  return buffer;
}

Result<PoolBytes> ReadFileContent(EFI_FILE_PROTOCOL& file) {
  size_t size = TRY(ReadFileInfo(file))->Info.FileSize;
  PoolBytes content = TRY(PoolBytes::Allocate(size));
  RETURN_IF_ERROR(file.Read(&file, &size, content.data()));
  // Read sets size to what it delivered, so the bytes are wrapped again with that length.
  return PoolBytes(content.Release().data(), size);
}

Result<EFI_FILE_PROTOCOL*> OpenForReading(const VOLUME_LOCATION& file) {
  if (file.Handle == nullptr) return Fail(EFI_NO_MEDIA);
  EFI_FILE_PROTOCOL* opened = nullptr;
  RETURN_IF_ERROR(file.Handle->Open(file.Handle, &opened, file.Path, EFI_FILE_MODE_READ, 0));
  return opened;
}
