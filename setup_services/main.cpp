// The setup services driver: what the setup engine and the graphical setup need to know of this board.
#include "lib/module.h"
#include "setup_services/protocols.h"
#include "setup_services/working_copies.h"

EFI_STATUS ModuleMain() {
  SetupSvcKeepPasswords();
  EFI_HANDLE handle = nullptr;
  gBS->InstallMultipleProtocolInterfaces(&handle, &gSetupHookProtocolGuid, &kSetupHooks,
                                         &gSetupOptionHelperProtocolGuid, &kSetupOptionHelper, &gFanControlProtocolGuid,
                                         &kFanControl, nullptr);
  return EFI_SUCCESS;
}
