#include "platform/boot/sequence.h"

#include "lib/protocols.h"
#include "lib/status_code.h"
#include "protocol/secure_boot.h"
#include "protocol/setup_entry.h"
#include "uefi/event_groups.h"

namespace boot {
namespace {

// clang-format off
constexpr std::string_view kModules[] = {
    // The firmware core, and what the early boot phase hands over
    "PlatformCore",
    "FlashAccess",
    "SmmCore",

    // Variables
    "NvramLocation",
    "NvramRuntimeDriver",
    "NvramSmmDriver",
    "AuthCrypto",  // hosted only

    // Tuning
    "TuningHandOver",
    "TuningDriver",
    "TuningBootApply",

    // The graphical setup
    "CursorService",
    "VolumeBrowser",
    "SettingsBlobStore",
    "RgbLedService",
    "ThemeProvider",
    "GraphicalSetupDriver",

    // Firmware update
    "FlashUpdateHandlers",
    "FirmwareUpdateDriver",

    // Processor and memory
    "ProcessorServices",
    "CpuSetupDriver",
    "ProcessorOptions",
    "CbsSetupDriverRpl",
    "CbsSetupDriverPhx",

    // PCI
    "AcpiTables",
    "PciBoardData",
    "PciHostBridgeDriver",
    "PciBus",

    // The setup engine
    "SetupServicesDriver",
    "SetupEngine",
};
// clang-format on

constexpr uint32_t kAttemptingBootProgress = 0x03051001;
constexpr uint32_t kBootSignalProgress = 0x03090002;

}  // namespace

std::span<const std::string_view> Modules() { return kModules; }

EFI_STATUS EnterSetup() { return TRY(LocateProtocol<SETUP_ENTRY_PROTOCOL>(gSetupEntryProtocolGuid))->Enter(); }

void LockPlatform() {
  if (IsProtocolInstalled(gEfiDxeSmmReadyToLockProtocolGuid)) return;
  InstallProtocol(gAuthVarPhaseSignalProtocolGuid, nullptr);
  SignalEventGroup(gEfiEndOfDxeEventGroupGuid);
  InstallProtocol(gEfiDxeSmmReadyToLockProtocolGuid, nullptr);
}

void SignalReadyToBoot() {
  LockPlatform();
  ReportProgress(kAttemptingBootProgress);
  ReportProgress(kBootSignalProgress);
  SignalEventGroup(gEfiEventReadyToBootGuid);
}

EFI_STATUS ExitBootServices() {
  size_t size = 0;
  size_t key = 0;
  size_t descriptorSize = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version);

  // The buffer itself may add to the map. It is never freed, since the pool is gone afterwards.
  size += 8 * descriptorSize;
  auto* map = static_cast<EFI_MEMORY_DESCRIPTOR*>(AllocateZeroPool(size, EfiLoaderData));
  RETURN_IF_ERROR(gBS->GetMemoryMap(&size, map, &key, &descriptorSize, &version));
  return gBS->ExitBootServices(gImageHandle, key);
}

}  // namespace boot
