#include "gui/engine/settings/ui_settings.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/window/messages.h"
#include "lib/bytes.h"
#include "lib/pool.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/settings_blob_store.h"

namespace {

constinit UI_SETTINGS_RECORD gRecord{};
constinit bool gLoaded = false;

Result<PoolBytes> ReadBlob(const SETTINGS_BLOB_STORE_PROTOCOL& store) {
  uint64_t size = 0;
  const EFI_STATUS probe = store.Access(SETTINGS_BLOB_READ, &gSettingsBlobKeyGuid, nullptr, &size);
  if (probe != EFI_BUFFER_TOO_SMALL) RETURN_IF_ERROR(probe);
  PoolBytes blob = TRY(PoolBytes::Allocate(size));
  RETURN_IF_ERROR(store.Access(SETTINGS_BLOB_READ, &gSettingsBlobKeyGuid, blob.data(), &size));
  return blob;
}

Result<UI_SETTINGS_RECORD> ReadBackup() {
  UI_SETTINGS_RECORD record{};
  RETURN_IF_ERROR(UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, /*write=*/false, sizeof record, &record));
  return record;
}

Result<UI_SETTINGS_RECORD> ReadStored() {
  const PoolBytes bytes = TRY(ReadVariableBytes(kUiSettingsVariable, gUiSettingsVariableGuid));
  return bytes.Bytes().Load<UI_SETTINGS_RECORD>();
}

bool Adopt(const Result<UI_SETTINGS_RECORD>& record) {
  if (!record || record->Magic != UI_SETTINGS_MAGIC) return false;
  gRecord = *record;
  gLoaded = true;
  // A resolution holds for one visit only, so that one the monitor cannot show does not lock the user out.
  gRecord.ScreenWidth = 0;
  gRecord.ScreenHeight = 0;
  return true;
}

void BuildDefaults() {
  gRecord = {.Magic = UI_SETTINGS_MAGIC};
  gLoaded = true;
  if (EngineQuery(ENGINE_QUERY_START_EASY) == 0) gRecord.Flags |= UI_SETTINGS_ADVANCED_MODE;
  UiSettingsFetchEngineBlock();
  gPageServices.ResetQuickAccessOrder();
}

// The CRC goes second, and only after the record: while it differs, the next save tries again.
EFI_STATUS WriteIfChanged(uint32_t crc) {
  if (ReadVariable<uint32_t>(kUiSettingsCrcVariable, gUiSettingsVariableGuid).ValueOr(0) == crc) return EFI_SUCCESS;
  RETURN_IF_ERROR(WriteVariable(kUiSettingsVariable, gUiSettingsVariableGuid, VARIABLE_NV_BS_RT, BytesOf(gRecord)));
  return WriteVariable(kUiSettingsCrcVariable, gUiSettingsVariableGuid, VARIABLE_NV_BS_RT, BytesOf(crc));
}

EFI_STATUS BackUpIfChanged(uint32_t crc) {
  const Result<UI_SETTINGS_RECORD> backup = ReadBackup();
  if (backup && Crc32(BytesOf(*backup)) == crc) return EFI_SUCCESS;
  return UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, /*write=*/true, sizeof gRecord, &gRecord);
}

}  // namespace

UI_SETTINGS_RECORD* UiSettings() { return gLoaded ? &gRecord : nullptr; }
void UiSettingsDiscard() { gLoaded = false; }
uint32_t UiSettingsCrc() { return Crc32(BytesOf(gRecord)); }

EFI_STATUS UiSettingsLoad() {
  UiSettingsDiscard();
  if (Adopt(ReadStored()) || (gEngine.KeepSettingsBackup && Adopt(ReadBackup()))) return EFI_SUCCESS;
  return UiSettingsSave(/*backup=*/true);
}

EFI_STATUS UiSettingsSave(bool backup) {
  if (!gLoaded) BuildDefaults();
  const uint32_t crc = UiSettingsCrc();
  const EFI_STATUS written = WriteIfChanged(crc);
  if (!backup || !gEngine.KeepSettingsBackup) return written;
  const EFI_STATUS backedUp = BackUpIfChanged(crc);
  return IsError(written) ? written : backedUp;
}

EFI_STATUS UiSettingsFetchEngineBlock() {
  if (gEngine.HostCallback == nullptr) return GUI_STATUS_DONE;
  ZeroMem(gRecord.Favorites, sizeof gRecord.Favorites);
  GUI_MESSAGE request = MakeMessage(nullptr, ENGINE_REQ_SETTINGS_BLOCK);
  if (!EngineRequest(request)) return request.Result;
  const size_t count = request.P1 < FAVORITES_SLOTS ? request.P1.Raw : FAVORITES_SLOTS;
  CopyMem(gRecord.Favorites, request.P2.As<const uint32_t*>(), count * sizeof(uint32_t));
  return EFI_SUCCESS;
}

EFI_STATUS UiSettingsBackupAccess(uint64_t slot, bool write, uint64_t size, void* buffer) {
  if (buffer == nullptr) return GUI_STATUS_NULL_POINTER;
  if (slot > UI_BACKUP_SLOT_FANS) return EFI_INVALID_PARAMETER;
  const auto* store = TRY(LocateProtocol<SETTINGS_BLOB_STORE_PROTOCOL>(gSettingsBlobStoreProtocolGuid));
  const PoolBytes blob = TRY(ReadBlob(*store));
  if (size > UI_BACKUP_SLOT_SIZE || slot >= blob.size() / UI_BACKUP_SLOT_SIZE) return GUI_STATUS_OUT_OF_RANGE;

  uint8_t* place = blob.data() + slot * UI_BACKUP_SLOT_SIZE;
  if (!write) {
    CopyMem(buffer, place, size);
    return EFI_SUCCESS;
  }
  CopyMem(place, buffer, size);
  uint64_t blobSize = blob.size();
  return store->Access(SETTINGS_BLOB_WRITE, &gSettingsBlobKeyGuid, blob.data(), &blobSize);
}
