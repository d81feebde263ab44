#include "pci/allocation/descriptors.h"

#include <algorithm>

#include "lib/acpi_descriptors.h"
#include "pci/bridges/bridges.h"
#include "pci/bridges/ptr_list.h"

namespace {

bool IsValidBusRange(const ACPI_QWORD_DESCRIPTOR& buses) {
  constexpr uint64_t kBusCount = kLastPciBus + 1;
  if (buses.AddrRangeMin > kBusCount || buses.AddrLen > kBusCount - buses.AddrRangeMin) return false;
  return buses.AddrRangeMax != 0 ? buses.AddrRangeMax - buses.AddrRangeMin + 1 == buses.AddrLen : buses.AddrLen != 0;
}

void RemoveDescriptors(PCI_ROOT_BRIDGE_RECORD& root, DescriptorKind kind) {
  for (size_t i = root.Descriptors.Count; i-- > 0;) {
    if (IsOfKind(*root.Descriptors.Items[i], kind)) PtrListRemoveAt(root.Descriptors, i);
  }
}

}  // namespace

size_t PciValidateDescriptorList(const void* list, DescriptorKind kind) {
  const auto isValid = [kind](const ACPI_QWORD_DESCRIPTOR& descriptor) {
    return descriptor.ResType <= ACPI_RESOURCE_BUS && IsOfKind(descriptor, kind) &&
           (kind != DescriptorKind::Bus || IsValidBusRange(descriptor));
  };
  const auto descriptors = DescriptorsIn(list);
  return descriptors && std::ranges::all_of(*descriptors, isValid)
             ? descriptors->size_bytes() + sizeof(ACPI_END_DESCRIPTOR)
             : 0;
}

EFI_STATUS PciAppendDescriptor(PCI_ROOT_BRIDGE_RECORD& root, const ACPI_QWORD_DESCRIPTOR& descriptor) {
  *TRY(PtrListAppend(root.Descriptors, TRY(PoolPtr<ACPI_QWORD_DESCRIPTOR>::Allocate()))) = descriptor;
  return EFI_SUCCESS;
}

EFI_STATUS PciReplaceRootBridgeRequests(PCI_ROOT_BRIDGE_RECORD& root, const void* list, DescriptorKind kind) {
  if (PciValidateDescriptorList(list, kind) == 0) return EFI_INVALID_PARAMETER;
  const std::span descriptors = TRY(DescriptorsIn(list));
  RemoveDescriptors(root, kind);
  for (const ACPI_QWORD_DESCRIPTOR& descriptor : descriptors) RETURN_IF_ERROR(PciAppendDescriptor(root, descriptor));
  return EFI_SUCCESS;
}

EFI_STATUS PciReplaceBusDescriptor(PCI_ROOT_BRIDGE_RECORD& root, const ACPI_QWORD_DESCRIPTOR& descriptor) {
  RemoveDescriptors(root, DescriptorKind::Bus);
  return PciAppendDescriptor(root, descriptor);
}

Result<void*> PciBuildResourceDescriptors(const PCI_ROOT_BRIDGE_RECORD& root, DescriptorKind kind) {
  const auto wanted = [kind](const ACPI_QWORD_DESCRIPTOR* descriptor) { return IsOfKind(*descriptor, kind); };
  PoolPtr list = TRY(NewDescriptorList(std::ranges::count_if(root.Descriptors, wanted)));
  ACPI_QWORD_DESCRIPTOR* next = list.Get();
  for (const ACPI_QWORD_DESCRIPTOR* descriptor : root.Descriptors) {
    if (wanted(descriptor)) *next++ = *descriptor;
  }
  return list.Release();
}

Result<const ACPI_QWORD_DESCRIPTOR*> PciFindBusDescriptor(const PCI_ROOT_BRIDGE_RECORD& root) {
  for (const ACPI_QWORD_DESCRIPTOR* descriptor : root.Descriptors) {
    if (descriptor->ResType == ACPI_RESOURCE_BUS) return descriptor;
  }
  return Fail(EFI_NOT_FOUND);
}
