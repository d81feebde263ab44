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
