#include "platform/engine/stores.h"

#include "lib/protocols.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/controls.h"
#include "platform/engine/defaults.h"
#include "platform/engine/languages.h"
#include "platform/engine/string_table.h"

namespace engine {

constinit ENGINE_VARIABLE gWorkingCopies[kStoreCount] = {};

namespace {

struct StoreTableImage {
  ENGINE_OFFSET_TABLE Table;
  uint32_t Offsets[kStoreCount];
  ENGINE_STORE_RECORD Records[kStoreCount];
};

// The stores that the variable services refused at the last save, and whether a store failed for another reason, such
// as the flash. Either way the store keeps its changes.
constinit bool gRefused[kStoreCount] = {};
constinit bool gSaveBroken = false;
// Settings that share a field are named once; the box has no room for more than this many anyway.
constexpr size_t kMostRefusedNamed = 32;

constinit StoreTableImage gTable = {};
constinit std::span<uint8_t> gSavedCopies[kStoreCount] = {};

EFI_STATUS LoadStore(const Store& store) {
  const PoolBytes contents = TRY(PoolBytes::Allocate(store.Size));
  if (ReadVariableInto(store.Name, store.Vendor, contents.Bytes()).ValueOr(0) != store.Size)
    FillDefaults(*gSession.Forms, store, contents);
  return AddStore(store.Index, store.Name, store.Vendor, contents.Bytes(), store.Attributes);
}

EFI_STATUS WriteStore(uint32_t index, ByteView data) {
  const ENGINE_STORE_RECORD& record = gTable.Records[index];
  return WriteVariable(record.Name, record.VendorGuid, record.Attributes, data);
}

EFI_STATUS SaveStore(uint32_t index) {
  const ByteView data = MutableByteView(StoreData(index));
  if (index == ENGINE_STORE_LANGUAGE) {
    RETURN_IF_ERROR(SaveLanguage());
  } else if (!SameBytes(data, gSavedCopies[index])) {
    RETURN_IF_ERROR(WriteStore(index, data));
  }
  CopyBytes(gSavedCopies[index], data);
  return EFI_SUCCESS;
}

Result<MutableByteView> StoreNamed(const char16_t* name, const EFI_GUID* vendor) {
  if (name == nullptr || vendor == nullptr) return Fail(EFI_INVALID_PARAMETER);
  for (uint32_t index = 0; index < kStoreCount; ++index) {
    const ENGINE_STORE_RECORD& record = gTable.Records[index];
    if (record.Size != 0 && record.VendorGuid == *vendor && TextView(name) == record.Name)
      return MutableByteView(StoreData(index));
  }
  return Fail(EFI_NOT_FOUND);
}

EFI_STATUS GetBrowserData(size_t* size, void* data, const EFI_GUID* vendor, const char16_t* name) {
  const MutableByteView store = TRY(StoreNamed(name, vendor));
  if (std::exchange(*size, store.size()) < store.size()) return EFI_BUFFER_TOO_SMALL;
  CopyMem(data, store.data(), store.size());
  return EFI_SUCCESS;
}

EFI_STATUS SetBrowserData(size_t size, const void* data, const EFI_GUID* vendor, const char16_t* name) {
  const MutableByteView store = TRY(StoreNamed(name, vendor));
  if (size > store.size()) return EFI_BAD_BUFFER_SIZE;
  CopyMem(store.data(), data, size);
  return EFI_SUCCESS;
}

}  // namespace

constinit const BROWSER_DATA_PROTOCOL kBrowserData = {GetBrowserData, SetBrowserData};

EFI_STATUS OpenStores() {
  gTable.Table.Count = kStoreCount;
  for (uint32_t index = 0; index < kStoreCount; ++index)
    gTable.Offsets[index] = AddressOf(&gTable.Records[index]) - AddressOf(&gTable);
  EFI_STATUS status = EFI_SUCCESS;
  ForEachStore(*gSession.Forms, [&](const Store& store) {
    if (!IsError(status)) status = LoadStore(store);
  });
  return status;
}

void CloseStores() {
  gTable = {};
  for (uint32_t index = 0; index < kStoreCount; ++index) {
    gWorkingCopies[index] = {};
    gSavedCopies[index] = {};
  }
}

EFI_STATUS AddStore(uint32_t index, const char16_t* name, const EFI_GUID& vendor, ByteView contents,
                    uint32_t attributes) {
  if (index >= kStoreCount || gWorkingCopies[index].Buffer != nullptr) return EFI_INVALID_PARAMETER;
  const std::span<uint8_t> working = TRY(gSession.Memory.Allocate<uint8_t>(contents.size()));
  gSavedCopies[index] = TRY(gSession.Memory.Allocate<uint8_t>(contents.size()));
  CopyBytes(working, contents);
  CopyBytes(gSavedCopies[index], contents);
  gWorkingCopies[index] = {working.data(), working.size()};

  ENGINE_STORE_RECORD& record = gTable.Records[index];
  record.VendorGuid = vendor;
  record.Attributes = attributes;
  record.Size = contents.size();
  StrCopy(record.Name, TextView(name));
  return EFI_SUCCESS;
}

ENGINE_OFFSET_TABLE* StoreTable() { return &gTable.Table; }

std::span<uint8_t> StoreData(uint32_t store) {
  if (store >= kStoreCount) return {};
  return {static_cast<uint8_t*>(gWorkingCopies[store].Buffer), gWorkingCopies[store].Size};
}

ByteView SavedStoreData(uint32_t store) { return gSavedCopies[store]; }

EFI_STATUS ReadValue(uint32_t store, size_t offset, size_t width, void* data) {
  if (store >= kStoreCount || data == nullptr) return EFI_INVALID_PARAMETER;
  CopyMem(data, TRY(MutableByteView(StoreData(store)).Slice(offset, width)).data(), width);
  return EFI_SUCCESS;
}

EFI_STATUS WriteValue(uint32_t store, size_t offset, size_t width, const void* data) {
  if (store >= kStoreCount || data == nullptr) return EFI_INVALID_PARAMETER;
  const MutableByteView field = TRY(MutableByteView(StoreData(store)).Slice(offset, width));
  if (gSession.Hooks != nullptr) gSession.Hooks->JournalSettingChange(store, offset, width, data);
  CopyMem(field.data(), data, width);
  return EFI_SUCCESS;
}

uint64_t ReadField(Field field) {
  uint64_t value = 0;
  if (field.Width <= sizeof value) ReadValue(field.Store, field.Offset, field.Width, &value);
  return value;
}

EFI_STATUS WriteField(Field field, uint64_t value) {
  if (field.Width == 0 || field.Width > sizeof value) return EFI_INVALID_PARAMETER;
  return WriteValue(field.Store, field.Offset, field.Width, &value);
}

void ReplaceStore(uint32_t store, ByteView contents) {
  const MutableByteView working = StoreData(store);
  ForEachItem(*gSession.Forms, [&](const Item& item) {
    const Field& field = item.Storage;
    const auto from = working.Slice(field.Offset, field.Width);
    const auto to = contents.Slice(field.Offset, field.Width);
    if (field.Store == store && from && to && !SameBytes(*from, *to))
      WriteValue(store, field.Offset, field.Width, to->data());
  });
  CopyBytes(working, contents);
  SyncAllControls();
  gSession.App.Redraw = true;
}

EFI_STATUS LoadDefaults() {
  EFI_STATUS status = EFI_SUCCESS;
  ForEachStore(*gSession.Forms, [&](const Store& store) {
    if (!store.IsSetting) return;
    const auto defaults = PoolBytes::Allocate(store.Size);
    if (!defaults) {
      status = defaults.Status();
      return;
    }
    FillDefaults(*gSession.Forms, store, *defaults);
    ReplaceStore(store.Index, defaults->Bytes());
  });
  return status;
}

void RestorePreviousValues() {
  for (uint32_t index = 0; index < kStoreCount; ++index) ReplaceStore(index, gSavedCopies[index]);
  if (gSession.Hooks != nullptr) gSession.Hooks->JournalClear(false);
}

void JournalUnsavedChanges() {
  if (gSession.Hooks == nullptr || gSession.Hooks->JournalClear == nullptr) return;
  gSession.Hooks->JournalClear(false);
  ForEachItem(*gSession.Forms, [](const Item& item) {
    const Field field = item.Storage;
    if (field.Width == 0 || field.Store >= kStoreCount) return;
    const auto now = MutableByteView(StoreData(field.Store)).Slice(field.Offset, field.Width);
    const auto saved = MutableByteView(gSavedCopies[field.Store]).Slice(field.Offset, field.Width);
    if (!now || !saved || SameBytes(*now, *saved)) return;
    const Result<PoolBytes> changed = PoolBytes::CopyOf(*now);
    if (!changed) return;
    // The journal takes the old value from the store, before the change is written again.
    CopyBytes(*now, *saved);
    WriteValue(field.Store, field.Offset, field.Width, changed->Bytes().data());
  });
}

EFI_STATUS SaveStores() {
  if (gSession.Forms == nullptr) return EFI_NOT_READY;
  // Setup services store the variables that they know. Whether every change arrived is settled below, where writing
  // the same contents again costs no flash.
  if (const auto* services = FindProtocol<SETUP_HOOK_PROTOCOL>(gSetupHookProtocolGuid)) {
    services->RefreshVariables();
    services->ApplyToBrowser();
    services->SaveVariables();
  }
  // A store that the variable services refuse, as they refuse some once a boot option has run, costs the others
  // nothing.
  EFI_STATUS firstError = EFI_SUCCESS;
  gSaveBroken = false;
  for (uint32_t index = 0; index < kStoreCount; ++index) {
    const EFI_STATUS status = SaveStore(index);
    gRefused[index] = IsRefusedWrite(status);
    if (IsError(status) && !gRefused[index]) gSaveBroken = true;
    if (!IsError(firstError)) firstError = status;
  }
  JournalUnsavedChanges();
  return firstError;
}

bool ListRefusedSettings(std::span<char16_t> out) {
  if (gSession.Forms == nullptr || gSaveBroken) return false;
  Field named[kMostRefusedNamed] = {};
  size_t count = 0;
  ForEachItem(*gSession.Forms, [&](const Item& item) {
    const Field field = item.Storage;
    if (count == kMostRefusedNamed || field.Width == 0 || field.Store >= kStoreCount || !gRefused[field.Store] ||
        item.Prompt.English == nullptr)
      return;
    const auto now = MutableByteView(StoreData(field.Store)).Slice(field.Offset, field.Width);
    const auto saved = SavedStoreData(field.Store).Slice(field.Offset, field.Width);
    if (!now || !saved || SameBytes(*now, *saved)) return;
    for (const Field& each : std::span(named).first(count)) {
      if (each.Store == field.Store && each.Offset == field.Offset) return;
    }
    named[count++] = field;
    StrAppend(out, u"\n");
    StrAppend(out, Translated(item.Prompt.English));
  });
  return count != 0;
}

void NameRefusedSettings(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  if (!out.empty()) out[0] = 0;
  ListRefusedSettings(out);
}

}  // namespace engine
