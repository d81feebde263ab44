#include "nvram/store/record.h"

#include <algorithm>

#include "uefi/system_table.h"

namespace {

const NVAR_RECORD_HEADER& HeaderAt(const uint8_t* address) {
  return *reinterpret_cast<const NVAR_RECORD_HEADER*>(address);
}

size_t GuidReferenceSize(uint8_t attributes) {
  if (attributes & NVAR_ATTR_DATA_ONLY) return 0;
  return attributes & NVAR_ATTR_GUID ? sizeof(EFI_GUID) : 1;
}

size_t ExtensionSize(const uint8_t* address) {
  const NVAR_RECORD_HEADER& header = HeaderAt(address);
  if (!(header.Attributes & NVAR_ATTR_EXT_HEADER)) return 0;
  return LoadUnaligned<NvarExtSize>(address + header.Size - sizeof(NvarExtSize));
}

// Whether a header lies at `address` whose size keeps the record inside the used part of the store.
bool HasBelievableSize(const uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store) {
  if (address == nullptr || address < store.ImageBase || address >= store.UsedEnd) return false;
  const size_t room = store.UsedEnd - address;
  if (room < NVAR_MIN_RECORD_SIZE) return false;
  const size_t size = HeaderAt(address).Size;
  return size >= NVAR_MIN_RECORD_SIZE && size <= NVAR_MAX_RECORD_SIZE && size <= room;
}

// Signature and Next are left out of the sum, because they are programmed after the rest.
bool ChecksumHolds(const uint8_t* address) {
  const NVAR_RECORD_HEADER& header = HeaderAt(address);
  const uint16_t size = header.Size;
  const ByteView body(address + sizeof(header), size - sizeof(header));
  return static_cast<uint8_t>(Sum8(BytesOf(size)) + header.Attributes + Sum8(body)) == 0;
}

NvarRecord SkipToVariable(NvarRecord record) {
  while (record && !(record.IsLiveHead() && !record.Name().Empty())) record = NvarNextRecord(record);
  return record;
}

}  // namespace

bool NvarIsValidRecord(const uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store) {
  if (!HasBelievableSize(address, store)) return false;
  const NVAR_RECORD_HEADER& header = HeaderAt(address);
  if (header.Signature != NVAR_SIGNATURE || header.Attributes == kBlankByte) return false;
  // A link that points too far is what a power cut leaves in the middle of an update; the record itself is whole.
  if (header.Next.Value() < header.Size) return false;

  const size_t guidReferenceSize = GuidReferenceSize(header.Attributes);
  const size_t extensionSize = ExtensionSize(address);
  if (sizeof(header) + guidReferenceSize + extensionSize > header.Size) return false;
  if (guidReferenceSize == 1 && (address[sizeof(header)] + 1U) * sizeof(EFI_GUID) > store.ImageSize) return false;

  if (!(header.Attributes & NVAR_ATTR_EXT_HEADER)) return true;
  if (extensionSize < NVAR_EXT_SIZE_MIN) return false;
  const bool summed = (address[header.Size - extensionSize] & NVAR_EXT_CHECKSUM) != 0;
  // Deleting changes the attribute byte, and with it the sum.
  return !summed || !(header.Attributes & NVAR_ATTR_VALID) || ChecksumHolds(address);
}

EFI_GUID NvarRecord::VendorGuid() const {
  return LoadUnaligned<EFI_GUID>(UsesGuidTable() ? store_->GuidEntry(GuidIndex())
                                                 : address_ + sizeof(NVAR_RECORD_HEADER));
}

MutableByteView NvarRecord::NameAndData() const {
  const size_t start = sizeof(NVAR_RECORD_HEADER) + GuidReferenceSize(Header().Attributes);
  return {address_ + start, Size() - start - ExtensionSize(address_)};
}

VariableName NvarRecord::Name() const {
  return VariableName::Stored(NameAndData(), Has(NVAR_ATTR_ASCII_NAME) ? 1 : sizeof(char16_t));
}

MutableByteView NvarRecord::Data() const {
  const MutableByteView body = NameAndData();
  const size_t nameSize = Has(NVAR_ATTR_DATA_ONLY) ? 0 : std::min(Name().StoredSize(), body.size());
  return {body.data() + nameSize, body.size() - nameSize};
}

NVAR_EXT_HEADER NvarRecord::Extension() const {
  NVAR_EXT_HEADER extension{};
  if (const size_t size = ExtensionSize(address_); size != 0) {
    CopyMem(&extension, address_ + Size() - size, std::min(size - sizeof(NvarExtSize), sizeof(extension)));
  }
  return extension;
}

NvarRecord NvarRecordFrom(uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store) {
  for (; HasBelievableSize(address, store); address += HeaderAt(address).Size) {
    if (const NvarRecord record = NvarRecord::At(address, store)) return record;
  }
  return {};
}

NvarRecord NvarNextRecord(NvarRecord record) {
  return NvarRecordFrom(record.Address() + record.Size(), record.Store());
}

NvarRecord NvarFirstVariable(const NVRAM_STORE_DESCRIPTOR& store) {
  return SkipToVariable(NvarRecordFrom(store.FirstRecord, store));
}

NvarRecord NvarNextVariable(NvarRecord record) { return SkipToVariable(NvarNextRecord(record)); }

NvarRecord NvarLastDataRecord(NvarRecord record) {
  const NVRAM_STORE_DESCRIPTOR& store = record.Store();
  while (record.HasLink() && record.Offset() + record.Link() < store.UsedSize()) {
    const NvarRecord next = NvarRecord::At(record.Address() + record.Link(), store);
    if (!next || !next.Has(NVAR_ATTR_DATA_ONLY)) break;
    record = next;
  }
  return record;
}

uint32_t NvarGetAttributes(NvarRecord head) {
  uint32_t attributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;
  if (head.Store().IsNonVolatile()) attributes |= EFI_VARIABLE_NON_VOLATILE;
  if (head.Has(NVAR_ATTR_RUNTIME)) attributes |= EFI_VARIABLE_RUNTIME_ACCESS;
  if (head.Has(NVAR_ATTR_HW_ERROR_RECORD)) attributes |= EFI_VARIABLE_HARDWARE_ERROR_RECORD;
  if (head.Has(NVAR_ATTR_AUTH_WRITE)) attributes |= head.Extension().Attributes & NVAR_EXT_AUTH_KINDS;
  return attributes;
}

bool NvarMatchName(NvarRecord head, VariableName name, const EFI_GUID& guid) {
  return head.Name() == name && head.VendorGuid() == guid;
}

bool NvarSameVariable(NvarRecord a, NvarRecord b) {
  return a.Has(NVAR_ATTR_ASCII_NAME) == b.Has(NVAR_ATTR_ASCII_NAME) &&
         a.Store().IsNonVolatile() == b.Store().IsNonVolatile() && NvarMatchName(a, b.Name(), b.VendorGuid());
}

NvarRecord NvramFindInStore(VariableName name, const EFI_GUID& guid, const NVRAM_STORE_DESCRIPTOR& store) {
  if (name.Empty()) return {};
  NvarRecord record = NvarRecordFrom(store.FirstRecord, store);
  while (record && !(record.IsLiveHead() && NvarMatchName(record, name, guid))) record = NvarNextRecord(record);
  return record;
}

NVRAM_AUTH_STATE NvramReadAuthState(NvarRecord head) {
  NVRAM_AUTH_STATE state{};
  if (head.Store().IsNonVolatile()) state.Flags = NVRAM_AUTH_STATE::kNonVolatile;
  if (head.Has(NVAR_ATTR_EXT_HEADER)) {
    const NVAR_EXT_HEADER extension = head.Extension();
    state.Flags |= extension.Attributes & NVAR_EXT_AUTH_KINDS;
    state.TimeValue = NvarLastDataRecord(head).Extension().TimeValue;
    CopyMem(state.KeyDigest, extension.KeyDigest, sizeof(state.KeyDigest));
  }
  return state;
}
