// Where a volume keeps its files. Paths are exact: the volume has already matched their case and resolved their dots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/bytes.h"
#include "uefi/file_system.h"

namespace host {

// The names from the root down.
using FilePath = std::vector<std::u16string>;

struct FileEntry {
  std::u16string Name;
  uint64_t Size = 0;
  uint64_t Attributes = 0;
  EFI_TIME Modified{};

  bool IsDirectory() const { return (Attributes & EFI_FILE_DIRECTORY) != 0; }
};

class Storage {
 public:
  virtual ~Storage() = default;

  virtual std::optional<FileEntry> Find(const FilePath& path) const = 0;
  // Sorted by name.
  virtual std::vector<FileEntry> List(const FilePath& directory) const = 0;
  virtual uint64_t UsedBytes() const = 0;

  // The range lies within the file.
  virtual bool Read(const FilePath& path, uint64_t offset, MutableByteView bytes) const = 0;
  // The file grows as needed.
  virtual bool Write(const FilePath& path, uint64_t offset, ByteView bytes) = 0;
  virtual bool Resize(const FilePath& path, uint64_t size) = 0;
  virtual bool SetAttributes(const FilePath& path, uint64_t attributes) = 0;

  virtual bool Create(const FilePath& path, bool directory) = 0;
  virtual bool Rename(const FilePath& from, const FilePath& to) = 0;
  // A directory must be empty.
  virtual bool Remove(const FilePath& path) = 0;
};

std::unique_ptr<Storage> NewMemoryStorage();
// Symbolic links and special files in the folder are not shown, so nothing outside it can be reached.
std::unique_ptr<Storage> NewFolderStorage(const std::string& folder);

}  // namespace host
