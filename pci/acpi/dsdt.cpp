// Writes each root bridge's final windows into the named integers of its Device object.
#include "lib/hardware.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "pci/acpi/acpi_tables.h"
#include "pci/acpi/aml.h"
#include "pci/bridges/bridges.h"

namespace {

constexpr uint64_t kCompatibilityAttributes = EFI_PCI_ATTRIBUTE_ISA_MOTHERBOARD_IO | EFI_PCI_ATTRIBUTE_ISA_IO |
                                              EFI_PCI_ATTRIBUTE_ISA_IO_16 | EFI_PCI_ATTRIBUTE_IDE_PRIMARY_IO |
                                              EFI_PCI_ATTRIBUTE_IDE_SECONDARY_IO;
constexpr uint64_t kVgaAttributes = EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO | EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO_16 |
                                    EFI_PCI_ATTRIBUTE_VGA_MEMORY | EFI_PCI_ATTRIBUTE_VGA_IO |
                                    EFI_PCI_ATTRIBUTE_VGA_IO_16;

using Table = EFI_ACPI_DESCRIPTION_HEADER;

Result<Table*> AcpiLocateDsdt() {
  const auto* tables = FindProtocol<EFI_ACPI_SDT_PROTOCOL>(gEfiAcpiSdtProtocolGuid);
  if (tables == nullptr) return Fail(EFI_NOT_AVAILABLE_YET);

  uint32_t dsdt = 0;
  uint64_t extendedDsdt = 0;
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t index = 0; !IsError(status) && (dsdt == 0 || extendedDsdt == 0); ++index) {
    Table* table = nullptr;
    uint32_t versions = 0;
    size_t key = 0;
    status = tables->GetAcpiTable(index, &table, &versions, &key);
    if (IsError(status) || table->Signature != Signature("FACP")) continue;

    const ByteView fadt = ByteView::At(table, table->Length);
    if (versions == EFI_ACPI_TABLE_VERSION_1_0B) dsdt = fadt.Load<uint32_t>(offsetof(EFI_ACPI_FADT, Dsdt)).ValueOr(0);
    if ((versions & EFI_ACPI_TABLE_VERSIONS_FROM_2_0) != 0)
      extendedDsdt = fadt.Load<uint64_t>(offsetof(EFI_ACPI_FADT, XDsdt)).ValueOr(0);
  }
  if (dsdt == 0 && extendedDsdt == 0) return Fail(status);
  return PointerAt<Table>(extendedDsdt != 0 ? extendedDsdt : dsdt);
}

// Empty when the table is no DSDT.
MutableByteView CodeOf(Table& dsdt) {
  if (dsdt.Signature != Signature("DSDT")) return {};
  return MutableByteView::At(&dsdt, dsdt.Length).From(sizeof dsdt).ValueOr({});
}

// A name that the board's ASL lacks, or holds in another form, stays as it is.
EFI_STATUS DsdtUpdateDeviceName(Table& dsdt, const PCI_ROOT_BRIDGE_RECORD& root, std::string_view name,
                                uint64_t value) {
  const std::string_view device = BoundedView(root.AcpiName, sizeof(BOARD_PCI_RECORD::AcpiName));
  return AmlUpdateNamedInteger(TRY(AmlFindDevice(CodeOf(dsdt), device)), name, value);
}

bool DecodesVga(const PCI_ROOT_BRIDGE_RECORD& root) { return (root.CurrentAttributes & kVgaAttributes) != 0; }

void WriteWindows(Table& dsdt, const PCI_ROOT_BRIDGE_RECORD& root) {
  const std::pair<std::string_view, uint64_t> values[] = {
      {"CPRB", (root.SupportedAttributes & kCompatibilityAttributes) != 0},
      {"LVGA", DecodesVga(root)},
      {"BRB", root.BusWindow.Base},
      {"BRL", root.BusWindow.Length},
      {"IOB", root.IoWindow.Base},
      {"IOL", root.IoWindow.Length},
      {"MBB", root.Memory32Window.Base},
      {"MBL", root.Memory32Window.Length},
      {"MAB", root.Memory64Window.Base},
      {"MAM", root.Memory64Window.End},
      {"MAL", root.Memory64Window.Length},
  };
  for (const auto& [name, value] : values) DsdtUpdateDeviceName(dsdt, root, name, value);
  if (root.Hidden) DsdtUpdateDeviceName(dsdt, root, "STAV", 0);
}

// A root bridge that was hidden after it had been published loses its protocols here.
void WriteUid(Table& dsdt, PCI_ROOT_BRIDGE_RECORD& root, uint32_t position) {
  if (root.DevicePath == nullptr) return;
  if (root.Hidden) {
    root.DevicePath->Acpi.UID = position;
    PciWithdrawRootBridge(root);
  }
  DsdtUpdateDeviceName(dsdt, root, "_UID", root.DevicePath->Acpi.UID);
}

void WriteRootBridges(Table& dsdt) {
  bool anyDecodesVga = false;
  uint32_t position = 0;
  for (const PCI_HOST_BRIDGE_RECORD& host : gHostBridges) {
    for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) {
      WriteWindows(dsdt, *root);
      WriteUid(dsdt, *root, position++);
      anyDecodesVga |= DecodesVga(*root);
    }
  }
  const auto& firstHostsRoots = gHostBridges.begin()->RootBridges;
  if (!anyDecodesVga && firstHostsRoots.Count != 0) DsdtUpdateDeviceName(dsdt, *firstHostsRoots.Items[0], "LVGA", 1);
}

}  // namespace

void PciUpdateDsdtOnReadyToBoot(EFI_EVENT event, void*) {
  Table* dsdt = AcpiLocateDsdt().ValueOr(nullptr);
  if (dsdt == nullptr) return;

  PciSettleFinalWindows();
  WriteRootBridges(*dsdt);
  AmlUpdateNamedInteger(CodeOf(*dsdt), "PEBS", PCI_ECAM_BASE);
  dsdt->Checksum -= Sum8(ByteView::At(dsdt, dsdt->Length));
  gBS->CloseEvent(event);
}
