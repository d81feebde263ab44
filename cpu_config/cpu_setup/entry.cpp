// The CPU setup driver: describes the processors, and keeps their memory maps in step wherever the boot moves on.
#include "cpu_config/cpu_setup/cpu_info.h"
#include "cpu_config/cpu_setup/legacy_8259.h"
#include "cpu_config/cpu_setup/msr.h"
#include "cpu_config/cpu_setup/mtrr.h"
#include "cpu_config/cpu_setup/s3_save.h"
#include "cpu_config/register_field.h"
#include "lib/hob.h"
#include "lib/status_code.h"
#include "lib/variables.h"
#include "record/pcd_tokens.h"
#include "record/setup_data.h"
#include "uefi/event_groups.h"

namespace {

constexpr uint32_t kCpuInitProgress = 0x00018000;
constexpr uint32_t kNorthbridgeCapabilities = PciAddress(0, 0x18, 3, 0xE8);
constexpr RegisterField kSmtCapable{0, 1};  // of the northbridge capabilities
constexpr RegisterField kPStateLimit{4, 3};

size_t gProcessorCount;
CPU_S3_RESUME_PAGE* gS3Page;

// "Setup" as it was read, so that it can be written back the same way.
struct StoredSetup {
  SETUP_DATA Data;
  size_t Size;
  uint32_t Attributes;
};

Result<StoredSetup> ReadSetup() {
  StoredSetup setup{};
  setup.Size =
      TRY(ReadVariableInto(kSetupVariableName, gSetupVariableGuid, MutableBytesOf(setup.Data), &setup.Attributes));
  return setup;
}

EFI_STATUS RecordPStateLimit(StoredSetup& setup) {
  setup.Data.PStateLimit = kPStateLimit.Of(ReadMsr(MSR_PSTATE_LIMIT));
  return WriteVariable(kSetupVariableName, gSetupVariableGuid, setup.Attributes, BytesOf(setup.Data).first(setup.Size));
}

// Only option 3 goes anywhere. The defaults hold without "Setup".
struct CPU_SETUP_OPTIONS {
  uint8_t Reserved = 0;
  uint8_t Option1 = 1;
  uint8_t PStateLimit = 0;
  uint8_t Option3 = 0;
  uint8_t Option4 = 1;
};

// The board's own choices override the processor options.
void CpuSetupHookBoardOptions(CPU_SETUP_OPTIONS& options, const SETUP_DATA* setup) {
  if (setup == nullptr) return;
  options.Option1 = setup->BoardCpuOption1;
  options.Option3 = setup->BoardCpuOption3;
}

using CpuSetupHook = void (*)(CPU_SETUP_OPTIONS& options, const SETUP_DATA* setup);
constexpr CpuSetupHook kCpuSetupHooks[] = {CpuSetupHookBoardOptions};

void CpuSetupRunHooks(CPU_SETUP_OPTIONS& options, const SETUP_DATA* setup) {
  for (const CpuSetupHook hook : kCpuSetupHooks) hook(options, setup);
}

CPU_SETUP_OPTIONS CpuSetupReadOptions(const Result<StoredSetup>& stored) {
  CPU_SETUP_OPTIONS options{};
  const SETUP_DATA* setup = stored ? &stored->Data : nullptr;
  if (setup != nullptr) {
    options.Option1 = setup->CpuOption1;
    options.PStateLimit = setup->PStateLimit;
    options.Option3 = setup->CpuOption3;
    options.Option4 = setup->CpuOption4;
  }
  CpuSetupRunHooks(options, setup);
  return options;
}

EFI_STATUS WriteCpuFeatures(ByteView hob) {
  const uint8_t threads = TRY(hob.Load<uint8_t>(offsetof(CPU_DATA_HOB, ThreadCount)));
  const uint8_t hasSmt = kSmtCapable.Of(PciRead32(kNorthbridgeCapabilities));
  const SETUP_CPU_FEATURES features{
      .ThreadCount = threads, .HasSmt = hasSmt, .CoreCount = static_cast<uint8_t>(threads >> hasSmt)};
  return WriteVariable(kSetupCpuFeaturesName, gSetupVariableGuid, VARIABLE_NV_BS, BytesOf(features));
}

// The last variable MTRR is the firmware's own, and is left free for the operating system.
void ReleaseLastMtrrAndSync() {
  WriteMsr(MSR_MTRR_MASK_7, 0);
  WriteMsr(MSR_MTRR_BASE_7, 0);
  CpuSyncMtrrsOnAllCores();
}

void CpuSetupOnReadyToBoot(EFI_EVENT event, void*) {
  ReleaseLastMtrrAndSync();
  CpuSaveS3State(*gS3Page, gProcessorCount);
  gBS->CloseEvent(event);
}

void CpuSetupOnExitBootServices(EFI_EVENT, void*) {
  ReleaseLastMtrrAndSync();
  SetInterruptsEnabled(false);
}

void CpuSetupOnLegacyBoot(EFI_EVENT event, void*) {
  CpuSyncMtrrsOnAllCores();
  gBS->CloseEvent(event);
}

struct Events {
  EFI_EVENT ExitBootServices;
  EFI_EVENT ReadyToBoot;
  EFI_EVENT LegacyBoot;
};

EFI_STATUS CreateEvents(Events& events) {
  RETURN_IF_ERROR(gBS->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_CALLBACK, CpuSetupOnExitBootServices, nullptr,
                                   &events.ExitBootServices));
  events.ReadyToBoot = TRY(OnEventGroup(gEfiEventReadyToBootGuid, CpuSetupOnReadyToBoot));
  events.LegacyBoot = TRY(OnEventGroup(gEfiEventLegacyBootGuid, CpuSetupOnLegacyBoot));
  return EFI_SUCCESS;
}

EFI_STATUS CpuSetupDriverEntry(Events& events) {
  RETURN_IF_ERROR(LocateProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL>(gEfiStatusCodeRuntimeProtocolGuid).Status());
  ReportProgress(kCpuInitProgress);
  Result<StoredSetup> setup = ReadSetup();
  auto& processors = *TRY(LocateProtocol<EFI_MP_SERVICES_PROTOCOL>(gEfiMpServiceProtocolGuid));
  const MutableByteView hob = TRY(FindGuidHob(gCpuDataHobGuid));

  if (setup) RETURN_IF_ERROR(RecordPStateLimit(*setup));
  PcdSet(PCD_CPU_SETUP_OPTION, CpuSetupReadOptions(setup).Option3);

  auto& extra = *TRY(LocateProtocol<CPU_EXTRA_INFO_PROTOCOL>(gCpuExtraInfoProtocolGuid));
  size_t enabled = 0;
  RETURN_IF_ERROR(processors.GetNumberOfProcessors(&processors, &gProcessorCount, &enabled));
  RETURN_IF_ERROR(CpuBuildInfoTable(processors, gProcessorCount, extra, hob));
  RETURN_IF_ERROR(WriteCpuFeatures(hob));

  gS3Page = TRY(TRY(AllocatePages(EFI_PAGE_SIZE, EfiACPIMemoryNVS, kBelow4GiB)).As<CPU_S3_RESUME_PAGE>());
  RETURN_IF_ERROR(CreateEvents(events));
  EFI_HANDLE handle = nullptr;
  RETURN_IF_ERROR(gBS->InstallMultipleProtocolInterfaces(&handle, &gCpuInfoProtocolGuid, &kCpuInfoProtocol, nullptr));
  if (setup && setup->Data.LegacyRegion == SETUP_LEGACY_REGION_PROTECTED) CpuWriteProtectLegacyRegions();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(Legacy8259Install());
  Events events{};
  const EFI_STATUS status = CpuSetupDriverEntry(events);
  if (!IsError(status)) return status;

  // The image is about to be unloaded, so nothing may go on pointing into it.
  for (EFI_EVENT event : {events.ExitBootServices, events.ReadyToBoot, events.LegacyBoot}) {
    if (event != nullptr) gBS->CloseEvent(event);
  }
  Legacy8259Uninstall();
  return status;
}
