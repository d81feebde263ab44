// The firmware core's store for blobs that outlive the variable store: a defaults reset or a firmware update.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gSettingsBlobStoreProtocolGuid = Guid("7B0119D6-8205-4898-91F2-ED3D687C74BB");

// The graphical setup's blob.
inline constexpr EFI_GUID gSettingsBlobKeyGuid = Guid("12FD2744-8332-4A87-B220-1EFACC7D6ED7");

enum SETTINGS_BLOB_OPERATION : uint64_t {
  SETTINGS_BLOB_READ = 0,
  SETTINGS_BLOB_WRITE = 1,
};

struct SETTINGS_BLOB_STORE_PROTOCOL {
  // Blobs have a fixed size and move whole. A read without enough room gives EFI_BUFFER_TOO_SMALL and that size.
  EFI_STATUS (*Access)(SETTINGS_BLOB_OPERATION operation, const EFI_GUID* key, void* buffer, uint64_t* size);
};
