// Reading the records of one store. Flash can hold anything, so a record is checked before it can be looked at.
#pragma once

#include "nvram/store/store.h"
#include "nvram/store/variable_name.h"

// Whether a whole, consistent record lies at `address`. It may be a deleted one.
bool NvarIsValidRecord(const uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store);

// A valid record and the store it lies in, or nothing. It lasts until that store is replaced.
class NvarRecord {
 public:
  NvarRecord() = default;
  static NvarRecord At(uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store) {
    return NvarIsValidRecord(address, store) ? NvarRecord(address, store) : NvarRecord();
  }

  explicit operator bool() const { return address_ != nullptr; }
  bool operator==(const NvarRecord&) const = default;

  const NVRAM_STORE_DESCRIPTOR& Store() const { return *store_; }
  uint8_t* Address() const { return address_; }
  size_t Offset() const { return address_ - store_->ImageBase; }
  const NVAR_RECORD_HEADER& Header() const { return *reinterpret_cast<const NVAR_RECORD_HEADER*>(address_); }
  uint16_t Size() const { return Header().Size; }
  bool Has(NVAR_ATTRIBUTES attribute) const { return (Header().Attributes & attribute) != 0; }
  uint32_t Link() const { return Header().Next.Value(); }
  bool HasLink() const { return Link() != NVAR_NEXT_NONE; }
  bool IsLiveHead() const { return Has(NVAR_ATTR_VALID) && !Has(NVAR_ATTR_DATA_ONLY); }
  bool UsesGuidTable() const { return !Has(NVAR_ATTR_DATA_ONLY) && !Has(NVAR_ATTR_GUID); }

  // Head records only.
  uint8_t GuidIndex() const { return address_[sizeof(NVAR_RECORD_HEADER)]; }
  EFI_GUID VendorGuid() const;
  VariableName Name() const;

  // The value that this record itself holds.
  MutableByteView Data() const;
  // Zero wherever the record's extension header is shorter, or absent.
  NVAR_EXT_HEADER Extension() const;

 private:
  NvarRecord(uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store) : address_(address), store_(&store) {}
  MutableByteView NameAndData() const;

  uint8_t* address_ = nullptr;
  const NVRAM_STORE_DESCRIPTOR* store_ = nullptr;
};

// The first valid record at `address` or after it; damaged ones are stepped over for as long as their sizes are
// believable.
NvarRecord NvarRecordFrom(uint8_t* address, const NVRAM_STORE_DESCRIPTOR& store);

// The next valid record; damaged ones are stepped over for as long as their sizes are believable.
NvarRecord NvarNextRecord(NvarRecord record);

// Live head records that have a name, in the order of the store.
NvarRecord NvarFirstVariable(const NVRAM_STORE_DESCRIPTOR& store);
NvarRecord NvarNextVariable(NvarRecord record);

// The newest record of a chain. A link that leads to no valid data-only record ends the chain.
NvarRecord NvarLastDataRecord(NvarRecord record);

// The current value of the variable that `record` belongs to.
inline MutableByteView NvarGetData(NvarRecord record) { return NvarLastDataRecord(record).Data(); }

// The UEFI attributes of a variable.
uint32_t NvarGetAttributes(NvarRecord head);

bool NvarMatchName(NvarRecord head, VariableName name, const EFI_GUID& guid);
bool NvarSameVariable(NvarRecord a, NvarRecord b);
NvarRecord NvramFindInStore(VariableName name, const EFI_GUID& guid, const NVRAM_STORE_DESCRIPTOR& store);

// What a store keeps about the last authenticated write of a variable.
struct NVRAM_AUTH_STATE {
  static constexpr uint8_t kNonVolatile = 0x01;

  uint8_t Flags;       // kNonVolatile and NVAR_EXT_AUTH_KINDS
  uint64_t TimeValue;  // seconds since 1970, or the monotonic count
  uint8_t KeyDigest[32];
};

NVRAM_AUTH_STATE NvramReadAuthState(NvarRecord head);
