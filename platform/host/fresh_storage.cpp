#include "platform/host/fresh_storage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/board/flash_layout.h"
#include "platform/host/build_paths.h"
#include "platform/host/fatal.h"

namespace host {

// A private mapping of the built image costs only the pages that are touched.
FreshStorage::FreshStorage() {
  const std::string image = BuildPath("flash.bin");
  const int file = open(image.c_str(), O_RDONLY | O_CLOEXEC);
  void* bytes = mmap(nullptr, FLASH_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
  if (bytes == MAP_FAILED) Fatal("cannot read " + image);
  close(file);
  flash_ = MutableByteView::At(bytes, FLASH_SIZE);
}

FreshStorage::~FreshStorage() { munmap(flash_.data(), flash_.size()); }

}  // namespace host
