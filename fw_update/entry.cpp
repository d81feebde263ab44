// The firmware update driver's entry and its two protocols.
#include "fw_update/jobs.h"
#include "fw_update/pages.h"
#include "fw_update/spi/part.h"
#include "fw_update/strings.h"
#include "fw_update/switches.h"
#include "lib/protocols.h"
#include "protocol/flash_access.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"

namespace {

const GUI_TOOLKIT_PROTOCOL* gToolkit;

// The graphical setup may start after this driver, so it is looked for until it is there. Without flash access the page
// opens all the same, and tells the user.
EFI_STATUS FwUpdateLocateServices() {
  if (gToolkit == nullptr) gToolkit = FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid);
  if (!IsProtocolInstalled(gFlashAccessProtocolGuid)) return EFI_UNSUPPORTED;
  return gToolkit != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void Launch(const void* pathOrImage, uint32_t imageSize) {
  FwUpdateLocateServices();
  FwUpdateWriteInfoStrings();
  if (gToolkit != nullptr) gToolkit->WndSendMessage(nullptr, GUI_CMD_OPEN_BIOS_UPDATE, pathOrImage, imageSize);
}

void FwUpdateOpenPage() { Launch(nullptr, 0); }
void FwUpdateOpenPageDefault() { Launch(nullptr, 0); }
void FwUpdateOpenPageWithImage(void* image, uint32_t size) { Launch(image, size); }
void FwUpdateOpenPageWithPath(const char16_t* path) { Launch(path, 0); }
bool FwUpdateAlwaysFalse() { return false; }
void FwUpdateNop() {}

template <StepEngine& Engine>
constexpr FW_UPDATE_JOB kSlotsOf = {
    .Prepare = [](FW_UPDATE_CONTEXT* context) { return Engine.Prepare(context); },
    .Step = [](FW_UPDATE_CONTEXT* context) { return Engine.Step(context); },
    .Finish = [](FW_UPDATE_CONTEXT* context) { return Engine.Finish(context); },
};

constexpr FW_UPDATE_LAUNCH_PROTOCOL kLaunch = {
    .OpenPage = FwUpdateOpenPage,
    .OpenPageDefault = FwUpdateOpenPageDefault,
    .OpenPageWithImage = FwUpdateOpenPageWithImage,
    .OpenPageWithPath = FwUpdateOpenPageWithPath,
};

constexpr FW_UPDATE_BACKEND_PROTOCOL kBackend = {
    .GetMainPage = FwUpdateGetMainPage,
    .AlwaysFalse = FwUpdateAlwaysFalse,
    .ColdReset = FwUpdateColdReset,
    .PowerOff = FwUpdatePowerOff,
    .Nop4 = FwUpdateNop,
    .GetFilePage = FwUpdateGetFilePage,
    .GetNoticePage = FwUpdateGetNoticePage,
    .Verify = kSlotsOf<gVerifyJob>,
    .Write = kSlotsOf<gWriteJob>,
    .Save = kSlotsOf<gSaveJob>,
    .Reboot = kSlotsOf<gRebootJob>,
    .GetNoWrite = FwUpdateGetNoWrite,
    .SetNoWrite = FwUpdateSetNoWrite,
    .CallBoardHook = FwUpdateCallBoardHook,
    .Nop22 = FwUpdateNop,
    .SetKeepDmi = FwUpdateSetKeepDmi,
    .SetNoId = FwUpdateSetNoId,
};

EFI_STATUS FwUpdateDriverEntry() {
  RETURN_IF_ERROR(FwUpdateRegisterStrings());
  RETURN_IF_ERROR(InstallProtocol(gImageHandle, gFwUpdateLaunchProtocolGuid, &kLaunch));
  const EFI_STATUS status = InstallProtocol(gFwUpdateBackendProtocolGuid, &kBackend);
  // A driver that fails is unloaded.
  if (IsError(status)) {
    gBS->UninstallProtocolInterface(gImageHandle, &gFwUpdateLaunchProtocolGuid,
                                    const_cast<FW_UPDATE_LAUNCH_PROTOCOL*>(&kLaunch));
  }
  return status;
}

}  // namespace

EFI_STATUS ModuleMain() {
  SpiStart();
  return FwUpdateDriverEntry();
}
