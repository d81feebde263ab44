// What every module starts with: its handle and the firmware's service tables.
#pragma once

#include <bit>

#include "uefi/system_table.h"

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

// Each module defines this. It runs with the globals above set; an error unloads the module.
EFI_STATUS ModuleMain();

// Sets the globals and connects the hardware and debug libraries. The entry point does this for a module; a host
// program that uses the library does it at each boot. A runtime image then follows the virtual address change: the
// service tables and the hardware connection are converted for it.
void BindModule(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
// For a module that failed to start and is unloaded, so that nothing calls into it afterwards.
void UnbindModule();

// The table that was installed under the GUID, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

// The firmware's ConvertPointer, which a notification of the virtual address change may call even after gRT itself
// was converted.
EFI_STATUS ConvertPointer(size_t disposition, void** address);

// During the virtual address change: converts a pointer, a function pointer or an integer address in place. Null
// stays null.
template <typename Address>
void ConvertAddress(Address& address) {
  auto* pointer = std::bit_cast<void*>(address);
  if (pointer != nullptr) ConvertPointer(0, &pointer);
  address = std::bit_cast<Address>(pointer);
}
