#include "lib/variables.h"

#include "lib/module.h"

Result<size_t> ReadVariableInto(const char16_t* name, const EFI_GUID& vendor, MutableByteView buffer,
                                uint32_t* attributes) {
  size_t size = buffer.size();
  RETURN_IF_ERROR(gRT->GetVariable(name, &vendor, attributes, &size, buffer.data()));
  return size;
}

Result<PoolBytes> ReadVariableBytes(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes) {
  size_t size = 0;
  const EFI_STATUS status = gRT->GetVariable(name, &vendor, attributes, &size, nullptr);
  if (IsError(status) && status != EFI_BUFFER_TOO_SMALL) return Fail(status);
  PoolBytes data = TRY(PoolBytes::Allocate(size));
  RETURN_IF_ERROR(gRT->GetVariable(name, &vendor, attributes, &size, data.data()));
  return data;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes, ByteView data) {
  return gRT->SetVariable(name, &vendor, attributes, data.size(), data.data());
}

EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor) { return WriteVariable(name, vendor, 0, {}); }

namespace {

bool IsKept(uint32_t attributes) { return attributes == VARIABLE_NV_BS; }

// A variable that only has a default cannot be deleted; the record that is stored next hides the default.
EFI_STATUS DeleteStored(const char16_t* name, const EFI_GUID& vendor) {
  const EFI_STATUS status = DeleteVariable(name, vendor);
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

}  // namespace

EFI_STATUS FinishKeptVariable(const KeptVariable& variable) {
  uint32_t attributes = 0;
  const Result<PoolBytes> spare = ReadVariableBytes(variable.Spare, variable.Vendor, &attributes);
  if (!spare) return spare.Status() == EFI_NOT_FOUND ? EFI_SUCCESS : spare.Status();
  if (IsKept(attributes)) {
    // The spare holds the value that was being stored. Unless the variable has it already, the move resumes: what
    // reads in its place may be its old record, or a default that shows once the record is gone.
    const Result<PoolBytes> current = ReadVariableBytes(variable.Name, variable.Vendor, &attributes);
    const bool kept = current && IsKept(attributes);
    if (!kept || !SameBytes(current->Bytes(), spare->Bytes())) {
      if (current && !kept) RETURN_IF_ERROR(DeleteStored(variable.Name, variable.Vendor));
      RETURN_IF_ERROR(WriteVariable(variable.Name, variable.Vendor, VARIABLE_NV_BS, spare->Bytes()));
    }
    return DeleteVariable(variable.Spare, variable.Vendor);
  }
  // Somebody else's, and it may be signed so that only its signer can delete it. Either way it is passed over: it must
  // not keep the variable itself from being stored.
  DeleteVariable(variable.Spare, variable.Vendor);
  return EFI_SUCCESS;
}

EFI_STATUS WriteKeptVariable(const KeptVariable& variable, ByteView data) {
  RETURN_IF_ERROR(FinishKeptVariable(variable));
  uint32_t attributes = 0;
  const Result<PoolBytes> current = ReadVariableBytes(variable.Name, variable.Vendor, &attributes);
  if (!current || IsKept(attributes)) return WriteVariable(variable.Name, variable.Vendor, VARIABLE_NV_BS, data);

  RETURN_IF_ERROR(WriteVariable(variable.Spare, variable.Vendor, VARIABLE_NV_BS, data));
  RETURN_IF_ERROR(DeleteStored(variable.Name, variable.Vendor));
  RETURN_IF_ERROR(WriteVariable(variable.Name, variable.Vendor, VARIABLE_NV_BS, data));
  return DeleteVariable(variable.Spare, variable.Vendor);
}
