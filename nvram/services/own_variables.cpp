#include "nvram/services/own_variables.h"

#include <array>

#include "lib/variables.h"
#include "nvram/mailbox.h"
#include "nvram/policy/firmware_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/store/environment.h"
#include "nvram/store/name_index.h"
#include "nvram/store/record_writer.h"
#include "nvram/store/scratch.h"
#include "nvram/variable_guids.h"

namespace {

constexpr uint32_t kCounterAttributes = VARIABLE_NV_BS_RT;

std::array<NVRAM_STORE_DESCRIPTOR*, 2> WritableStores() { return {gNvramState.NvStore, gNvramState.VolatileStore}; }

// A record marked for signed writes, whatever kind of signature its extension names: the write core holds every later
// write to the mark, so a record with it but with no kind named would refuse unsigned writes as well as signed ones.
bool IsSigned(NvarRecord head) { return head.Has(NVAR_ATTR_AUTH_WRITE); }

// What the driver itself stores: no signature, its attributes and its size. Anything else was someone else's.
bool IsDriversCounter(const FoundVariable& counter) {
  return !IsSigned(counter.Head) && NvarGetAttributes(counter.Head) == kCounterAttributes &&
         counter.Data().size() == sizeof(uint32_t);
}

bool HasTableSize(const NvramFirmwareVariable& entry, size_t size) { return entry.Size == 0 || size == entry.Size; }

bool IsInTableForm(const NvramFirmwareVariable& entry, const FoundVariable& stored) {
  return !IsSigned(stored.Head) && NvarGetAttributes(stored.Head) == entry.Attributes &&
         HasTableSize(entry, stored.Data().size());
}

// A write that would store nothing new: the same attributes, no signature, and the same bytes.
bool LeavesAsItIs(const SetVariableRequest& request) {
  const FoundVariable current = NvramFindVariable(request.Name, *request.Guid);
  if (!current || IsSigned(current.Head)) return false;
  if (NvarGetAttributes(current.Head) != (request.Attributes & ~EFI_VARIABLE_APPEND_WRITE)) return false;
  return request.Has(EFI_VARIABLE_APPEND_WRITE) ? request.DataSize == 0 : SameBytes(request.Bytes(), current.Data());
}

// The stored copy of a variable that only has a default in an overlay is not the writable stores' business.
FoundVariable FindStored(VariableName name, const EFI_GUID& vendor) {
  return NvramFindWritable(NvramFindVariable(name, vendor));
}

EFI_STATUS StoreInTableForm(const NvramFirmwareVariable& entry, const char16_t* name, ByteView contents) {
  return NvramSetDriverVariable({name, entry.Vendor, entry.Attributes, contents.size(), contents.data()});
}

// The contents of `stored`, in the table's form. Where the entry has a spare, the contents wait there while the
// variable is deleted and created again, so that a power cut in between loses nothing.
void StoreAgain(const NvramFirmwareVariable& entry, const char16_t* name, const FoundVariable& stored) {
  const ByteView data = stored.Data();
  const ScratchSlot copy(data.size());
  if (!copy) return;
  CopyBytes(std::span(copy.Bytes(), data.size()), data);
  const ByteView contents(copy.Bytes(), data.size());
  const EFI_GUID& vendor = *entry.Vendor;
  if (!entry.Spare.empty()) {
    const NvramFirmwareVariable* spare = NvramFindFirmwareVariable(entry.Spare, vendor);
    if (spare == nullptr) return;
    // One in another form is nobody's, and would refuse the write.
    if (const FoundVariable other = FindStored(entry.Spare, vendor); other && !IsInTableForm(*spare, other)) {
      if (IsError(NvramRemoveVariable(entry.Spare, vendor))) return;
    }
    if (IsError(StoreInTableForm(*spare, entry.Spare.data(), contents))) return;
  }
  if (IsError(NvramRemoveVariable(name, vendor))) return;
  if (IsError(StoreInTableForm(entry, name, contents))) return;
  if (!entry.Spare.empty()) NvramRemoveVariable(entry.Spare, vendor);
}

// A spare in the table's form holds what was being stored when the power went. Unless the variable has it already,
// the move resumes; either way the spare goes.
void FinishMove(const NvramFirmwareVariable& entry) {
  const EFI_GUID& vendor = *entry.Vendor;
  const NvramFirmwareVariable* spareEntry = NvramFindFirmwareVariable(entry.Spare, vendor);
  const FoundVariable spare = FindStored(entry.Spare, vendor);
  if (spareEntry == nullptr || !spare || !IsInTableForm(*spareEntry, spare)) return;
  const FoundVariable stored = FindStored(entry.Name, vendor);
  if (!stored || !IsInTableForm(entry, stored) || !SameBytes(stored.Data(), spare.Data())) {
    StoreAgain(entry, entry.Name.data(), spare);
  } else {
    NvramRemoveVariable(entry.Spare, vendor);
  }
}

bool IsInOtherForm(const NvramFirmwareVariable& entry, VariableName name) {
  const FoundVariable stored = FindStored(name, *entry.Vendor);
  return stored && !IsInTableForm(entry, stored);
}

void Settle(const NvramFirmwareVariable& entry, const char16_t* name) {
  const FoundVariable stored = FindStored(name, *entry.Vendor);
  if (!stored || IsInTableForm(entry, stored)) return;
  const bool keep = HasTableSize(entry, stored.Data().size()) && !stored.Data().empty() &&
                    (entry.OtherForm == NvramOtherForm::StoreAgain ||
                     (entry.OtherForm == NvramOtherForm::StoreAgainUnlessSigned && !IsSigned(stored.Head)));
  if (keep) {
    StoreAgain(entry, name, stored);
  } else {
    NvramRemoveVariable(name, *entry.Vendor);
  }
}

// An entry for every name under its vendor: each stored name in turn. Settling one rewrites the store, so the walk
// begins again after each, and ends when no name in another form is left or one cannot be settled.
void SettleEveryName(const NvramFirmwareVariable& entry) {
  constexpr size_t kMaxNameLength = 63;  // the firmware's own names are far shorter
  char16_t name[kMaxNameLength + 1];
  while (true) {
    bool found = false;
    for (NVRAM_STORE_DESCRIPTOR* store : WritableStores()) {
      if (store == nullptr) continue;
      for (NvarRecord head = NvarFirstVariable(*store); head && !found; head = NvarNextVariable(head)) {
        const VariableName stored = head.Name();
        if (head.VendorGuid() != *entry.Vendor || stored.Length() > kMaxNameLength) continue;
        if (!IsInOtherForm(entry, stored)) continue;
        stored.CopyTo(name);
        found = true;
      }
      if (found) break;
    }
    if (!found) return;
    Settle(entry, name);
    if (IsInOtherForm(entry, name)) return;
  }
}

void Settle(const NvramFirmwareVariable& entry) {
  if (entry.OtherForm == NvramOtherForm::OwnersStart) return;
  if (entry.Name.empty()) return SettleEveryName(entry);
  if (!entry.Spare.empty()) FinishMove(entry);
  Settle(entry, entry.Name.data());
}

}  // namespace

EFI_STATUS NvramFilterFirmwareVariables(const SetVariableRequest& request) {
  const NvramFirmwareVariable* entry = NvramFindFirmwareVariable(request.Name, *request.Guid);
  if (entry == nullptr || NvramIsSmmProtocolCaller()) return EFI_UNSUPPORTED;
  // Read-only to every caller, as the secure-boot state's read-only variables are: whatever the bytes, even the ones
  // it holds. No save writes them, so nothing that saves without a change meets this answer.
  if (entry->Until == NvramWritable::Never) return EFI_WRITE_PROTECTED;
  const bool open = entry->MayBeChangedIn(NvramCurrentBootPhase());
  if (!request.IsWrite()) return open || entry->DeleteAlwaysOpen ? EFI_UNSUPPORTED : EFI_WRITE_PROTECTED;
  // So that a save without a change never fails. What is stored is in the table's form.
  if (LeavesAsItIs(request)) return EFI_SUCCESS;
  if (!open) return EFI_WRITE_PROTECTED;

  // An append could only make a record of a fixed size longer.
  const bool sizeFits =
      entry->Size == 0 || (request.DataSize == entry->Size && !request.Has(EFI_VARIABLE_APPEND_WRITE));
  const bool tableForm = (request.Attributes & ~EFI_VARIABLE_APPEND_WRITE) == entry->Attributes && sizeFits;
  return tableForm ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
}

void NvramSettleFirmwareVariables() {
  for (const NvramFirmwareVariable& entry : NvramFirmwareVariables()) Settle(entry);
}

EFI_STATUS NvramRemoveVariable(VariableName name, const EFI_GUID& guid) {
  EFI_STATUS status = EFI_SUCCESS;
  bool removed = false;
  for (NVRAM_STORE_DESCRIPTOR* store : WritableStores()) {
    if (store == nullptr) continue;
    if (const NvarRecord head = NvramFindInStore(name, guid, *store)) {
      removed = true;
      if (const EFI_STATUS deleted = NvramDeleteRecord(head, *store); IsError(deleted)) status = deleted;
    }
  }
  if (removed) NvramIndexRebuild();
  return status;
}

void NvramClearPrivateVariables() {
  bool removed = false;
  for (NVRAM_STORE_DESCRIPTOR* store : WritableStores()) {
    if (store == nullptr) continue;
    for (NvarRecord head = NvarFirstVariable(*store); head; head = NvarNextVariable(head)) {
      if (head.VendorGuid() != gNvramSmmCommGuid) continue;
      NvramDeleteRecord(head, *store);
      removed = true;
    }
  }
  if (removed) NvramIndexRebuild();
}

EFI_STATUS NvramAdvanceHighCount(uint32_t* high) {
  uint32_t stored = 0;
  if (const FoundVariable counter = NvramFindVariable(kMonotonicCounterName, gFirmwareVendorVariableGuid)) {
    if (const auto value = ByteView(counter.Data()).Load<uint32_t>()) stored = *value;
    // Signed, or with other attributes, it would refuse the driver's own write.
    if (!IsDriversCounter(counter)) {
      RETURN_IF_ERROR(NvramRemoveVariable(kMonotonicCounterName, gFirmwareVendorVariableGuid));
    }
  }
  const uint32_t next = stored + 1;
  RETURN_IF_ERROR(NvramSetDriverVariable(
      {kMonotonicCounterName, &gFirmwareVendorVariableGuid, kCounterAttributes, sizeof(next), &next}));
  *high = next;
  return EFI_SUCCESS;
}
