#include "gui/engine/settings/ui_settings.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/window/messages.h"
#include "lib/bytes.h"
#include "lib/module.h"
#include "lib/pool.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/settings_blob_store.h"

namespace {

// Nobody but the setup has any business with these, and the operating system can neither read nor change them. The
// variable services store a copy in another form again in this one when they start.
constexpr uint32_t kStoredAttributes = VARIABLE_NV_BS;

struct SettingsState {
  UI_SETTINGS_RECORD Record;
  UI_DRIVE_ORDER DriveOrder;
  bool Loaded;
  // The stored copy is to be written at the next save even when its CRC matches: it was damaged.
  bool Rewrite;
  // It failed its CRC check and no backup could stand in for it, so it must not replace the backup either.
  bool Unverified;
};

// Located, and its size learnt, at the first use.
struct BlobStore {
  SETTINGS_BLOB_STORE_PROTOCOL* Interface;
  uint64_t Size;
};

constinit SettingsState gState{};
constinit BlobStore gBlob{};

Result<SETTINGS_BLOB_STORE_PROTOCOL*> LocateBlobStore() {
  if (gBlob.Interface == nullptr) {
    gBlob.Interface = TRY(LocateProtocol<SETTINGS_BLOB_STORE_PROTOCOL>(gSettingsBlobStoreProtocolGuid));
  }
  if (gBlob.Size == 0) {
    uint64_t size = 0;
    const EFI_STATUS probe = gBlob.Interface->Access(SETTINGS_BLOB_READ, &gSettingsBlobKeyGuid, nullptr, &size);
    if (probe != EFI_BUFFER_TOO_SMALL) RETURN_IF_ERROR(probe);
    gBlob.Size = size;
  }
  return gBlob.Interface;
}

Result<PoolBytes> ReadBlob(const SETTINGS_BLOB_STORE_PROTOCOL& store) {
  PoolBytes blob = TRY(PoolBytes::Allocate(gBlob.Size));
  uint64_t size = blob.size();
  RETURN_IF_ERROR(store.Access(SETTINGS_BLOB_READ, &gSettingsBlobKeyGuid, blob.data(), &size));
  return blob;
}

Result<UI_SETTINGS_RECORD> ReadBackup() {
  UI_SETTINGS_RECORD record{};
  RETURN_IF_ERROR(UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, /*write=*/false, sizeof record, &record));
  return record;
}

Result<UI_SETTINGS_RECORD> ReadStored() {
  size_t size = 0;
  void* buffer = nullptr;
  const EFI_STATUS status = ReadVariableAlloc(kUiSettingsVariable, gUiSettingsVariableGuid, &size, &buffer, nullptr);
  const PoolPtr<uint8_t> owner(static_cast<uint8_t*>(buffer));
  RETURN_IF_ERROR(status);
  return ByteView::At(buffer, size).Load<UI_SETTINGS_RECORD>();
}

EFI_STATUS Store(const char16_t* name, ByteView data) {
  return WriteVariable(name, gUiSettingsVariableGuid, kStoredAttributes, data);
}

// Keeps the first of each key: a second copy would outlive the removal of the first.
void DropRepeatedFavorites(UI_SETTINGS_RECORD& record) {
  const std::span<uint32_t> slots = record.Favorites;
  const auto used = std::ranges::find(slots, 0U);
  auto kept = slots.begin();
  for (auto slot = slots.begin(); slot != used; ++slot) {
    if (std::find(slots.begin(), kept, *slot) == kept) *kept++ = *slot;
  }
  std::fill(kept, used, 0U);
}

// Only the first slot of a key gives its letter; a second one would count as present whenever the first does, and so
// never go to another volume.
void DropRepeatedDriveKeys(UI_SETTINGS_RECORD& record) {
  const std::span<uint32_t> slots = record.DriveLetters;
  for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
    if (*slot != 0 && std::find(slots.begin(), slot, *slot) != slot) *slot = 0;
  }
}

bool Adopt(const Result<UI_SETTINGS_RECORD>& record) {
  if (!record || record->Magic != UI_SETTINGS_MAGIC) return false;
  gState.Record = *record;
  gState.Loaded = true;
  DropRepeatedFavorites(gState.Record);
  DropRepeatedDriveKeys(gState.Record);
  // A resolution holds for one visit only, so that one the monitor cannot show does not lock the user out.
  gState.Record.ScreenWidth = 0;
  gState.Record.ScreenHeight = 0;
  return true;
}

// The backup, when it is the record that the stored CRC was made for.
bool AdoptBackupMatching(const Result<uint32_t>& storedCrc) {
  const Result<UI_SETTINGS_RECORD> backup = ReadBackup();
  return storedCrc && backup && Crc32(BytesOf(*backup)) == *storedCrc && Adopt(backup);
}

void BuildDefaults() {
  gState.Record = {.Magic = UI_SETTINGS_MAGIC};
  gState.Loaded = true;
  gState.Unverified = false;
  if (EngineQuery(ENGINE_QUERY_START_EASY) == 0) gState.Record.Flags |= UI_SETTINGS_ADVANCED_MODE;
  UiSettingsFetchEngineBlock();
  gPageServices.ResetQuickAccessOrder();
}

bool IsDriveOrder(const UI_DRIVE_ORDER& order) {
  bool seen[DRIVE_LETTER_SLOTS] = {};
  for (const uint8_t slot : order.Slots) {
    if (slot >= DRIVE_LETTER_SLOTS || seen[slot]) return false;
    seen[slot] = true;
  }
  return true;
}

// Without a stored order every slot counts as seen equally long ago, and the lowest letter goes first.
void LoadDriveOrder() {
  const Result<UI_DRIVE_ORDER> stored = ReadVariable<UI_DRIVE_ORDER>(kUiDriveOrderVariable, gUiSettingsVariableGuid);
  if (stored && IsDriveOrder(*stored)) {
    gState.DriveOrder = *stored;
  } else {
    for (uint8_t slot = 0; slot < DRIVE_LETTER_SLOTS; ++slot) gState.DriveOrder.Slots[slot] = slot;
  }
}

EFI_STATUS SaveDriveOrder() {
  const Result<UI_DRIVE_ORDER> stored = ReadVariable<UI_DRIVE_ORDER>(kUiDriveOrderVariable, gUiSettingsVariableGuid);
  if (stored && SameBytes(BytesOf(*stored), BytesOf(gState.DriveOrder))) return EFI_SUCCESS;
  return Store(kUiDriveOrderVariable, BytesOf(gState.DriveOrder));
}

// The CRC goes second, and only after the record: while it differs, the next save tries again.
EFI_STATUS WriteIfChanged(uint32_t crc) {
  const bool same = ReadVariable<uint32_t>(kUiSettingsCrcVariable, gUiSettingsVariableGuid).ValueOr(0) == crc;
  if (same && !gState.Rewrite) return EFI_SUCCESS;
  RETURN_IF_ERROR(Store(kUiSettingsVariable, BytesOf(gState.Record)));
  RETURN_IF_ERROR(Store(kUiSettingsCrcVariable, BytesOf(crc)));
  gState.Rewrite = false;
  return EFI_SUCCESS;
}

EFI_STATUS BackUpIfChanged(uint32_t crc) {
  const Result<UI_SETTINGS_RECORD> backup = ReadBackup();
  if (backup && Crc32(BytesOf(*backup)) == crc) return EFI_SUCCESS;
  return UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, /*write=*/true, sizeof gState.Record, &gState.Record);
}

}  // namespace

UI_SETTINGS_RECORD* UiSettings() { return gState.Loaded ? &gState.Record : nullptr; }
void UiSettingsDiscard() { gState.Loaded = false; }
uint32_t UiSettingsCrc() { return Crc32(BytesOf(gState.Record)); }

std::span<uint8_t> UiSettingsDriveOrder() {
  return gState.Loaded ? std::span<uint8_t>(gState.DriveOrder.Slots) : std::span<uint8_t>();
}

EFI_STATUS UiSettingsLoad() {
  gState = {};
  LoadDriveOrder();
  const Result<UI_SETTINGS_RECORD> stored = ReadStored();
  const Result<uint32_t> storedCrc = ReadVariable<uint32_t>(kUiSettingsCrcVariable, gUiSettingsVariableGuid);
  const bool found = stored && stored->Magic == UI_SETTINGS_MAGIC;
  const bool verified = found && storedCrc && *storedCrc == Crc32(BytesOf(*stored));

  if (verified) {
    Adopt(stored);
  } else if (found && gEngine.KeepSettingsBackup && AdoptBackupMatching(storedCrc)) {
    gState.Rewrite = true;
  } else if (found) {
    Adopt(stored);
    gState.Unverified = true;
  } else if (!gEngine.KeepSettingsBackup || !Adopt(ReadBackup())) {
    // Even when the stored CRC is that of the fresh record, as whoever stored it may have seen to.
    gState.Rewrite = true;
    // Once the variable services take no more writes (after ReadyToBoot without the SMM driver), the setup still
    // opens on the fresh record; the record stays due for rewriting, so the next save tries again.
    const EFI_STATUS saved = UiSettingsSave(/*backup=*/true);
    return IsRefusedWrite(saved) ? EFI_SUCCESS : saved;
  }
  return EFI_SUCCESS;
}

EFI_STATUS UiSettingsSave(bool backup) {
  if (!gState.Loaded) BuildDefaults();
  SaveDriveOrder();
  const uint32_t crc = UiSettingsCrc();
  const EFI_STATUS written = WriteIfChanged(crc);
  if (!backup || !gEngine.KeepSettingsBackup || gState.Unverified) return written;
  const EFI_STATUS backedUp = BackUpIfChanged(crc);
  return IsError(written) ? written : backedUp;
}

EFI_STATUS UiSettingsFetchEngineBlock() {
  if (gEngine.HostCallback == nullptr) return GUI_STATUS_DONE;
  ZeroMem(gState.Record.Favorites, sizeof gState.Record.Favorites);
  GUI_MESSAGE request = MakeMessage(nullptr, ENGINE_REQ_SETTINGS_BLOCK);
  if (!EngineRequest(request)) return request.Result;
  const size_t count = request.P1 < FAVORITES_SLOTS ? request.P1.Raw : FAVORITES_SLOTS;
  CopyMem(gState.Record.Favorites, request.P2.As<const uint32_t*>(), count * sizeof(uint32_t));
  return EFI_SUCCESS;
}

EFI_STATUS UiSettingsBackupAccess(uint64_t slot, bool write, uint64_t size, void* buffer) {
  if (buffer == nullptr) return GUI_STATUS_NULL_POINTER;
  if (slot > UI_BACKUP_SLOT_FANS) return EFI_INVALID_PARAMETER;
  const SETTINGS_BLOB_STORE_PROTOCOL* store = TRY(LocateBlobStore());
  if (size > UI_BACKUP_SLOT_SIZE || slot >= gBlob.Size / UI_BACKUP_SLOT_SIZE) return GUI_STATUS_OUT_OF_RANGE;
  const PoolBytes blob = TRY(ReadBlob(*store));

  uint8_t* place = blob.data() + slot * UI_BACKUP_SLOT_SIZE;
  if (!write) {
    CopyMem(buffer, place, size);
    return EFI_SUCCESS;
  }
  CopyMem(place, buffer, size);
  uint64_t blobSize = blob.size();
  return store->Access(SETTINGS_BLOB_WRITE, &gSettingsBlobKeyGuid, blob.data(), &blobSize);
}

EFI_STATUS ReadVariableAlloc(const char16_t* name, const EFI_GUID& vendor, size_t* size, void** buffer,
                             uint32_t* attributes) {
  if (size == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  if (*buffer == nullptr) *size = 0;
  const EFI_STATUS status = gRT->GetVariable(name, &vendor, attributes, size, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  FreePool(std::exchange(*buffer, nullptr));
  *buffer = AllocateZeroPool(*size);
  if (*buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  return gRT->GetVariable(name, &vendor, attributes, size, *buffer);
}
