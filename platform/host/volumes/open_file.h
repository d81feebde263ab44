// The file protocol of one open file or directory.
#pragma once

#include "platform/host/core/interface.h"
#include "platform/host/volumes/storage.h"

namespace host {

class FileSystem;

class OpenFile {
 public:
  OpenFile(FileSystem& system, FilePath path, bool writable);
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  EFI_FILE_PROTOCOL* Protocol() { return protocol_.Get(); }

 private:
  // Fails when the file has gone since it was opened.
  Result<FileEntry> Entry() const;
  FilePath Parent() const;
  EFI_STATUS CheckWritable() const;
  EFI_STATUS CheckRoom(const FileEntry& entry, uint64_t newSize) const;
  EFI_STATUS ReadDirectory(const FileEntry& self, size_t* size, void* buffer);
  EFI_STATUS Rename(std::u16string_view name);

  EFI_STATUS Open(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t attributes);
  EFI_STATUS Close();
  EFI_STATUS Delete();
  EFI_STATUS Read(size_t* size, void* buffer);
  EFI_STATUS Write(size_t* size, const void* buffer);
  EFI_STATUS GetPosition(uint64_t* position);
  EFI_STATUS SetPosition(uint64_t position);
  EFI_STATUS GetInfo(const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS SetInfo(const EFI_GUID* type, size_t size, const void* buffer);
  EFI_STATUS Flush();

  Interface<EFI_FILE_PROTOCOL, OpenFile> protocol_{this};
  FileSystem& system_;
  FilePath path_;
  bool writable_;
  uint64_t position_ = 0;           // in a directory, the number of entries read
  std::vector<FileEntry> listing_;  // taken when the first entry is read
};

}  // namespace host
