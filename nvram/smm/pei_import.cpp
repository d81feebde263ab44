#include "nvram/smm/pei_import.h"

#include "lib/hob.h"
#include "lib/variables.h"
#include "nvram/services/write.h"
#include "nvram/store/pei_store.h"
#include "nvram/variable_guids.h"

namespace {

constexpr EFI_GUID gPeiVariableListHobGuid = Guid("9F7D5E81-252A-40E3-9106-D345255008BC");
constexpr size_t kMaxListSize = 0x10000;

// The name follows.
struct [[gnu::packed]] ListEntry {
  uint16_t NameSize;
  EFI_GUID Guid;
};

Result<ByteView> FirstEntry(ByteView bytes) {
  return bytes.Slice(0, sizeof(ListEntry) + TRY(bytes.Load<ListEntry>()).NameSize);
}

bool Contains(ByteView entries, ByteView wanted) {
  while (const Result<ByteView> entry = FirstEntry(entries)) {
    if (SameBytes(*entry, wanted)) return true;
    entries = entries.subspan(entry->size());
  }
  return false;
}

EFI_STATUS WriteVariableList() {
  TRY(FindGuidHob(gPeiVariableListHobGuid));
  const PoolBytes list = TRY(PoolBytes::Allocate(kMaxListSize));
  uint16_t count = 0;
  const MutableByteView entries = list.Bytes().subspan(sizeof(count));
  size_t used = 0;
  for (size_t i = 0; const Result<MutableByteView> hob = FindGuidHob(gPeiVariableListHobGuid, i); ++i) {
    const Result<ByteView> entry = FirstEntry(*hob);
    if (!entry) continue;
    const MutableByteView room = TRY(entries.Slice(used, entry->size()));
    if (Contains(entries.first(used), *entry)) continue;
    used += CopyBytes(room, *entry);
    ++count;
  }
  list.Bytes().Store(0, count);
  return NvramSetVariable(kPeiVariableListName, &gFirmwareVendorVariableGuid, VARIABLE_NV_BS, sizeof(count) + used,
                          list.data());
}

EFI_STATUS ReplayStore(const PeiVariableStore& store) {
  PeiVariableReader reader = TRY(PeiVariableReader::Open(store));
  while (const std::optional<PeiVariable> variable = reader.Next()) {
    const auto name = TRY(PoolArray<char16_t>::Allocate(variable->Name.Length() + 1));
    variable->Name.CopyTo(name.data());
    // One that is refused is no reason to lose the others.
    NvramSetVariable(name.data(), &variable->Guid, variable->Attributes, variable->Data.size(), variable->Data.data());
  }
  return EFI_SUCCESS;
}

}  // namespace

void NvramImportPeiVariables() {
  WriteVariableList();
  if (const std::optional<PeiVariableStore> store = NvramFindPeiVariableStoreHob()) ReplayStore(*store);
}
