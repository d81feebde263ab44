#include "nvram/services/read.h"

#include <algorithm>

#include "nvram/store/name_index.h"
#include "nvram/store/rebuild.h"
#include "uefi/system_table.h"

namespace {

uint32_t PositionOf(const NVRAM_STORE_DESCRIPTOR& store) { return static_cast<uint32_t>(&store - gNvramState.Stores); }

bool IsVisible(NvarRecord head) { return !NvramAtRuntime() || head.Has(NVAR_ATTR_RUNTIME); }

bool IsInEarlierStore(NvarRecord head) {
  const NVRAM_STORE_DESCRIPTOR& store = head.Store();
  if (!(store.Flags & NVRAM_STORE_SKIP_SEEN_NAMES)) return false;
  return std::ranges::any_of(gNvramState.List().first(PositionOf(store)), [&](const NVRAM_STORE_DESCRIPTOR& earlier) {
    const NvarRecord twin = NvramFindInStore(head.Name(), head.VendorGuid(), earlier);
    return twin && NvarSameVariable(head, twin);
  });
}

// Where an enumeration stands. Nearly always that is its last answer, even if the caller has deleted it since.
NvarRecord FindEnumerated(VariableName name, const EFI_GUID& guid) {
  const NVRAM_STORE_DESCRIPTOR& store = gNvramState.Stores[gNvramState.EnumStore];
  const NvarRecord lastAnswer = NvarRecord::At(store.LastFound, store);
  const NvarRecord head =
      lastAnswer && NvarMatchName(lastAnswer, name, guid) ? lastAnswer : NvramFindVariable(name, guid).Head;
  return head && IsVisible(head) ? head : NvarRecord();
}

// The variable to list after `previous`, or the very first.
NvarRecord NvramStoreNextName(NvarRecord previous) {
  const uint32_t start = previous ? PositionOf(previous.Store()) : 0;
  for (uint32_t position = start; position < gNvramState.StoreCount; ++position) {
    NvarRecord head =
        previous && position == start ? NvarNextVariable(previous) : NvarFirstVariable(gNvramState.Stores[position]);
    while (head && (!IsVisible(head) || IsInEarlierStore(head))) head = NvarNextVariable(head);
    if (head) return head;
  }
  return {};
}

EFI_STATUS NvarCopyName(NvarRecord head, size_t* nameSize, char16_t* name, EFI_GUID* guid) {
  const VariableName stored = head.Name();
  const size_t capacity = *nameSize;
  *nameSize = stored.Ucs2Size();
  if (capacity < stored.Ucs2Size()) return EFI_BUFFER_TOO_SMALL;
  stored.CopyTo(name);
  *guid = head.VendorGuid();
  gNvramState.EnumStore = PositionOf(head.Store());
  gNvramState.Stores[gNvramState.EnumStore].LastFound = head.Address();
  return EFI_SUCCESS;
}

EFI_STATUS CheckQueryAttributes(uint32_t attributes) {
  constexpr uint32_t kKnown = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS |
                              EFI_VARIABLE_RUNTIME_ACCESS | EFI_VARIABLE_HARDWARE_ERROR_RECORD |
                              EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS | EFI_VARIABLE_APPEND_WRITE;
  if (attributes & EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS) return EFI_UNSUPPORTED;
  const bool runtimeOnly =
      (attributes & EFI_VARIABLE_RUNTIME_ACCESS) && !(attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS);
  const bool senseless = attributes == 0 || attributes == EFI_VARIABLE_NON_VOLATILE || (attributes & ~kKnown) != 0;
  return senseless || runtimeOnly ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

size_t LessOrZero(size_t amount, size_t deduction) { return amount - std::min(amount, deduction); }

}  // namespace

FoundVariable NvramFindVariable(VariableName name, const EFI_GUID& guid) {
  const IndexAnswer indexed = NvramIndexLookup(name, guid);
  if (indexed.Complete) return {.Head = indexed.Head, .Last = indexed.Last};
  for (const NVRAM_STORE_DESCRIPTOR& store : gNvramState.List()) {
    if (const NvarRecord head = NvramFindInStore(name, guid, store)) return {head, NvarLastDataRecord(head)};
  }
  return {};
}

FoundVariable NvramFindWritable(const FoundVariable& found) {
  if (!found || !found.Head.Store().IsOverlay()) return found;
  for (const NVRAM_STORE_DESCRIPTOR& store : gNvramState.List().subspan(PositionOf(found.Head.Store()))) {
    if (store.IsOverlay()) continue;
    if (const NvarRecord head = NvramFindInStore(found.Head.Name(), found.Head.VendorGuid(), store)) {
      return {head, NvarLastDataRecord(head)};
    }
  }
  return {};
}

EFI_STATUS NvramDeliverValue(ByteView value, uint32_t valueAttributes, uint32_t* attributes, size_t* dataSize,
                             void* data) {
  const size_t capacity = *dataSize;
  *dataSize = value.size();
  if (attributes != nullptr) *attributes = valueAttributes;
  if (capacity < value.size()) return EFI_BUFFER_TOO_SMALL;
  CopyMem(data, value.data(), value.size());
  return EFI_SUCCESS;
}

EFI_STATUS NvramGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                            void* data) {
  if (!NvramAreGetArgumentsValid(name, guid, dataSize, data)) return EFI_INVALID_PARAMETER;
  const FoundVariable found = NvramFindVariable(name, *guid);
  if (!found || !IsVisible(found.Head)) return EFI_NOT_FOUND;
  return NvramDeliverValue(found.Data(), NvarGetAttributes(found.Head), attributes, dataSize, data);
}

EFI_STATUS NvramGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid) {
  if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  if (NvramNameSize(name, *nameSize) > *nameSize) return EFI_INVALID_PARAMETER;

  NvarRecord previous;
  if (name[0] != u'\0') {
    previous = FindEnumerated(name, *guid);
    if (!previous) return EFI_INVALID_PARAMETER;
  }
  const NvarRecord next = NvramStoreNextName(previous);
  return next ? NvarCopyName(next, nameSize, name, guid) : EFI_NOT_FOUND;
}

EFI_STATUS NvramQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                  uint64_t* maximumVariableSize) {
  if (maximumStorage == nullptr || remainingStorage == nullptr || maximumVariableSize == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  RETURN_IF_ERROR(CheckQueryAttributes(attributes));

  // A write that needs the space of superseded records gets it, so count what a compaction would leave.
  const NVRAM_STORE_DESCRIPTOR& store =
      attributes & EFI_VARIABLE_NON_VOLATILE ? *gNvramState.NvStore : *gNvramState.VolatileStore;
  ScratchStore compacted;
  RETURN_IF_ERROR(NvramRebuildStore(store, compacted));

  const size_t remaining = LessOrZero(compacted.FreeSize(), sizeof(EFI_GUID));
  *maximumStorage = store.ImageSize;
  *remainingStorage = remaining;
  *maximumVariableSize = LessOrZero(std::min<size_t>(remaining, UINT16_MAX), NVAR_RESERVED_SPACE);
  return EFI_SUCCESS;
}
