// Accesses through a root bridge, on the enumerated board.
#include <numeric>

#include "pci/tests/pci_machine.h"
#include "platform/board/pci_function.h"
#include "platform/board/pci_header.h"

namespace {

class PciRootBridgeIo : public testing::Test {
 protected:
  // Members are initialised in the order of declaration. The machine must come first, because the
  // ones below need a board that has booted and BARs that already have addresses.
  Machine machine;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* io = &Root().Io;
  PciFunction& sata = machine.Board().Get<PciFunction>(kSataController);
  const uint64_t ports = sata.BarAddress(0);
  const uint64_t memory = sata.BarAddress(1);
  const uint64_t bars = EFI_PCI_ADDRESS{.Register = PCI_BAR_0, .Device = 17}.Word();
};

TEST_F(PciRootBridgeIo, AccessesReachTheDeviceAtTheirExactWidths) {
  const struct {
    EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL::Transfer Read;
    uint64_t Address;
    // The widest single access in bytes that may reach the device: memory takes 8 at once, while
    // ports and configuration space take 4.
    size_t Widest;
  } spaces[] = {{io->Mem.Read, memory, 8}, {io->Io.Read, ports, 4}, {io->Pci.Read, bars, 4}};
  std::iota(std::begin(sata.Memory), std::end(sata.Memory), 1);
  // The bytes 1, 2, 3 and so on read as a little-endian number. In configuration space the low
  // half is BAR 0 with its I/O flag, and the high half is BAR 1.
  const uint64_t expected[] = {0x0807060504030201, 0x0807060504030201, memory << 32 | ports | PCI_BAR_IO};

  for (size_t space = 0; space < std::size(spaces); ++space) {
    for (const EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width :
         {EfiPciWidthUint8, EfiPciWidthUint16, EfiPciWidthUint32, EfiPciWidthUint64}) {
      uint64_t value = 0;
      sata.AccessCount = 0;
      // The count shrinks as the width grows, 8, 4, 2 and 1 units, so each round moves 8 bytes and
      // must yield the same value.
      ASSERT_EQ(spaces[space].Read(io, width, spaces[space].Address, 8 >> width, &value), EFI_SUCCESS);
      EXPECT_EQ(value, expected[space]);
      // A 64-bit read of ports arrives as min(8, 4) = 4 bytes, so two accesses are counted.
      EXPECT_EQ(sata.LastAccess.Width, std::min<size_t>(1 << width, spaces[space].Widest));
      EXPECT_EQ(sata.AccessCount, 8 / sata.LastAccess.Width);
    }
  }
}

TEST_F(PciRootBridgeIo, FifoFillAndCopyMoveAsTheirWidthsSay) {
  uint8_t bytes[] = {1, 2, 3};
  // A FIFO width keeps the address and advances the buffer, so 1, 2 and 3 all land on the first
  // byte and 3 remains. The fill width below keeps the buffer and advances the address, which puts
  // 1 into the next two bytes.
  io->Io.Write(io, EfiPciWidthFifoUint8, ports, 3, bytes);
  io->Mem.Write(io, EfiPciWidthFillUint8, memory + 1, 2, bytes);
  EXPECT_THAT(std::vector(sata.Memory, sata.Memory + 4), ElementsAre(3, 1, 1, 0));
  // The destination overlaps the end of the source, so the copy has to run from the top down.
  // Upwards, the first byte would spread and give 3, 3, 3, 3.
  io->CopyMem(io, EfiPciWidthUint8, memory + 1, memory, 3);
  EXPECT_THAT(std::vector(sata.Memory, sata.Memory + 4), ElementsAre(3, 3, 1, 1));
  // Now the destination lies below the source and the copy has to run upwards. From the top down
  // it would leave 1, 1, 1, 1.
  io->CopyMem(io, EfiPciWidthUint8, memory, memory + 1, 3);
  EXPECT_THAT(std::vector(sata.Memory, sata.Memory + 4), ElementsAre(3, 1, 1, 1));
}

TEST_F(PciRootBridgeIo, WhatTheRootBridgeDoesNotDecodeIsRefused) {
  // Four bytes at 0xDFFFFFFE are misaligned and would reach 0xE0000001. 0xF7F00000 belongs to the
  // other root bridge. The configuration cases go one past the last device, 31, and the last
  // function, 7, or run over the end of the 4 KiB space with 0xFFE + 4.
  const struct {
    EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL::Transfer Call;
    EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH Width;
    uint64_t Address;
    // One case asks for SIZE_MAX / 8 + 2 units of 8 bytes. That product wraps around to 8, so a
    // check on the multiplied length alone would take it for a single unit.
    size_t Count = 1;
  } cases[] = {
      {io->Mem.Read, EfiPciWidthUint32, 0xDFFFFFFE},
      {io->Mem.Read, EfiPciWidthUint8, 0xF7F00000},
      {io->Mem.Read, EfiPciWidthUint8, 0xB8000},
      {io->Mem.Read, EfiPciWidthUint64, memory, SIZE_MAX / 8 + 2},
      {io->Mem.Read, EfiPciWidthMaximum, memory},
      {io->Io.Read, EfiPciWidthUint8, 0x3C0},
      {io->Io.Read, EfiPciWidthUint8, 0xFFFF},
      {io->Io.Write, EfiPciWidthUint64, ports},
      {io->Pci.Read, EfiPciWidthUint8, EFI_PCI_ADDRESS{.Bus = 0x80}.Word()},
      {io->Pci.Read, EfiPciWidthUint8, EFI_PCI_ADDRESS{.Device = 32}.Word()},
      {io->Pci.Read, EfiPciWidthUint8, EFI_PCI_ADDRESS{.Function = 8}.Word()},
      {io->Pci.Read, EfiPciWidthUint32, EFI_PCI_ADDRESS{.ExtendedRegister = 0xFFE}.Word()},
  };
  uint64_t value = 0;
  for (const auto& c : cases)
    EXPECT_EQ(c.Call(io, c.Width, c.Address, c.Count, &value), EFI_INVALID_PARAMETER) << std::hex << c.Address;

  EXPECT_EQ(io->SetAttributes(io, EFI_PCI_ATTRIBUTE_IDE_PRIMARY_IO, nullptr, nullptr), EFI_UNSUPPORTED);
  // With the VGA attributes set, 0xB8000 and 0x3C0 are decoded, so two addresses refused above now
  // succeed.
  ASSERT_EQ(io->SetAttributes(io, EFI_PCI_ATTRIBUTE_VGA_MEMORY | EFI_PCI_ATTRIBUTE_VGA_IO_16, nullptr, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(io->Mem.Read(io, EfiPciWidthUint16, 0xB8000, 1, &value), EFI_SUCCESS);
  EXPECT_EQ(io->Io.Read(io, EfiPciWidthUint8, 0x3C0, 1, &value), EFI_SUCCESS);
}

TEST_F(PciRootBridgeIo, APollEndsWithTheValueOrItsTimer) {
  const size_t events = machine.OpenEvents();
  uint64_t result = UINT64_MAX;
  const auto poll = [&](uint64_t delay) {
    return machine.Call([&] { return io->PollMem(io, EfiPciWidthUint8, memory, 0x80, 0x80, delay, &result); });
  };
  sata.AccessCount = 0;
  EXPECT_EQ(poll(0), EFI_TIMEOUT);
  // Without a delay the device is read once and the poll gives up at once.
  EXPECT_EQ(sata.AccessCount, 1U);
  EXPECT_EQ(poll(EFI_TIMER_TICKS_PER_MILLISECOND), EFI_TIMEOUT);
  // The timer event that a poll with a delay needs must be closed again, also when the poll runs
  // out.
  EXPECT_EQ(machine.OpenEvents(), events);

  EFI_EVENT later = nullptr;
  gBS->CreateEvent(
      EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void* byte) { *static_cast<uint8_t*>(byte) = 0x81; },
      sata.Memory, &later);
  // The byte changes after 5 ms, inside the 10 ms of the poll. 0x81 & 0x80 matches, and the result
  // is the whole value read rather than the masked one.
  gBS->SetTimer(later, TimerRelative, 5 * EFI_TIMER_TICKS_PER_MILLISECOND);
  EXPECT_EQ(poll(10 * EFI_TIMER_TICKS_PER_MILLISECOND), EFI_SUCCESS);
  EXPECT_EQ(result, 0x81U);
}

TEST_F(PciRootBridgeIo, DmaStaysBelow4GbUntilAnIommuIsInstalled) {
  void* buffer = nullptr;
  ASSERT_EQ(io->AllocateBuffer(io, AllocateAnyPages, EfiBootServicesData, 1, &buffer, 0), EFI_SUCCESS);
  size_t size = 16;
  EFI_PHYSICAL_ADDRESS device = 0;
  void* mapping = nullptr;
  const auto map = [&](void* host) {
    return io->Map(io, EfiPciOperationBusMasterRead, host, &size, &device, &mapping);
  };
  EXPECT_EQ(map(buffer), EFI_SUCCESS);
  // Without an IOMMU the device uses the host address itself, so memory at 8 GB cannot be mapped.
  EXPECT_EQ(device, AddressOf(buffer));
  EXPECT_EQ(map(PointerAt(8 * GiB)), EFI_UNSUPPORTED);
  EXPECT_EQ(io->FreeBuffer(io, 1, buffer), EFI_SUCCESS);

  const EDKII_IOMMU_PROTOCOL iommu = {.Map = [](auto*, auto, void*, size_t*, EFI_PHYSICAL_ADDRESS* address, void**) {
    *address = 0x1000;
    return EFI_SUCCESS;
  }};
  // The protocol appears after the root bridge has started, so Map has to look for it when called.
  // The same 8 GB address then succeeds with the address that the IOMMU gives out.
  InstallProtocol(gEdkiiIoMmuProtocolGuid, &iommu);
  EXPECT_EQ(map(PointerAt(8 * GiB)), EFI_SUCCESS);
  EXPECT_EQ(device, 0x1000U);
}

TEST_F(PciRootBridgeIo, ThePlainSlotsDoWhatTheyDeclare) {
  uint64_t supported = 0;
  uint64_t current = 0;
  EXPECT_EQ(io->GetAttributes(io, nullptr, nullptr), EFI_INVALID_PARAMETER);
  ASSERT_EQ(io->SetAttributes(io, EFI_PCI_ATTRIBUTE_ISA_IO_16, nullptr, nullptr), EFI_SUCCESS);
  ASSERT_EQ(io->GetAttributes(io, &supported, &current), EFI_SUCCESS);
  EXPECT_EQ(supported, Root().SupportedAttributes);
  EXPECT_EQ(current, EFI_PCI_ATTRIBUTE_ISA_IO_16);
  // One of the two attributes is not supported, and that is enough to have the whole request
  // refused.
  EXPECT_EQ(io->SetAttributes(io, EFI_PCI_ATTRIBUTE_VGA_MEMORY | EFI_PCI_ATTRIBUTE_MEMORY_CACHED, nullptr, nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(io->Flush(io), EFI_SUCCESS);

  uint64_t result = 0;
  sata.Memory[0] = 0x5A;
  // The mask applies before the comparison: 0x5A & 0xF0 is 0x50 and matches. With 0xFF the value
  // stays 0x5A and the next poll times out.
  EXPECT_EQ(io->PollIo(io, EfiPciWidthUint8, ports, 0xF0, 0x50, 0, &result), EFI_SUCCESS);
  EXPECT_EQ(result, 0x5AU);
  EXPECT_EQ(io->PollIo(io, EfiPciWidthUint8, ports, 0xFF, 0x50, 0, &result), EFI_TIMEOUT);
  // The value would match here, so the refusal is due to the FIFO width, and in the next call to
  // the missing result pointer.
  EXPECT_EQ(io->PollIo(io, EfiPciWidthFifoUint8, ports, 0xFF, 0x5A, 0, &result), EFI_INVALID_PARAMETER);
  EXPECT_EQ(io->PollIo(io, EfiPciWidthUint8, ports, 0xFF, 0x5A, 0, nullptr), EFI_INVALID_PARAMETER);

  int token = 0;
  EXPECT_EQ(io->Unmap(io, nullptr), EFI_SUCCESS);
  EXPECT_EQ(io->Unmap(io, &token), EFI_INVALID_PARAMETER) << "nothing was mapped without an IOMMU";
  const EDKII_IOMMU_PROTOCOL iommu = {.Unmap = [](auto*, void* mapping) {
    ++*static_cast<int*>(mapping);
    return EFI_SUCCESS;
  }};
  InstallProtocol(gEdkiiIoMmuProtocolGuid, &iommu);
  EXPECT_EQ(io->Unmap(io, &token), EFI_SUCCESS);
  EXPECT_EQ(token, 1);
}

TEST(PciConfiguration, IsAvailableOnceResourcesAreAllocated) {
  Machine machine(WithoutBusDriver());
  void* list = nullptr;
  // No bus driver runs here, so nothing has been submitted yet and there is nothing to report.
  EXPECT_EQ(Root().Io.Configuration(&Root().Io, &list), EFI_NOT_AVAILABLE_YET);
  Submit({Ports(16)});
  ASSERT_EQ(Root().Io.Configuration(&Root().Io, &list), EFI_SUCCESS);
  // The bus range and the one port request.
  EXPECT_EQ(DescriptorsIn(list)->size(), 2U);
  void* again = nullptr;
  Submit({Ports(16), Ports(32)});
  ASSERT_EQ(Root().Io.Configuration(&Root().Io, &again), EFI_SUCCESS);
  // The second submission would make three descriptors, yet the same pointer comes back. The list
  // stays with the root bridge, so the caller must not free it.
  EXPECT_EQ(again, list) << "the first list is kept";
}

}  // namespace
