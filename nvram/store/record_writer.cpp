#include "nvram/store/record_writer.h"

#include "uefi/system_table.h"

namespace {

// Lays a record out at the end of the store's RAM image, from where it is programmed.
class RecordAssembler {
 public:
  RecordAssembler(const NVRAM_STORE_DESCRIPTOR& store, size_t size, uint8_t attributes) : cursor_(store.UsedEnd) {
    const NVAR_RECORD_HEADER header = {.Signature = NVAR_SIGNATURE_BLANK,
                                       .Size = static_cast<uint16_t>(size),
                                       .Next = Uint24::From(NVAR_NEXT_NONE),
                                       .Attributes = attributes};
    Add(&header, sizeof(header));
  }

  void Add(const void* bytes, size_t size) {
    CopyMem(cursor_, bytes, size);
    cursor_ += size;
  }

  void AddName(VariableName name, size_t width) {
    name.CopyTo(cursor_, width);
    cursor_ += (name.Length() + 1) * width;
  }

  void AddValue(const VariableValue& value, uint8_t extensionAttributes, size_t extensionSize) {
    Add(value.Prefix.data(), value.Prefix.size());
    Add(value.Data.data(), value.Data.size());
    if (extensionSize == 0) return;
    NVAR_EXT_HEADER extension = {.Attributes = extensionAttributes, .TimeValue = value.Auth.TimeValue, .KeyDigest = {}};
    CopyMem(extension.KeyDigest, value.Auth.KeyDigest, sizeof(extension.KeyDigest));
    const auto size = static_cast<NvarExtSize>(extensionSize);
    Add(&extension, extensionSize - sizeof(size));
    Add(&size, sizeof(size));
  }

 private:
  uint8_t* cursor_;
};

uint8_t AuthKind(const VariableValue& value) { return value.Attributes & NVAR_EXT_AUTH_KINDS; }

uint8_t AuthAttributes(const VariableValue& value) {
  return AuthKind(value) != 0 ? NVAR_ATTR_AUTH_WRITE | NVAR_ATTR_EXT_HEADER : 0;
}

uint8_t HeadAttributes(const VariableValue& value, bool narrowName, bool ownGuid) {
  uint8_t attributes = NVAR_ATTR_VALID | AuthAttributes(value);
  if (value.Attributes & EFI_VARIABLE_RUNTIME_ACCESS) attributes |= NVAR_ATTR_RUNTIME;
  if (value.Attributes & EFI_VARIABLE_HARDWARE_ERROR_RECORD) attributes |= NVAR_ATTR_HW_ERROR_RECORD;
  if (narrowName) attributes |= NVAR_ATTR_ASCII_NAME;
  if (ownGuid) attributes |= NVAR_ATTR_GUID;
  return attributes;
}

size_t HeadRecordSize(bool ownGuid, size_t nameSize, const VariableValue& value) {
  return sizeof(NVAR_RECORD_HEADER) + (ownGuid ? sizeof(EFI_GUID) : 1) + nameSize + value.Size() +
         (AuthKind(value) != 0 ? NVAR_EXT_SIZE_HEAD : 0);
}

// GuidCount when the table lacks `guid`.
size_t FindGuid(const NVRAM_STORE_DESCRIPTOR& store, const EFI_GUID& guid) {
  size_t index = 0;
  while (index < store.GuidCount && LoadUnaligned<EFI_GUID>(store.GuidEntry(index)) != guid) ++index;
  return index;
}

bool HasRoom(const NVRAM_STORE_DESCRIPTOR& store, size_t size) {
  return store.FreeSize() >= size + NVAR_RESERVED_SPACE;
}

// Programming only clears bits, so whatever is not blank would spoil what is written over it.
EFI_STATUS RefuseUntilCompacted(NVRAM_STORE_DESCRIPTOR& store) {
  store.Torn = true;
  return EFI_DEVICE_ERROR;
}

// After a failed write the image shows what reached the flash. A record that got its size but no signature is stepped
// over by every reader, unless it is the first; anything else has to be compacted away.
EFI_STATUS NvramStoreAdvanceFree(NVRAM_STORE_DESCRIPTOR& store, size_t size) {
  const auto& header = *reinterpret_cast<const NVAR_RECORD_HEADER*>(store.UsedEnd);
  if (header.Size == size && header.Signature != NVAR_SIGNATURE && store.UsedEnd != store.RecordArea()) {
    store.UsedEnd += size;
    store.LastRecordSize = 0;
  } else if (!IsBlank({store.UsedEnd, size})) {
    store.Torn = true;
  }
  return EFI_DEVICE_ERROR;
}

bool ProgramAssembledRecord(const StoreAccess& access, uint8_t* record, size_t size) {
  return access.Program(record, size, record) && access.Program(record, sizeof(NVAR_SIGNATURE), &NVAR_SIGNATURE);
}

void CountRecord(NVRAM_STORE_DESCRIPTOR& store, size_t size) {
  store.LastRecordSize = static_cast<uint16_t>(size);
  store.UsedEnd += size;
}

EFI_STATUS AddGuid(const StoreAccess& access, NVRAM_STORE_DESCRIPTOR& store, const EFI_GUID& guid) {
  uint8_t* entry = store.GuidEntry(store.GuidCount);
  if (!IsBlank({entry, sizeof(guid)})) return RefuseUntilCompacted(store);
  if (!access.Program(entry, sizeof(guid), &guid)) {
    // The entry is still in the free area, where what reached the flash must not stay unnoticed.
    if (!IsBlank({entry, sizeof(guid)})) store.Torn = true;
    return EFI_DEVICE_ERROR;
  }
  ++store.GuidCount;
  return EFI_SUCCESS;
}

}  // namespace

Result<NvarRecord> NvramWriteNewRecord(VariableName name, const EFI_GUID& guid, const VariableValue& value,
                                       NVRAM_STORE_DESCRIPTOR& store, NvarRecord original) {
  if (store.Ops == nullptr) return Fail(EFI_UNSUPPORTED);

  const size_t guidIndex = FindGuid(store, guid);
  const bool newGuid = guidIndex == store.GuidCount;
  const bool ownGuid = (original && original.Has(NVAR_ATTR_GUID)) || guidIndex >= NVAR_MAX_GUID_COUNT;
  const size_t nameWidth = name.FitsEightBits() ? 1 : sizeof(char16_t);
  const size_t size = HeadRecordSize(ownGuid, (name.Length() + 1) * nameWidth, value);
  const size_t needed = size + (newGuid ? sizeof(EFI_GUID) : 0);
  if (size > NVAR_MAX_RECORD_SIZE || !HasRoom(store, needed)) return Fail(EFI_OUT_OF_RESOURCES);
  // A variable that was accepted once must stay copyable, even where it is the first to use its GUID.
  if (!original && needed > UINT16_MAX) return Fail(EFI_OUT_OF_RESOURCES);
  if (!IsBlank({store.UsedEnd, size})) return Fail(RefuseUntilCompacted(store));

  const StoreAccess access(store, needed);
  if (!access) return Fail(EFI_DEVICE_ERROR);
  if (newGuid && !ownGuid) RETURN_IF_ERROR(AddGuid(access, store, guid));

  RecordAssembler assembler(store, size, HeadAttributes(value, nameWidth == 1, ownGuid));
  if (ownGuid) {
    assembler.Add(&guid, sizeof(guid));
  } else {
    const auto index = static_cast<uint8_t>(guidIndex);
    assembler.Add(&index, sizeof(index));
  }
  assembler.AddName(name, nameWidth);
  assembler.AddValue(value, AuthKind(value), AuthKind(value) != 0 ? NVAR_EXT_SIZE_HEAD : 0);

  uint8_t* record = store.UsedEnd;
  if (!ProgramAssembledRecord(access, record, size)) return Fail(NvramStoreAdvanceFree(store, size));
  CountRecord(store, size);
  return NvarRecord::At(record, store);
}

EFI_STATUS NvramWriteUpdateRecord(NvarRecord head, NvarRecord last, const VariableValue& value,
                                  NVRAM_STORE_DESCRIPTOR& store) {
  if (store.Ops == nullptr) return EFI_UNSUPPORTED;

  const size_t extensionSize = AuthKind(value) != 0 ? NVAR_EXT_SIZE_DATA_ONLY : 0;
  const size_t size = sizeof(NVAR_RECORD_HEADER) + value.Size() + extensionSize;
  // The next compaction has to be able to turn this value into a head record.
  const size_t compactedSize = HeadRecordSize(head.Has(NVAR_ATTR_GUID), head.Name().StoredSize(), value);
  if (compactedSize > NVAR_MAX_RECORD_SIZE || !HasRoom(store, size)) return EFI_OUT_OF_RESOURCES;
  uint8_t* record = store.UsedEnd;
  const size_t distance = record - last.Address();
  if (distance >= NVAR_NEXT_NONE) return EFI_OUT_OF_RESOURCES;
  if (last.HasLink() || !IsBlank({record, size})) return RefuseUntilCompacted(store);

  const StoreAccess access(store, size);
  if (!access) return EFI_DEVICE_ERROR;
  RecordAssembler assembler(store, size, NVAR_ATTR_VALID | NVAR_ATTR_DATA_ONLY | AuthAttributes(value));
  assembler.AddValue(value, 0, extensionSize);

  const Uint24 link = Uint24::From(distance);
  if (!ProgramAssembledRecord(access, record, size) ||
      !access.Program(last.Address() + offsetof(NVAR_RECORD_HEADER, Next), sizeof(link), &link)) {
    return NvramStoreAdvanceFree(store, size);
  }
  CountRecord(store, size);
  return EFI_SUCCESS;
}

EFI_STATUS NvramDeleteRecord(NvarRecord head, NVRAM_STORE_DESCRIPTOR& store) {
  if (store.Ops == nullptr) return EFI_UNSUPPORTED;
  const uint8_t attributes = head.Header().Attributes & ~NVAR_ATTR_VALID;
  const StoreAccess access(store, sizeof(attributes));
  uint8_t* field = head.Address() + offsetof(NVAR_RECORD_HEADER, Attributes);
  return access.Program(field, sizeof(attributes), &attributes) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}
