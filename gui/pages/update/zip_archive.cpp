#include "gui/pages/update/zip_archive.h"

#include <miniz.h>

#include "gui/engine/codec/codec_memory.h"

namespace {

// Too large for any allocator when it overflows.
size_t Product(size_t count, size_t size) { return size == 0 || count <= SIZE_MAX / size ? count * size : SIZE_MAX; }

Result<PoolBytes> Extract(mz_zip_archive& zip, bool (*isAcceptable)(uint64_t size)) {
  if (!mz_zip_validate_archive(&zip, 0)) return Fail(EFI_VOLUME_CORRUPTED);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (mz_uint i = 0; i < mz_zip_reader_get_num_files(&zip); ++i) {
    mz_zip_archive_file_stat entry;
    if (!mz_zip_reader_file_stat(&zip, i, &entry)) {
      status = EFI_COMPROMISED_DATA;
    } else if (!entry.m_is_directory && isAcceptable(entry.m_uncomp_size)) {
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
