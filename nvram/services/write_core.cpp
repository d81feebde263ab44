#include "nvram/auth/authenticated_write.h"
#include "nvram/policy/firmware_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/validation.h"
#include "nvram/services/write.h"
#include "nvram/store/defaults.h"
#include "nvram/store/keep_lists.h"
#include "nvram/store/name_index.h"
#include "nvram/store/rebuild.h"
#include "nvram/store/record_writer.h"
#include "nvram/variable_guids.h"

constinit bool gNvramUpdateBusy = false;

namespace {

constexpr size_t kMaxDataSize = 0xFFFF;

// What exists of a variable, and the store that a request for it changes.
struct Placement {
  FoundVariable Visible;   // what reads see
  FoundVariable Writable;  // nothing for a new variable, or one that only has a default
  NVRAM_STORE_DESCRIPTOR* Target;

  const FoundVariable& Current() const { return Writable ? Writable : Visible; }
  ByteView CurrentData() const { return Current() ? ByteView(Current().Data()) : ByteView(); }
};

Result<Placement> Place(const SetVariableRequest& request) {
  Placement place{};
  place.Visible = NvramFindVariable(request.Name, *request.Guid);
  place.Writable = NvramFindWritable(place.Visible);
  bool nonVolatile = request.Has(EFI_VARIABLE_NON_VOLATILE);

  if (const NvarRecord head = place.Current().Head) {
    if (NvramAtRuntime() && !head.Has(NVAR_ATTR_RUNTIME)) return Fail(EFI_INVALID_PARAMETER);
    // A delete need not say which kind of store it means.
    if (request.Has(EFI_VARIABLE_BOOTSERVICE_ACCESS) && nonVolatile != head.Store().IsNonVolatile()) {
      return Fail(EFI_INVALID_PARAMETER);
    }
    if (place.Writable) nonVolatile = head.Store().IsNonVolatile();
  }
  place.Target = nonVolatile ? gNvramState.NvStore : gNvramState.VolatileStore;
  return place;
}

Result<Placement> PlaceInHealthyStore(const SetVariableRequest& request) {
  // A repair moves the records, so the variable has to be found again. Two in a row mean the flash is failing.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Placement place = TRY(Place(request));
    const EFI_STATUS health = NvramRecoverStore(*place.Target);
    RETURN_IF_ERROR(health);
    if (health == EFI_SUCCESS) return place;
  }
  return Fail(EFI_DEVICE_ERROR);
}

EFI_STATUS Delete(const SetVariableRequest& request, const Placement& place) {
  const NvarRecord head = place.Writable.Head;
  if (!head) return EFI_NOT_FOUND;
  if (NvramAtRuntime() && !place.Target->IsNonVolatile()) return EFI_INVALID_PARAMETER;
  if (IsDefaultsImageVariable(request.Name, *request.Guid)) return EFI_WRITE_PROTECTED;

  const EFI_STATUS status = NvramDeleteRecord(head, *place.Target);
  // The record decides, not the status: a flash can report a failure after the bit has gone.
  if (!head.IsLiveHead() && head == place.Visible.Head) NvramIndexOnDelete(head);
  return status;
}

bool KeepsAttributes(const SetVariableRequest& request, NvarRecord head) {
  return head.Has(NVAR_ATTR_RUNTIME) == request.Has(EFI_VARIABLE_RUNTIME_ACCESS) &&
         head.Has(NVAR_ATTR_HW_ERROR_RECORD) == request.Has(EFI_VARIABLE_HARDWARE_ERROR_RECORD) &&
         head.Has(NVAR_ATTR_AUTH_WRITE) == request.Has(NVAR_EXT_AUTH_KINDS);
}

bool ChangesNothing(const SetVariableRequest& request, const Placement& place, const NVRAM_AUTH_STATE& auth) {
  const bool append = request.Has(EFI_VARIABLE_APPEND_WRITE);
  if (!place.Current()) return append && request.DataSize == 0;
  // A later time stamp has to be stored even with the same value, or older signed updates could be replayed.
  if (auth.TimeValue != NvramReadAuthState(place.Current().Head).TimeValue) return false;
  return append ? request.DataSize == 0 : SameBytes(request.Bytes(), place.CurrentData());
}

EFI_STATUS AppendRecord(const SetVariableRequest& request, const Placement& place, const VariableValue& value) {
  NVRAM_STORE_DESCRIPTOR& store = *place.Target;
  if (place.Writable) {
    RETURN_IF_ERROR(NvramWriteUpdateRecord(place.Writable.Head, place.Writable.Last, value, store));
  } else {
    const NvarRecord head = TRY(NvramWriteNewRecord(request.Name, *request.Guid, value, store));
    if (!place.Visible) {
      NvramIndexInsert(head);
    } else if (&place.Visible.Head.Store() > &store) {
      NvramIndexUpdate(head);  // it hides its default from now on
    }
  }
  if (IsDefaultsImageVariable(request.Name, *request.Guid)) NvramRefreshAfterReplacement(store);
  return EFI_SUCCESS;
}

// The variables that the firmware itself stores.
bool IsFirmwareRecord(VariableName name, const EFI_GUID& guid) {
  return NvramFindFirmwareVariable(name, guid) != nullptr;
}

// A store that is full even when compacted makes room only for a record of the firmware's own, and only before it hands
// the machine to a boot option. Option ROMs and Driver#### images run before that too, and their writes are as much an
// outsider's as the operating system's: they never cost another variable.
bool MayDisplaceOthers(const SetVariableRequest& request) {
  return !NvramPastReadyToBoot() && IsFirmwareRecord(request.Name, *request.Guid);
}

// What the operating system may have stored to fill the store, and could delete again itself: a variable that it sees
// and that is neither the firmware's, nor a standard one (every name under the global vendor is, validation sees to
// that), nor kept by the preserve table for its name. A name under a vendor that the table keeps whole says nothing.
bool IsTheSystemsToGiveUp(NvarRecord head) {
  if (!head.Has(NVAR_ATTR_RUNTIME)) return false;
  const VariableName name = head.Name();
  const EFI_GUID guid = head.VendorGuid();
  if (guid == gEfiGlobalVariableGuid || IsFirmwareRecord(name, guid) || IsDefaultsImageVariable(name, guid)) {
    return false;
  }
  return !IsPreservedVariable(name, guid) || IsPreservedVendorWithAnyName(guid);
}

// The steps by which such a store makes room, each giving up what the one before did and more. A variable that only
// boot services see, a boot loader's for instance, goes last: the operating system could never have deleted it, so it
// cannot be what took the room.
enum class GivingUp : uint8_t {
  WhatTheSystemCouldDelete,
  WhatTheSystemSees,    // and the firmware can do without: the boot options among them
  WhatFirmwareCanLose,  // everything that the firmware can do without
};
constexpr GivingUp kGivingUpSteps[] = {GivingUp::WhatTheSystemCouldDelete, GivingUp::WhatTheSystemSees,
                                       GivingUp::WhatFirmwareCanLose};

bool Survives(GivingUp step, NvarRecord head) {
  if (IsTheSystemsToGiveUp(head)) return false;
  if (step == GivingUp::WhatTheSystemCouldDelete || IsEssentialVariable(head.Name(), head.VendorGuid())) return true;
  return step == GivingUp::WhatTheSystemSees && !head.Has(NVAR_ATTR_RUNTIME);
}

// Replaces the store by a compacted one that already holds the new value. The old record is not touched, so it is
// still there if anything goes wrong.
EFI_STATUS Compact(const SetVariableRequest& request, const Placement& place, const VariableValue& value) {
  const auto others = [&](NvarRecord head) { return !request.Names(head.Name(), head.VendorGuid()); };
  const auto writeInto = [&](ScratchStore& rebuilt) {
    return NvramWriteNewRecord(request.Name, *request.Guid, value, rebuilt).Status();
  };

  ScratchStore rebuilt;
  RETURN_IF_ERROR(NvramRebuildStore(*place.Target, rebuilt, others));
  EFI_STATUS written = writeInto(rebuilt);
  if (MayDisplaceOthers(request)) {
    for (const GivingUp step : kGivingUpSteps) {
      if (written != EFI_OUT_OF_RESOURCES) break;
      const auto kept = [&](NvarRecord head) { return others(head) && Survives(step, head); };
      RETURN_IF_ERROR(NvramRebuildStore(*place.Target, rebuilt, kept));
      written = writeInto(rebuilt);
    }
  }
  RETURN_IF_ERROR(written);
  return NvramProgramStore(*place.Target, rebuilt);
}

EFI_STATUS Write(const SetVariableRequest& request, const Placement& place, const NVRAM_AUTH_STATE& auth) {
  if (place.Writable) {
    if (IsDefaultsImageVariable(request.Name, *request.Guid)) RETURN_IF_ERROR(NvramCheckDefaultsImage(request));
    if (!KeepsAttributes(request, place.Writable.Head)) return EFI_INVALID_PARAMETER;
  }
  if (ChangesNothing(request, place, auth)) return EFI_SUCCESS;

  const VariableValue value = {.Attributes = request.Attributes,
                               .Prefix = request.Has(EFI_VARIABLE_APPEND_WRITE) ? place.CurrentData() : ByteView(),
                               .Data = request.Bytes(),
                               .Auth = auth};
  EFI_STATUS appended = EFI_SUCCESS;
  if (NvramStoreFreeAreaBlank(*place.Target)) {
    appended = AppendRecord(request, place, value);
    const bool leftDebris = appended == EFI_DEVICE_ERROR && !NvramStoreFreeAreaBlank(*place.Target);
    if (appended != EFI_OUT_OF_RESOURCES && !leftDebris) return appended;
  }

  const EFI_STATUS compacted = Compact(request, place, value);
  if (!IsError(compacted)) return compacted;
  NvramRecoverStore(*place.Target);
  return IsError(appended) ? appended : compacted;
}

// What follows the validation, for a request that has passed it.
EFI_STATUS StoreRequest(SetVariableRequest request) {
  const Placement place = TRY(PlaceInHealthyStore(request));
  if (VariableName(request.Name).Ucs2Size() > place.Target->ImageSize) return EFI_OUT_OF_RESOURCES;

  NVRAM_AUTH_STATE auth{};
  std::optional<ByteView> currentData;
  if (place.Current()) {
    auth = NvramReadAuthState(place.Current().Head);
    currentData = place.CurrentData();
  }
  const EFI_STATUS verdict = AuthVarVerifyWrite(request, currentData, auth);
  if (verdict == EFI_ALREADY_STARTED) return EFI_SUCCESS;
  RETURN_IF_ERROR(verdict);

  return request.IsWrite() ? Write(request, place, auth) : Delete(request, place);
}

}  // namespace

EFI_STATUS NvramSetVariableCore(SetVariableRequest request) {
  if (gNvramUpdateBusy) return EFI_DEVICE_ERROR;
  if (request.DataSize > kMaxDataSize) return EFI_OUT_OF_RESOURCES;
  RETURN_IF_ERROR(NvramValidateSetVariable(request));
  return StoreRequest(request);
}

EFI_STATUS NvramSetDriverVariable(SetVariableRequest request) {
  if (gNvramUpdateBusy) return EFI_DEVICE_ERROR;
  if (request.DataSize > kMaxDataSize) return EFI_OUT_OF_RESOURCES;
  RETURN_IF_ERROR(NvramCheckSetVariableArguments(request));
  return StoreRequest(request);
}
