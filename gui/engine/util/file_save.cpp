/*
 * Writes a whole file through the firmware's file protocol and tidies up if the save is not
 * finished. Open remembers whether it had to create the file, Replace writes, trims and flushes,
 * and Commit or Abandon ends the save.
 */
#include "gui/engine/util/file_save.h"

#include <utility>

#include "lib/pool.h"

namespace {

// An EFI_FILE_INFO with room for the longest name.
struct FileInfoRecord {
  EFI_FILE_INFO Info;
  char16_t MoreOfTheName[512];
};

}  // namespace

EFI_STATUS FileSave::Open(EFI_FILE_PROTOCOL& directory, const char16_t* name) {
  // Ends an earlier save on the same object, whose handle would otherwise be lost.
  Abandon();
  EFI_FILE_PROTOCOL* file = nullptr;
  constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
  // Tried without the create flag first, as this is how the save learns whether the file is its
  // own to delete.
  EFI_STATUS status = directory.Open(&directory, &file, name, kReadWrite, 0);
  const bool created = status == EFI_NOT_FOUND;
  if (created) status = directory.Open(&directory, &file, name, kReadWrite | EFI_FILE_MODE_CREATE, 0);
  RETURN_IF_ERROR(status);
  file_ = file;
  created_ = created;
  return EFI_SUCCESS;
}

EFI_STATUS FileSave::Replace(const void* data, size_t size) const {
  if (file_ == nullptr) return EFI_NOT_READY;
  size_t written = size;
  RETURN_IF_ERROR(file_->SetPosition(file_, 0));
  RETURN_IF_ERROR(file_->Write(file_, &written, data));
  if (written != size) return EFI_VOLUME_FULL;

  auto record = TRY(PoolPtr<FileInfoRecord>::Allocate());
  size_t recordSize = sizeof(FileInfoRecord);
  RETURN_IF_ERROR(file_->GetInfo(file_, &gEfiFileInfoGuid, &recordSize, record.Get()));
  // Writing never shortens a file: 300 bytes over an old 500 would leave 200 old ones at the end.
  if (record->Info.FileSize > size) {
    record->Info.FileSize = size;
    RETURN_IF_ERROR(file_->SetInfo(file_, &gEfiFileInfoGuid, record->Info.Size, record.Get()));
  }
  // Closing would flush as well, but never says that it failed.
  return file_->Flush(file_);
}

EFI_STATUS FileSave::Commit() {
  // Clearing the handle first turns the destructor's Abandon into a no-op, even if closing fails.
  EFI_FILE_PROTOCOL* file = std::exchange(file_, nullptr);
  return file != nullptr ? file->Close(file) : EFI_SUCCESS;
}

void FileSave::Abandon() {
  EFI_FILE_PROTOCOL* file = std::exchange(file_, nullptr);
  if (file == nullptr) return;
  if (created_) {
    file->Delete(file);  // closes it too, even when it cannot delete it
  } else {
    file->Close(file);
  }
}
