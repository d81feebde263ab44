#include "gui/engine/forms/journal.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/journal_ring.h"
#include "gui/engine/window/messages.h"
#include "lib/module.h"
#include "record/gui_message_ids.h"

constinit CHANGE_JOURNAL gJournal;

namespace {

// Set only while JournalPointerChange runs.
constinit const void* gPendingOldValue = nullptr;

// Of the same width and the same bytes; a wider value is compared by its bytes, not by its buffer's address.
bool JournalValueEquals(const JournalValue& value, ByteView data) { return SameBytes(value.Bytes(), data); }

void JournalFreeEntry(CHANGE_JOURNAL_ENTRY& entry) {
  entry.Old.Free();
  entry.New.Free();
  FreePool(entry.Prompt);
  entry = {};
}

void JournalDropNewest() {
  JournalFreeEntry(gJournal.Newest());
  gJournal.Head = (gJournal.Head + CHANGE_JOURNAL::kSlots - 1) % CHANGE_JOURNAL::kSlots;
}

void Append(const CHANGE_JOURNAL_ENTRY& entry) {
  if (gJournal.Count() == CHANGE_JOURNAL::kSlots - 1) {
    JournalFreeEntry(gJournal.FromOldest(0));
    gJournal.Tail = (gJournal.Tail + 1) % CHANGE_JOURNAL::kSlots;
  }
  // A clear that kept its buffers may have left some in the slot.
  JournalFreeEntry(gJournal.Entries[gJournal.Head]);
  gJournal.Entries[gJournal.Head] = entry;
  gJournal.Head = (gJournal.Head + 1) % CHANGE_JOURNAL::kSlots;
}

// Settings of the user interface itself take effect at once, whether or not they are journalled.
void AnnounceUiSetting(uint32_t store, uint32_t offset, ByteView data) {
  uint64_t value = 0;
  if (data.size() > sizeof value) return;
  CopyBytes(MutableBytesOf(value), data);
  const uint64_t kind =
      EngineCheck(ENGINE_CHECK_UI_SETTING_KIND, offset << 16 | (store & 0xFFFF), data.size(), AddressOf(data.data()));
  switch (kind) {
    case ENGINE_UI_SETTING_NONE: return;
    case ENGINE_UI_SETTING_LANGUAGE: value = static_cast<uint16_t>(value); break;
    case ENGINE_UI_SETTING_MOUSE_SPEED:
    case ENGINE_UI_SETTING_THEME: value = static_cast<uint8_t>(value); break;
    default: break;
  }
  WndPostMessage(nullptr, GUI_CMD_UI_SETTING_CHANGED, kind, value);
}

bool IsJournalled(uint32_t store, uint32_t offset, size_t width) {
  if (gJournal.Nesting <= 0 || store == ENGINE_STORE_BOOT_ORDER) return false;
  if (store >= JOURNAL_INDEX_SYSTEM_TIME) return true;
  const ENGINE_OFFSET_TABLE* table = gEngine.VarStores;
  if (table == nullptr || store >= table->Count) return false;
  const auto* record = PointerAt<const ENGINE_STORE_RECORD>(AddressOf(table) + table->Offsets()[store]);
  return offset != 0 || width != record->Size;
}

// Makes the setting's entry the newest. False when it has none.
bool MoveToNewest(uint32_t store, uint32_t offset) {
  const size_t count = gJournal.Count();
  for (size_t age = count; age-- > 0;) {
    const CHANGE_JOURNAL_ENTRY& entry = gJournal.FromOldest(age);
    if (entry.Store != store || entry.Offset != offset) continue;
    for (; age + 1 < count; ++age) std::swap(gJournal.FromOldest(age), gJournal.FromOldest(age + 1));
    return true;
  }
  return false;
}

// True when the change needs a new entry; a setting that already has one is dealt with here.
bool JournalPrepareChange(uint32_t store, uint32_t offset, ByteView data) {
  AnnounceUiSetting(store, offset, data);
  if (!IsJournalled(store, offset, data.size())) return false;
  if (!MoveToNewest(store, offset)) return true;

  CHANGE_JOURNAL_ENTRY& entry = gJournal.Newest();
  if (JournalValueEquals(entry.Old, data)) {
    JournalDropNewest();
  } else if (!JournalValueEquals(entry.New, data)) {
    entry.New.Assign(data);
  }
  return false;
}

EFI_STATUS ReadOldValue(uint32_t store, uint32_t offset, MutableByteView value) {
  if (store == JOURNAL_INDEX_SYSTEM_TIME) {
    EFI_TIME now{};
    RETURN_IF_ERROR(gRT->GetTime(&now, nullptr));
    CopyBytes(value, BytesOf(now));
    return EFI_SUCCESS;
  }
  if (store == JOURNAL_INDEX_POINTER_VALUE) {
    if (gPendingOldValue == nullptr) return EFI_NOT_READY;
    CopyMem(value.data(), std::exchange(gPendingOldValue, nullptr), value.size());
    return EFI_SUCCESS;
  }
  return gEngine.Utilities->ReadValue(store, offset, value.size(), value.data());
}

bool ShowsStoredField(ENGINE_CONTROL_TYPE type) {
  switch (type) {
    case ENGINE_CONTROL_DATE:
    case ENGINE_CONTROL_TIME:
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX:
    case ENGINE_CONTROL_NUMERIC:
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_PASSWORD:
    case ENGINE_CONTROL_POPUP_STRING:
    case ENGINE_CONTROL_POPUP_EDIT: return true;
    default: return false;
  }
}

}  // namespace

EFI_STATUS JournalValue::Assign(ByteView bytes) {
  JournalValue value;
  value.width_ = bytes.size();
  if (value.IsBuffer()) {
    value.buffer_ = TRY(PoolBytes::CopyOf(bytes)).Release().data();
  } else {
    CopyMem(&value.number_, bytes.data(), bytes.size());
  }
  Free();
  *this = value;
  return EFI_SUCCESS;
}

void JournalValue::Free() {
  if (IsBuffer()) FreePool(buffer_);
  *this = {};
}

const ENGINE_CONTROL_RECORD* JournalFindControl(uint32_t store, uint32_t offset) {
  return FormFindControlRecord([&](const ENGINE_CONTROL_RECORD& record) {
    return ShowsStoredField(record.Type) && record.StoreIndex == store &&
           gEngine.Utilities->GetValueOffset(record.Opcode) == offset && ControlValueId(&record) != 0 &&
           gEngine.Utilities->GetCondition(&record) != ENGINE_CONDITION_SUPPRESSED;
  });
}

EFI_STATUS JournalSettingChange(uint32_t store, uint32_t offset, size_t width, const void* data) {
  if (data == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  const ByteView newValue = ByteView::At(data, width);
  if (!JournalPrepareChange(store, offset, newValue)) return EFI_NOT_READY;

  const ENGINE_CONTROL_RECORD* control = JournalFindControl(store, offset);
  if (control != nullptr && gEngine.Utilities->GetCondition(control) != ENGINE_CONDITION_NORMAL)
    return EFI_ACCESS_DENIED;

  const PoolBytes oldValue = TRY(PoolBytes::Allocate(width));
  RETURN_IF_ERROR(ReadOldValue(store, offset, oldValue.Bytes()));
  if (SameBytes(oldValue.Bytes(), newValue)) return EFI_SUCCESS;

  CHANGE_JOURNAL_ENTRY entry;
  entry.Store = store;
  entry.Offset = offset;
  if (IsError(entry.Old.Assign(oldValue.Bytes())) || IsError(entry.New.Assign(newValue))) {
    JournalFreeEntry(entry);
    return EFI_OUT_OF_RESOURCES;
  }
  if (control != nullptr) entry.Prompt = FormFetchString(control->Handle, ControlValueId(control)).Release();
  Append(entry);
  return EFI_SUCCESS;
}

EFI_STATUS JournalTimeChange(const EFI_TIME* time) {
  return JournalSettingChange(JOURNAL_INDEX_SYSTEM_TIME, 0, sizeof *time, time);
}

EFI_STATUS JournalPointerChange(uint32_t formId, size_t width, const void* oldValue, const void* newValue) {
  if (gPendingOldValue != nullptr) return EFI_ALREADY_STARTED;
  gPendingOldValue = oldValue;
  const EFI_STATUS status =
      JournalSettingChange(JOURNAL_INDEX_POINTER_VALUE, static_cast<uint16_t>(formId), width, newValue);
  gPendingOldValue = nullptr;
  return status;
}

EFI_STATUS JournalUndoLast() {
  if (gJournal.Count() == 0) return EFI_NO_MEDIA;
  const int64_t nesting = std::exchange(gJournal.Nesting, 0);
  const CHANGE_JOURNAL_ENTRY& entry = gJournal.Newest();
  const ByteView old = entry.Old.Bytes();
  const EFI_STATUS status = gEngine.Utilities->WriteValue(entry.Store, entry.Offset, old.size(), old.data());
  if (!IsError(status)) JournalDropNewest();
  gJournal.Nesting = nesting;
  return status;
}

EFI_STATUS JournalClear(bool keepBuffers) {
  if (!keepBuffers) {
    for (CHANGE_JOURNAL_ENTRY& entry : gJournal.Entries) JournalFreeEntry(entry);
  }
  gJournal.Head = gJournal.Tail = 0;
  return EFI_SUCCESS;
}

int64_t JournalEnable(bool on) { return gJournal.Nesting += on ? 1 : -1; }
