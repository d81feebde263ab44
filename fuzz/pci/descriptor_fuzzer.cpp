// Hands arbitrary descriptor lists to the allocation protocol. A list that fails validation must change nothing.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lib/acpi_descriptors.h"
#include "lib/hob.h"
#include "lib/protocols.h"
#include "platform/host/unattended_computer.h"
#include "protocol/pci_host_bridge_list.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kRunsPerBoot = 64;  // before the GCD fills up

Bytes Proposal(PCI_HOST_BRIDGE_RECORD& host, EFI_HANDLE root) {
  void* list = nullptr;
  host.Allocation.GetProposedResources(&host.Allocation, root, &list);
  const PoolPtr owner(static_cast<uint8_t*>(list));
  return {owner.Get(), owner.Get() + DescriptorsIn(list)->size_bytes()};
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
  static host::UnattendedComputer computer;
  static int runs = 0;
  if (++runs % kRunsPerBoot == 0) {
    computer.ReadyToBoot();
    computer.PowerCycle();
  }
  HandoffHob()->BootMode = BOOT_IN_RECOVERY_MODE;  // so that a shortage does not reset the machine

  PCI_HOST_BRIDGE_RECORD& host = *FindProtocol<PCI_HOST_BRIDGE_LIST_PROTOCOL>(gPciHostBridgeListProtocolGuid)->begin();
  EFI_HANDLE root = host.RootBridges.Items[0]->Handle;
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
