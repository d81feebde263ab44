#include "gui/pages/update/zip_archive.h"

#include <miniz.h>

#include <algorithm>

#include "gui/engine/codec/codec_memory.h"

namespace {

// Too large for any allocator when it overflows.
size_t Product(size_t count, size_t size) { return size == 0 || count <= SIZE_MAX / size ? count * size : SIZE_MAX; }

// The local headers of the entries that were unpacked and failed. Many entries may name one header, and each would be
// unpacked in full only to fail the same way.
class TriedHeaders {
 public:
  explicit TriedHeaders(size_t entries) {
    if (Result<PoolArray<uint64_t>> offsets = PoolArray<uint64_t>::Allocate(entries)) offsets_ = *std::move(offsets);
  }

  // False when the header was tried before. Without room to remember, every entry is tried.
  bool Add(uint64_t offset) {
    const std::span<const uint64_t> tried(offsets_.data(), count_);
    if (std::ranges::find(tried, offset) != tried.end()) return false;
    if (count_ < offsets_.size()) offsets_[count_++] = offset;
    return true;
  }

 private:
  PoolArray<uint64_t> offsets_;
  size_t count_ = 0;
};

// Only the headers are checked here: the entry that is taken is checked as it is unpacked.
Result<PoolBytes> Extract(mz_zip_archive& zip, bool (*isAcceptable)(uint64_t size)) {
  if (!mz_zip_validate_archive(&zip, MZ_ZIP_FLAG_VALIDATE_HEADERS_ONLY)) return Fail(EFI_VOLUME_CORRUPTED);
  const mz_uint entries = mz_zip_reader_get_num_files(&zip);
  TriedHeaders tried(entries);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (mz_uint i = 0; i < entries; ++i) {
    mz_zip_archive_file_stat entry;
    if (!mz_zip_reader_file_stat(&zip, i, &entry)) {
      status = EFI_COMPROMISED_DATA;
    } else if (!entry.m_is_directory && isAcceptable(entry.m_uncomp_size) && tried.Add(entry.m_local_header_ofs)) {
      Result<PoolBytes> content = PoolBytes::Allocate(entry.m_uncomp_size);
      if (content && mz_zip_reader_extract_to_mem(&zip, i, content->data(), content->size(), 0)) return content;
      status = EFI_ACCESS_DENIED;
    }
  }
  return Fail(status);
}

}  // namespace

Result<PoolBytes> ExtractFirstZipEntry(ByteView archive, bool (*isAcceptable)(uint64_t size)) {
  if (archive.empty()) return Fail(EFI_INVALID_PARAMETER);
  mz_zip_archive zip = {};
  zip.m_pAlloc = [](void*, size_t count, size_t size) { return GfxCodecAlloc(Product(count, size)); };
  zip.m_pRealloc = [](void*, void* block, size_t count, size_t size) {
    return GfxCodecRealloc(block, Product(count, size));
  };
  zip.m_pFree = [](void*, void* block) { GfxCodecFree(block); };
  if (!mz_zip_reader_init_mem(&zip, archive.data(), archive.size(), 0)) return Fail(EFI_OUT_OF_RESOURCES);

  Result<PoolBytes> content = Extract(zip, isAcceptable);
  if (!mz_zip_reader_end(&zip)) return Fail(EFI_ABORTED);
  return content;
}
