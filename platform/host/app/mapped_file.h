// A file of fixed size, mapped so that every store to it outlasts the process, however that ends.
#pragma once

#include <filesystem>

#include "lib/bytes.h"

namespace host {

class MappedFile {
 public:
  // A missing file is first made from `defaults`. Throws std::runtime_error, leaving the file as it is, when it has
  // another size than they do or another program is using it.
  MappedFile(const std::filesystem::path& file, ByteView defaults);
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  MutableByteView Bytes() const { return bytes_; }

 private:
  int descriptor_ = -1;
  MutableByteView bytes_;
};

}  // namespace host
