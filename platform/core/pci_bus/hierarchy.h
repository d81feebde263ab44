// Everything below one root bridge: found, sized, laid out, and at last given its addresses.
#pragma once

#include "lib/bytes.h"
#include "uefi/acpi.h"
#include "uefi/pci_host_bridge.h"

// Only function 0 of each device is looked at.
class Hierarchy {
 public:
  Hierarchy(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& io, EFI_PCI_HOT_PLUG_INIT_PROTOCOL* hotPlug)
      : io_(io), hotPlug_(hotPlug) {}

  // Numbers the buses and sizes the BARs. Answers the last bus that it used.
  Result<uint8_t> Scan(const EFI_DEVICE_PATH_PROTOCOL* rootPath, uint8_t rootBus) {
    return ScanBus(rootPath, rootBus, nullptr);
  }
  // A descriptor list in pool memory: one request for each kind of space that is needed.
  Result<void*> Requests();
  // Whatever got no address stays switched off.
  void Program(std::span<const ACPI_QWORD_DESCRIPTOR> granted);

 private:
  enum Space : uint8_t { kIo, kMemory32, kMemory64, kSpaces };

  // A BAR, or a bridge's window.
  struct Resource {
    EFI_PCI_ADDRESS Register;
    Space In;
    bool IsWindow;
    const Resource* Parent;  // the window that holds it; null on the root bus
    uint64_t Size;
    uint64_t Alignment;
    uint64_t Offset;  // within the parent
  };
  struct Extent {
    uint64_t Size = 0;
    uint64_t Alignment = 1;
  };

  static Space SpaceOf(const ACPI_QWORD_DESCRIPTOR& descriptor);

  uint32_t Read(EFI_PCI_ADDRESS function, uint8_t offset);
  void Write(EFI_PCI_ADDRESS function, uint8_t offset, uint32_t value,
             EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width = EfiPciWidthUint32);
  Result<Resource*> Add(const Resource& resource);

  // `windows` are those of the bridge that leads to the bus, by Space.
  Result<uint8_t> ScanBus(const EFI_DEVICE_PATH_PROTOCOL* path, uint8_t bus, const Resource* windows);
  Result<uint8_t> ScanBridge(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_PCI_ADDRESS bridge, uint8_t secondary,
                             const Resource* windows);
  EFI_STATUS SizeBars(EFI_PCI_ADDRESS function, const Resource* windows);
  // Widens the windows by the slot's padding, and answers how many buses it wants.
  uint64_t Pad(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_PCI_ADDRESS bridge, Resource* windows);
  Extent LayOut(Space space, const Resource* parent);
  void ProgramWindow(const Resource& window, uint64_t base);

  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& io_;
  EFI_PCI_HOT_PLUG_INIT_PROTOCOL* hotPlug_;
  Resource resources_[48] = {};
  size_t count_ = 0;
};
