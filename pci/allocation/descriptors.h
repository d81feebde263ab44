// A root bridge's list of descriptors: its bus range, and the requests that the bus driver submitted.
#pragma once

#include "lib/result.h"
#include "protocol/pci_host_bridge_list.h"

enum class DescriptorKind : uint8_t { Bus, Requests, All };

inline bool IsOfKind(const ACPI_QWORD_DESCRIPTOR& descriptor, DescriptorKind kind) {
  return kind == DescriptorKind::All || (descriptor.ResType == ACPI_RESOURCE_BUS) == (kind == DescriptorKind::Bus);
}

// The list's size in bytes with its end tag, or 0 when it is not a valid list of that kind.
size_t PciValidateDescriptorList(const void* list, DescriptorKind kind);

EFI_STATUS PciAppendDescriptor(PCI_ROOT_BRIDGE_RECORD& root, const ACPI_QWORD_DESCRIPTOR& descriptor);
// Replaces the descriptors of that kind by copies of the list's. An invalid list changes nothing.
EFI_STATUS PciReplaceRootBridgeRequests(PCI_ROOT_BRIDGE_RECORD& root, const void* list, DescriptorKind kind);
// Without validation.
EFI_STATUS PciReplaceBusDescriptor(PCI_ROOT_BRIDGE_RECORD& root, const ACPI_QWORD_DESCRIPTOR& descriptor);

// A new list in pool memory.
Result<void*> PciBuildResourceDescriptors(const PCI_ROOT_BRIDGE_RECORD& root, DescriptorKind kind);
Result<const ACPI_QWORD_DESCRIPTOR*> PciFindBusDescriptor(const PCI_ROOT_BRIDGE_RECORD& root);
