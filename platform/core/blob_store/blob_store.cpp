// Keeps the graphical setup's blob in flash, outside the variable store. Writes alternate between two blocks, so a
// power cut in the middle of one leaves the blob as it was before.
#include "lib/bytes.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "platform/board/flash_layout.h"
#include "protocol/flash_access.h"
#include "protocol/settings_blob_store.h"

namespace {

constexpr size_t kBlobSize = 2048;
constexpr uint32_t kCopies = FLASH_SETTINGS_BLOB_SIZE / FLASH_BLOCK_SIZE;
static_assert(kCopies >= 2);

struct StoredBlob {
  uint8_t Data[kBlobSize];
  uint32_t Generation;  // counts the writes, and so also tells the block
  uint32_t Crc;         // of all the above

  uint32_t ComputeCrc() const { return Crc32(ByteView::At(this, offsetof(StoredBlob, Crc))); }
};

EFI_PHYSICAL_ADDRESS BlockOf(uint32_t generation) {
  return FLASH_WINDOW_BASE + FLASH_SETTINGS_BLOB_OFFSET + uint64_t{generation % kCopies} * FLASH_BLOCK_SIZE;
}

// Leaves `newest` as it is when the blob has never been written.
EFI_STATUS ReadNewest(const FLASH_ACCESS_PROTOCOL& flash, StoredBlob& newest) {
  for (uint32_t block = 0; block < kCopies; ++block) {
    StoredBlob copy;
    RETURN_IF_ERROR(flash.Read(BlockOf(block), sizeof copy, &copy));
    if (copy.Crc == copy.ComputeCrc() && copy.Generation > newest.Generation) newest = copy;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Program(const FLASH_ACCESS_PROTOCOL& flash, const StoredBlob& blob) {
  RETURN_IF_ERROR(flash.DeviceWriteEnable());
  const ScopeExit protect([&] { flash.DeviceWriteDisable(); });
  RETURN_IF_ERROR(flash.Erase(BlockOf(blob.Generation), FLASH_BLOCK_SIZE));
  return flash.Write(BlockOf(blob.Generation), sizeof blob, &blob);
}

EFI_STATUS Access(SETTINGS_BLOB_OPERATION operation, const EFI_GUID* key, void* buffer, uint64_t* size) {
  if (key == nullptr || size == nullptr || operation > SETTINGS_BLOB_WRITE) return EFI_INVALID_PARAMETER;
  if (*key != gSettingsBlobKeyGuid) return EFI_NOT_FOUND;
  const bool write = operation == SETTINGS_BLOB_WRITE;
  if (write && (buffer == nullptr || *size != kBlobSize)) return EFI_INVALID_PARAMETER;
  const uint64_t room = std::exchange(*size, kBlobSize);
  if (buffer == nullptr || room < kBlobSize) return EFI_BUFFER_TOO_SMALL;

  const auto* flash = TRY(LocateProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid));
  StoredBlob blob{};
  RETURN_IF_ERROR(ReadNewest(*flash, blob));
  if (!write) {
    CopyMem(buffer, blob.Data, kBlobSize);
    return EFI_SUCCESS;
  }
  CopyMem(blob.Data, buffer, kBlobSize);
  ++blob.Generation;
  blob.Crc = blob.ComputeCrc();
  return Program(*flash, blob);
}

constexpr SETTINGS_BLOB_STORE_PROTOCOL kStore = {Access};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gSettingsBlobStoreProtocolGuid, &kStore); }
