// The lists of VOLUME_BROWSE_PROTOCOL as ranges, and the files that they name.
#pragma once

#include <cstddef>

#include "lib/pool.h"
#include "protocol/volume_browse.h"

// Plain data, so that a window's state can hold it: whoever made it calls Free. Zeroed, it is empty.
class VolumeList {
 public:
  class Iterator {
   public:
    Iterator(VOLUME_ENTRY* entry, size_t remaining) : entry_(entry), remaining_(remaining) {}
    VOLUME_LOCATION& operator*() const { return entry_->Location; }
    bool operator==(std::nullptr_t) const { return remaining_ == 0; }
    void operator++() { entry_ = --remaining_ > 0 ? entry_->Next() : nullptr; }

   private:
    VOLUME_ENTRY* entry_;
    size_t remaining_;
  };

  // As they are right now. Those without a name are called "Drive 1" and so on.
  static Result<VolumeList> OfVolumes();
  // `directory` may be a volume too.
  static Result<VolumeList> OfDirectory(VOLUME_LOCATION& directory);
  void Free();

  Iterator begin() const { return {first_, first_ != nullptr ? count_ : 0}; }
  static std::nullptr_t end() { return nullptr; }

 private:
  void NameUnnamedVolumes() const;

  VOLUME_BROWSE_PROTOCOL* browser_;
  VOLUME_ENTRY* first_;
  size_t count_;
};

// An EFI_FILE_INFO with room for the longest name.
struct FileInfoBuffer {
  EFI_FILE_INFO Info;
  uint8_t MoreOfTheName[1024];
};
static_assert(sizeof(FileInfoBuffer) == 1112);

Result<PoolPtr<FileInfoBuffer>> ReadFileInfo(EFI_FILE_PROTOCOL& file);
// The whole of a file that has just been opened.
Result<PoolBytes> ReadFileContent(EFI_FILE_PROTOCOL& file);
Result<EFI_FILE_PROTOCOL*> OpenForReading(const VOLUME_LOCATION& file);
