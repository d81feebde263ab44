#include "lib/hardware.h"
#include "lib/protocols.h"
#include "pci/acpi/acpi_tables.h"
#include "pci/bridges/bridges.h"

namespace {

constexpr EFI_ACPI_MCFG kMcfg = {
    .Header =
        {
            .Signature = Signature("MCFG"),
            .Length = sizeof(EFI_ACPI_MCFG),
            .Revision = 1,
            .OemId = {'P', 'E', 'L', 'M', 'O', 'R'},
            .OemTableId = Signature("O X U"),
            .OemRevision = 1,
            .CreatorId = Signature("OXU "),
            .CreatorRevision = 1,
        },
    .BaseAddress = PCI_ECAM_BASE,
    .EndBus = kLastPciBus,
};

// Answers whether there was a protocol to give it to.
bool PciInstallMcfgTable() {
  const auto* tables = FindProtocol<EFI_ACPI_TABLE_PROTOCOL>(gEfiAcpiTableProtocolGuid);
  size_t key = 0;
  if (tables != nullptr) tables->InstallAcpiTable(tables, &kMcfg, sizeof kMcfg, &key);
  return tables != nullptr;
}

void OnAcpiTableProtocol(EFI_EVENT event, void*) {
  if (PciInstallMcfgTable()) gBS->CloseEvent(event);
}

}  // namespace

EFI_STATUS PciScheduleMcfgInstall() {
  return PciInstallMcfgTable() ? EFI_SUCCESS
                               : OnProtocolInstalled(gEfiAcpiTableProtocolGuid, OnAcpiTableProtocol).Status();
}
