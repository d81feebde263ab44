// The simple file system protocol over a storage: the rules for names, the free space and the injected failures.
#pragma once

#include <list>
#include <map>

#include "platform/host/volumes/open_file.h"
#include "platform/host/volumes/volume.h"

namespace host {

class FileSystem {
 public:
  struct Trouble {
    EFI_STATUS Status;
    size_t Successes;
    size_t Failures;
  };

  explicit FileSystem(const VolumeOptions& options);

  // For a new boot: forgets the open files and answers a fresh table.
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* Restart();

  // Follows `name` from `directory`. All but its last part must exist; nothing leads above the root.
  Result<FilePath> Resolve(FilePath directory, std::u16string_view name) const;

  Storage& Files() const { return *storage_; }
  // Lists a folder and counts it: a folder of thousands of files is slow to go through.
  std::vector<FileEntry> List(const FilePath& directory) const;
  size_t Listings() const { return listings_; }
  const VolumeOptions& Options() const { return options_; }
  uint64_t FreeBytes() const;

  EFI_FILE_PROTOCOL* Open(const FilePath& path, bool writable);
  void Close(const OpenFile& file);
  size_t OpenFiles() const { return openFiles_.size(); }

  void InjectFailure(FileOperation operation, Trouble trouble) { troubles_[operation] = trouble; }
  // The injected failure, if it is this operation's turn to have one.
  EFI_STATUS Attempt(FileOperation operation);

 private:
  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);

  VolumeOptions options_;
  std::unique_ptr<Storage> storage_;
  Interface<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, FileSystem> protocol_{this};
  std::list<OpenFile> openFiles_;
  std::map<FileOperation, Trouble> troubles_;
  mutable size_t listings_ = 0;
};

}  // namespace host
