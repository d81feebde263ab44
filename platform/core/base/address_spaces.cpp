// The map of the memory address space, as far as the drivers ask about it.
#include "lib/module.h"
#include "platform/board/flash_layout.h"
#include "platform/core/base/services.h"
#include "uefi/dxe_services.h"

namespace {

EFI_STATUS GetMemorySpaceDescriptor(EFI_PHYSICAL_ADDRESS address, EFI_GCD_MEMORY_SPACE_DESCRIPTOR* descriptor) {
  if (descriptor == nullptr) return EFI_INVALID_PARAMETER;
  if (address - FLASH_WINDOW_BASE >= FLASH_SIZE) return EFI_NOT_FOUND;
  *descriptor = {.BaseAddress = FLASH_WINDOW_BASE,
                 .Length = FLASH_SIZE,
                 .Capabilities = EFI_MEMORY_UC | EFI_MEMORY_RUNTIME,
                 .Attributes = EFI_MEMORY_UC | EFI_MEMORY_RUNTIME,
                 .GcdMemoryType = EfiGcdMemoryTypeMemoryMappedIo};
  return EFI_SUCCESS;
}

constinit EFI_DXE_SERVICES gServices = {.GetMemorySpaceDescriptor = GetMemorySpaceDescriptor};

}  // namespace

EFI_STATUS InstallAddressSpaces() { return gBS->InstallConfigurationTable(&gEfiDxeServicesTableGuid, &gServices); }
