#include "lib/smm.h"

#include "lib/protocols.h"

EFI_SMM_SYSTEM_TABLE2* gSmst;

EFI_STATUS BindSmm() {
  const auto* base = TRY(LocateProtocol<EFI_SMM_BASE2_PROTOCOL>(gEfiSmmBase2ProtocolGuid));
  return base->GetSmstLocation(base, &gSmst);
}

EFI_STATUS InstallSmmProtocol(EFI_HANDLE& handle, const EFI_GUID& guid, const void* interface) {
  return gSmst->SmmInstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, const_cast<void*>(interface));
}

EFI_STATUS InstallSmmProtocol(const EFI_GUID& guid, const void* interface) {
  EFI_HANDLE handle = nullptr;
  return InstallSmmProtocol(handle, guid, interface);
}

Result<void*> OnSmmProtocolInstalled(const EFI_GUID& guid, EFI_SMM_NOTIFY_FN notify) {
  void* registration = nullptr;
  RETURN_IF_ERROR(gSmst->SmmRegisterProtocolNotify(&guid, notify, &registration));
  return registration;
}

Result<EFI_HANDLE> RegisterSmiHandler(const EFI_GUID& guid, EFI_SMM_HANDLER_ENTRY_POINT2 handler) {
  EFI_HANDLE handle = nullptr;
  RETURN_IF_ERROR(gSmst->SmiHandlerRegister(handler, &guid, &handle));
  return handle;
}

void* FindSmmConfigurationTable(const EFI_GUID& guid) {
  for (const EFI_CONFIGURATION_TABLE& table : std::span(gSmst->SmmConfigurationTable, gSmst->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}

Result<SmramCopy> SmramCopy::Of(ByteView bytes) {
  if (bytes.empty()) return SmramCopy({});
  void* block = nullptr;
  if (IsError(gSmst->SmmAllocatePool(EfiRuntimeServicesData, bytes.size(), &block))) return Fail(EFI_OUT_OF_RESOURCES);
  CopyMem(block, bytes.data(), bytes.size());
  return SmramCopy(MutableByteView::At(block, bytes.size()));
}

SmramCopy::~SmramCopy() {
  if (bytes_.data() != nullptr) gSmst->SmmFreePool(bytes_.data());
}
