#include "nvram/services/own_variables.h"

#include <array>

#include "lib/variables.h"
#include "nvram/mailbox.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/store/name_index.h"
#include "nvram/store/record_writer.h"
#include "nvram/variable_guids.h"

namespace {

constexpr uint32_t kCounterAttributes = VARIABLE_NV_BS_RT;

bool IsOwnVariable(VariableName name, const EFI_GUID& guid) {
  return guid == gNvramSmmCommGuid || (guid == gFirmwareVendorVariableGuid && name == kMonotonicCounterName);
}

std::array<NVRAM_STORE_DESCRIPTOR*, 2> WritableStores() { return {gNvramState.NvStore, gNvramState.VolatileStore}; }

// What the driver itself stores: no signature, its attributes and its size. Anything else was someone else's.
bool IsDriversCounter(const FoundVariable& counter) {
  return NvarGetAttributes(counter.Head) == kCounterAttributes && counter.Data().size() == sizeof(uint32_t);
}

}  // namespace

EFI_STATUS NvramFilterOwnVariables(const SetVariableRequest& request) {
  return IsOwnVariable(request.Name, *request.Guid) ? EFI_WRITE_PROTECTED : EFI_UNSUPPORTED;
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
  RETURN_IF_ERROR(NvramSetVariableCore(
      {kMonotonicCounterName, &gFirmwareVendorVariableGuid, kCounterAttributes, sizeof(next), &next}));
  *high = next;
  return EFI_SUCCESS;
}
