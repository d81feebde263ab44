#include "lib/module.h"

#include <span>

#include "lib/hardware.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

void BindModule(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  gImageHandle = image;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
  ConnectHardware();
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const EFI_CONFIGURATION_TABLE& table : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}
