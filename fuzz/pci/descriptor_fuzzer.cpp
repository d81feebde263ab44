// Hands arbitrary descriptor lists to the allocation protocol. A list that fails validation must change nothing.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lib/acpi_descriptors.h"
#include "lib/hob.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "platform/host/unattended_computer.h"
#include "protocol/pci_host_bridge_list.h"
#include "uefi/dxe_services.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Proposal(PCI_HOST_BRIDGE_RECORD& host, EFI_HANDLE root) {
  void* list = nullptr;
  host.Allocation.GetProposedResources(&host.Allocation, root, &list);
  const PoolPtr owner(static_cast<uint8_t*>(list));
  return {owner.Get(), owner.Get() + DescriptorsIn(list)->size_bytes()};
}

// Gives back what earlier inputs were given, so that each input finds the same room. A reset would do that too, but
// unloading the drivers would take their coverage counters away from under the fuzzer.
void FreePlacements(EFI_HANDLE root) {
  auto& gcd = *static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(gEfiDxeServicesTableGuid));
  size_t count = 0;
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR* memory = nullptr;
  gcd.GetMemorySpaceMap(&count, &memory);
  for (const EFI_GCD_MEMORY_SPACE_DESCRIPTOR& space : PoolArray(memory, count)) {
    if (space.DeviceHandle != root) continue;
    gcd.SetMemorySpaceAttributes(space.BaseAddress, space.Length, 0);  // as it was added
    gcd.FreeMemorySpace(space.BaseAddress, space.Length);
  }
  EFI_GCD_IO_SPACE_DESCRIPTOR* ports = nullptr;
  gcd.GetIoSpaceMap(&count, &ports);
  for (const EFI_GCD_IO_SPACE_DESCRIPTOR& space : PoolArray(ports, count)) {
    if (space.DeviceHandle == root) gcd.FreeIoSpace(space.BaseAddress, space.Length);
  }
}

// Whole descriptors and an end tag, since a list has no other length. A zero tag stands for a correct header.
Bytes MakeList(ByteView input) {
  const size_t count = input.size() / sizeof(ACPI_QWORD_DESCRIPTOR);
  Bytes list(input.begin(), input.begin() + count * sizeof(ACPI_QWORD_DESCRIPTOR));
  for (ACPI_QWORD_DESCRIPTOR& descriptor : *MutableByteView(list).ArrayAt<ACPI_QWORD_DESCRIPTOR>(0, count)) {
    if (descriptor.Tag != 0) continue;
    descriptor.Tag = ACPI_QWORD_DESCRIPTOR_TAG;
    descriptor.Length = ACPI_QWORD_DESCRIPTOR_LENGTH;
  }
  list.insert(list.end(), {ACPI_END_TAG, 0});
  list.shrink_to_fit();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const host::UnattendedComputer computer;
  HandoffHob()->BootMode = BOOT_IN_RECOVERY_MODE;  // so that a shortage does not reset the machine

  PCI_HOST_BRIDGE_RECORD& host = *FindProtocol<PCI_HOST_BRIDGE_LIST_PROTOCOL>(gPciHostBridgeListProtocolGuid)->begin();
  EFI_HANDLE root = host.RootBridges.Items[0]->Handle;
  FreePlacements(root);
  const Bytes list = MakeList(ByteView(data, size));
  host.Allocation.SetBusNumbers(&host.Allocation, root, list.data());

  const Bytes before = Proposal(host, root);
  const EFI_STATUS status = host.Allocation.SubmitResources(&host.Allocation, root, list.data());
  const auto descriptors = DescriptorsIn(list.data());
  const bool valid =
      descriptors && std::ranges::all_of(*descriptors, [](const auto& one) { return one.ResType <= ACPI_RESOURCE_IO; });
  if (!valid && (status != EFI_INVALID_PARAMETER || Proposal(host, root) != before)) std::abort();
  return 0;
}
