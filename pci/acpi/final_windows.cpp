// Gives the free address space around each root bridge's allocations to that root bridge, so that the operating system
// has room to move things.
#include <algorithm>

#include "pci/acpi/acpi_tables.h"
#include "pci/allocation/descriptors.h"
#include "pci/bridges/bridges.h"
#include "pci/bridges/gcd.h"

namespace {

struct WindowKind {
  PCI_ROOT_BRIDGE_WINDOW PCI_ROOT_BRIDGE_RECORD::* Window;
  bool IsMemory;
  uint64_t Floor;
  uint64_t Ceiling;
};

constexpr WindowKind kIoWindow = {
    .Window = &PCI_ROOT_BRIDGE_RECORD::IoWindow, .IsMemory = false, .Floor = 0x1000, .Ceiling = 0xFFFF};
constexpr WindowKind kMemoryWindows[] = {
    {.Window = &PCI_ROOT_BRIDGE_RECORD::Memory32Window, .IsMemory = true, .Floor = 1 * MiB, .Ceiling = 4 * GiB - 1},
    {.Window = &PCI_ROOT_BRIDGE_RECORD::Memory64Window, .IsMemory = true, .Floor = 4 * GiB, .Ceiling = UINT64_MAX},
};

// The end of the last window of each kind that was widened, or 0.
struct PreviousEnds {
  uint64_t Io = 0;
  uint64_t Memory[std::size(kMemoryWindows)] = {};
};

struct Extent {
  uint64_t Base;
  uint64_t Last;
};

// The GCD's piece at the address, if the root bridge may have it.
Result<Extent> ClaimableAt(const WindowKind& kind, const PCI_ROOT_BRIDGE_RECORD& root, uint64_t address) {
  const EFI_DXE_SERVICES& gcd = *TRY(DxeServices());
  const auto unlessForeign = [&](const auto& space) -> Result<Extent> {
    if (space.DeviceHandle != nullptr && space.DeviceHandle != root.Handle) return Fail(EFI_ACCESS_DENIED);
    return Extent{space.BaseAddress, space.BaseAddress + space.Length - 1};
  };
  if (!kind.IsMemory) {
    EFI_GCD_IO_SPACE_DESCRIPTOR ports{};
    RETURN_IF_ERROR(gcd.GetIoSpaceDescriptor(address, &ports));
    return unlessForeign(ports);
  }
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR memory{};
  RETURN_IF_ERROR(gcd.GetMemorySpaceDescriptor(address, &memory));
  if (memory.GcdMemoryType != EfiGcdMemoryTypeMemoryMappedIo) return Fail(EFI_ACCESS_DENIED);
  return unlessForeign(memory);
}

// The window grows the way that it was allocated. `previousEnd` is that of the last window of this kind, or 0.
EFI_STATUS WidenWindow(const WindowKind& kind, PCI_ROOT_BRIDGE_RECORD& root, const PCI_ROOT_BRIDGE_RECORD* next,
                       uint64_t& previousEnd) {
  PCI_ROOT_BRIDGE_WINDOW& window = root.*kind.Window;
  if (IsError(DxeServices().Status())) return EFI_DEVICE_ERROR;
  if (window.Length == 0) return EFI_NOT_FOUND;
  if (kind.IsMemory && window.State == PCI_WINDOW_FIXED) return EFI_SUCCESS;

  if (window.State > PCI_WINDOW_FIXED) {
    const uint64_t low = previousEnd != 0 && previousEnd < window.Base ? previousEnd + 1 : kind.Floor;
    while (window.Base > low) {
      const Result<Extent> below = ClaimableAt(kind, root, window.Base - 1);
      if (!below) break;
      window.Base = std::max(below->Base, low);
    }
  } else {
    const uint64_t high = next != nullptr ? std::min((next->*kind.Window).Base - 1, kind.Ceiling) : kind.Ceiling;
    while (window.End < high) {
      const Result<Extent> above = ClaimableAt(kind, root, window.End + 1);
      if (!above) break;
      window.End = std::min(above->Last, high);
    }
  }
  window.Length = window.End - window.Base + 1;
  previousEnd = window.End;
  return EFI_SUCCESS;
}

// A window of fixed memory stays as it is.
EFI_STATUS PciTrimRootBridgeMemWindow(PCI_ROOT_BRIDGE_RECORD& root, const PCI_ROOT_BRIDGE_RECORD* next,
                                      const WindowKind& kind, uint64_t& previousEnd) {
  return WidenWindow(kind, root, next, previousEnd);
}

EFI_STATUS SettleBusWindow(PCI_ROOT_BRIDGE_RECORD& root, const PCI_ROOT_BRIDGE_RECORD* next) {
  PCI_ROOT_BRIDGE_WINDOW& window = root.BusWindow;
  window.Base = TRY(PciFindBusDescriptor(root))->AddrRangeMin;
  window.End = TRY(LastBusBefore(root, next));
  window.Length = window.End - window.Base + 1;
  return EFI_SUCCESS;
}

// The next visible one of the same host bridge, or else the first of the next host bridge.
const PCI_ROOT_BRIDGE_RECORD* Following(const PCI_ROOT_BRIDGE_RECORD& root) {
  if (const PCI_ROOT_BRIDGE_RECORD* next = NextVisibleRootBridge(*root.Host, &root)) return next;
  const PCI_HOST_BRIDGE_RECORD* nextHost = root.Host + 1;
  return nextHost != gHostBridges.end() && nextHost->RootBridges.Count != 0 ? nextHost->RootBridges.Items[0] : nullptr;
}

}  // namespace

void PciSettleFinalWindows() {
  PreviousEnds previous;
  for (const PCI_HOST_BRIDGE_RECORD& host : gHostBridges) {
    for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) {
      if (root->Hidden) continue;
      const PCI_ROOT_BRIDGE_RECORD* next = Following(*root);
      SettleBusWindow(*root, next);
      WidenWindow(kIoWindow, *root, next, previous.Io);
      for (size_t i = 0; i < std::size(kMemoryWindows); ++i)
        PciTrimRootBridgeMemWindow(*root, next, kMemoryWindows[i], previous.Memory[i]);
    }
  }
}
