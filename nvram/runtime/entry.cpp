// Start-up of NvramRuntimeDriver.

#include "lib/protocols.h"
#include "lib/variables.h"
#include "nvram/runtime/boot_phases.h"
#include "nvram/runtime/critical_section.h"
#include "nvram/runtime/front_end.h"
#include "nvram/runtime/monotonic_counter.h"
#include "nvram/runtime/secure_boot_runtime.h"
#include "nvram/runtime/smm_channel.h"
#include "nvram/runtime/smm_client.h"
#include "nvram/services/own_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/store/startup.h"
#include "nvram/store/status_codes.h"

namespace {

constexpr uint32_t kUefiRevision270 = 2 << 16 | 70;

EFI_STATUS PublishMailbox() {
  const NVRAM_MAILBOX mailbox = {.StoreState = &gNvramState,
                                 .SwitchToSmm = NvramRtSwitchToSmm,
                                 .SyncWord = &gFrontEnd.Sync,
                                 .ImageNotProgrammed = 0,
                                 .EraseBackup = 0,
                                 .NewImageDeclined = gNvramNewImageDeclined,
                                 .Reserved = {}};
  // Firmware before this one let anybody store a variable under this GUID, signed even.
  NvramClearPrivateVariables();
  return NvramSetDriverVariable({kNvramMailboxName, &gNvramSmmCommGuid, VARIABLE_BS, sizeof(mailbox), &mailbox});
}

void NvramRtInstallWriteServices(EFI_HANDLE handle) {
  gRT->SetVariable = NvramRtSetVariable;
  InstallProtocol(handle, gEfiVariableWriteArchProtocolGuid, nullptr);

  gRT->GetNextHighMonotonicCount = NvramRtGetNextHighMonotonicCount;
  gBS->GetNextMonotonicCount = NvramRtGetNextMonotonicCount;
  uint32_t highCount = 0;
  NvramRtGetNextHighMonotonicCount(&highCount);  // every boot counts from a new high half
  InstallProtocol(gEfiMonotonicCounterArchProtocolGuid, nullptr);
}

EFI_STATUS NvramRtEntry() {
  NvramReportProgress(kProgressRuntimeDriverStart);
  gFrontEnd.Uefi270 = gST->Hdr.Revision >= kUefiRevision270;
  gFrontEnd.PeiStore = NvramFindPeiVariableStoreHob();
  CsInitialize();

  RETURN_IF_ERROR(NvramInitStores(NvramFindLocationHob()));
  NvramSettleFirmwareVariables();
  RETURN_IF_ERROR(NvramRtSetupSmmBuffer());
  RETURN_IF_ERROR(PublishMailbox());
  // What registers events comes last: a failure unloads the driver.
  RETURN_IF_ERROR(NvramRtWatchBootPhases());
  AuthVarInitRt();

  gRT->GetVariable = NvramRtGetVariable;
  gRT->GetNextVariableName = NvramRtGetNextVariableName;
  gRT->QueryVariableInfo = NvramRtQueryVariableInfo;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, gEfiVariableArchProtocolGuid, nullptr);
  NvramRtInstallWriteServices(handle);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() { return NvramRtEntry(); }
