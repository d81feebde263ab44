// The PCI host bridge driver: turns the board's table into host and root bridges, and registers its later work.
#include "lib/protocols.h"
#include "lib/status_code.h"
#include "pci/acpi/acpi_tables.h"
#include "pci/bridges/board_table.h"
#include "pci/bridges/bridges.h"
#include "pci/bridges/gcd.h"
#include "pci/hot_plug/hot_plug.h"
#include "pci/root_bridge_io/dma.h"
#include "uefi/event_groups.h"
#include "uefi/variable_protocols.h"

namespace {

constexpr uint32_t kHostBridgeInitProgress = 0x00061004;
constexpr EFI_GUID kCallerGuid = Guid("80E66E0A-CCD1-43FA-A7B1-2D5EE0F13910");
constexpr uint32_t kUefiRevision2 = 2 << 16;

void PciReportProgressCode() { ReportProgress(kHostBridgeInitProgress, &kCallerGuid); }

void RegisterLaterWork() {
  if (const auto event = OnProtocolInstalled(gEfiVariableArchProtocolGuid, PciOnVariableArchReady))
    gBS->SignalEvent(*event);
  if (!IsProtocolInstalled(gPciHostBridgeListProtocolGuid))
    InstallProtocol(gPciHostBridgeListProtocolGuid, &gHostBridges);
  if (gST->Hdr.Revision >= kUefiRevision2) (void)OnEventGroup(gEfiEventReadyToBootGuid, PciUpdateDsdtOnReadyToBoot);
  PciRegisterIoMmuNotify();
}

EFI_STATUS PciHostBridgeEntry() {
  PciReportProgressCode();
  RETURN_IF_ERROR(PciLocateBoardPciTable());
  if (PciCountHostBridges() == 0) return EFI_NOT_FOUND;
  PciReserveBoardFixedResources();
  RETURN_IF_ERROR(PciConvertNonExistentGcdSpace());

  // A failed entry unloads the image, so nothing may be left pointing into it: all that can fail comes first.
  EFI_STATUS status = PciCreateBridges();
  if (!IsError(status)) status = PciScheduleMcfgInstall();
  if (IsError(status)) {
    PciWithdrawBridges();
  } else {
    RegisterLaterWork();
  }
  return status;
}

}  // namespace

EFI_STATUS ModuleMain() { return PciHostBridgeEntry(); }
