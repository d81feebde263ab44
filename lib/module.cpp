#include "lib/module.h"

#include <span>
#include <utility>

#include "lib/hardware.h"
#include "lib/protocols.h"
#include "uefi/event_groups.h"
#include "uefi/loaded_image.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

// Taken at the start, since the notifications are called in no particular order.
constinit decltype(EFI_RUNTIME_SERVICES::ConvertPointer) gConvertPointer = nullptr;
constinit EFI_EVENT gAddressChange = nullptr;

// A runtime image is called after the operating system has given the firmware addresses of its own.
bool IsRuntimeImage() {
  const auto image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle, gEfiLoadedImageProtocolGuid);
  return image && (*image)->ImageCodeType == EfiRuntimeServicesCode;
}

void FollowAddressChange(EFI_EVENT, void*) {
  ConvertHardwareConnection();
  ConvertAddress(gRT);
  ConvertAddress(gST);
}

}  // namespace

void BindModule(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  gImageHandle = image;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
  gConvertPointer = gRT->ConvertPointer;
  ConnectHardware();
  if (gAddressChange == nullptr && IsRuntimeImage()) {
    gAddressChange = OnEventGroup(gEfiEventVirtualAddressChangeGuid, FollowAddressChange).ValueOr(nullptr);
  }
}

void UnbindModule() {
  if (gAddressChange != nullptr) gBS->CloseEvent(std::exchange(gAddressChange, nullptr));
}

EFI_STATUS ConvertPointer(size_t disposition, void** address) { return gConvertPointer(disposition, address); }

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const EFI_CONFIGURATION_TABLE& table : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}
