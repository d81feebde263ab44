// Saving a whole file, as the screen capture and the file functions do.
#pragma once

#include <cstddef>

#include "uefi/file_system.h"

// A file opened for a save. Unless the save is committed, a file that it created is deleted again, so that a full or
// failing stick is not left with an empty or half-written file; a file that was there keeps what the write left of it.
class FileSave {
 public:
  FileSave() = default;
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;
  ~FileSave() { Abandon(); }

  // Opens `name` below `directory` for reading and writing, and creates it when it is not there.
  EFI_STATUS Open(EFI_FILE_PROTOCOL& directory, const char16_t* name);
  // Writes from the start; what a longer file held beyond `size` is cut off.
  EFI_STATUS Replace(const void* data, size_t size) const;
  // Closes the file for good.
  EFI_STATUS Commit();
  // Closes the file, and deletes it when this save made it.
  void Abandon();

 private:
  EFI_FILE_PROTOCOL* file_ = nullptr;
  bool created_ = false;
};
