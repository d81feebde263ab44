#include "platform/host/app/mapped_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace host {
namespace {

namespace fs = std::filesystem;

// Under another name until it is whole, so that being killed here leaves no damaged file.
void Create(const fs::path& file, ByteView contents) {
  fs::create_directories(file.parent_path());
  const fs::path unfinished = fs::path(file) += ".new";
  std::ofstream stream(unfinished, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(contents.data()), std::ssize(contents));
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + unfinished.string());
  fs::rename(unfinished, file);
}

}  // namespace

MappedFile::MappedFile(const fs::path& file, ByteView defaults) {
  if (!fs::exists(file)) Create(file, defaults);
  if (const uintmax_t size = fs::file_size(file); size != defaults.size()) {
    throw std::runtime_error(file.string() + " has " + std::to_string(size) + " bytes instead of " +
                             std::to_string(defaults.size()) + "; move it away to start afresh");
  }
  descriptor_ = open(file.c_str(), O_RDWR | O_CLOEXEC);
  void* bytes = MAP_FAILED;
  if (descriptor_ >= 0 && flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
    bytes = mmap(nullptr, defaults.size(), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
  }
  if (bytes == MAP_FAILED) {
    const std::string reason = errno == EWOULDBLOCK ? "another virtual board is using it" : std::strerror(errno);
    close(descriptor_);
    throw std::runtime_error("cannot open " + file.string() + ": " + reason);
  }
  bytes_ = MutableByteView::At(bytes, defaults.size());
}

MappedFile::~MappedFile() {
  munmap(bytes_.data(), bytes_.size());
  close(descriptor_);
}

}  // namespace host
