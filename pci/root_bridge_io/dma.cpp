#include "pci/root_bridge_io/dma.h"

#include "lib/protocols.h"

namespace {

constexpr uint64_t kBufferAttributes =
    EFI_PCI_ATTRIBUTE_MEMORY_WRITE_COMBINE | EFI_PCI_ATTRIBUTE_MEMORY_CACHED | EFI_PCI_ATTRIBUTE_DUAL_ADDRESS_CYCLE;

EDKII_IOMMU_PROTOCOL* gIoMmu;

void PciOnIoMmuInstalled(EFI_EVENT, void*) { gIoMmu = FindProtocol<EDKII_IOMMU_PROTOCOL>(gEdkiiIoMmuProtocolGuid); }

}  // namespace

void PciRegisterIoMmuNotify() {
  PciOnIoMmuInstalled(nullptr, nullptr);
  if (gIoMmu == nullptr) (void)OnProtocolInstalled(gEdkiiIoMmuProtocolGuid, PciOnIoMmuInstalled);
}

EFI_STATUS PciRbMap(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_OPERATION operation, void* hostAddress, size_t* size,
                    EFI_PHYSICAL_ADDRESS* deviceAddress, void** mapping) {
  if (hostAddress == nullptr || size == nullptr || deviceAddress == nullptr || mapping == nullptr)
    return EFI_INVALID_PARAMETER;
  if (operation >= EfiPciOperationMaximum) return EFI_INVALID_PARAMETER;
  *mapping = nullptr;
  if (gIoMmu != nullptr) return gIoMmu->Map(gIoMmu, operation, hostAddress, size, deviceAddress, mapping);

  if (*size > kBelow4GiB || AddressOf(hostAddress) > kBelow4GiB - *size) return EFI_UNSUPPORTED;
  *deviceAddress = AddressOf(hostAddress);
  return EFI_SUCCESS;
}

EFI_STATUS PciRbUnmap(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, void* mapping) {
  if (mapping == nullptr) return EFI_SUCCESS;
  return gIoMmu != nullptr ? gIoMmu->Unmap(gIoMmu, mapping) : EFI_INVALID_PARAMETER;
}

EFI_STATUS PciRbAllocateBuffer(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType,
                               size_t pages, void** hostAddress, uint64_t attributes) {
  if (hostAddress == nullptr || (memoryType != EfiBootServicesData && memoryType != EfiRuntimeServicesData))
    return EFI_INVALID_PARAMETER;
  if ((attributes & ~kBufferAttributes) != 0) return EFI_UNSUPPORTED;
  if (gIoMmu != nullptr) return gIoMmu->AllocateBuffer(gIoMmu, type, memoryType, pages, hostAddress, attributes);

  EFI_PHYSICAL_ADDRESS address = kBelow4GiB;
  RETURN_IF_ERROR(gBS->AllocatePages(AllocateMaxAddress, memoryType, pages, &address));
  *hostAddress = PointerAt(address);
  return EFI_SUCCESS;
}

EFI_STATUS PciRbFreeBuffer(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, size_t pages, void* hostAddress) {
  if (gIoMmu != nullptr) return gIoMmu->FreeBuffer(gIoMmu, pages, hostAddress);
  gBS->FreePages(AddressOf(hostAddress), pages);
  return EFI_SUCCESS;
}
