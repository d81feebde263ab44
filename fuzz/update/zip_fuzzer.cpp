// Reads any bytes as a ZIP archive. An entry that comes out has a size that the caller accepts.
#include "fuzz/graphics/fuzz_input.h"
#include "gui/pages/update/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView archive) {
    const auto isAcceptable = [](uint64_t entrySize) { return entrySize >= 64 && entrySize <= MiB; };
    const Result<PoolBytes> entry = ExtractFirstZipEntry(archive, isAcceptable);
    if (entry && !isAcceptable(entry->size())) std::abort();
  });
}
