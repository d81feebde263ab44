// The firmware update driver's entry and its two protocols.
#include "fw_update/jobs.h"
#include "fw_update/pages.h"
#include "fw_update/spi/part.h"
#include "fw_update/strings.h"
#include "fw_update/switches.h"
#include "lib/protocols.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"

namespace {

void Launch(const void* pathOrImage, uint32_t imageSize) {
  FwUpdateWriteInfoStrings();
  if (const auto* toolkit = FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid)) {
    toolkit->WndSendMessage(nullptr, GUI_CMD_OPEN_BIOS_UPDATE, pathOrImage, imageSize);
  }
}

void FwUpdateOpenPage() { Launch(nullptr, 0); }
void FwUpdateOpenPageWithImage(void* image, uint32_t size) { Launch(image, size); }
void FwUpdateOpenPageWithPath(const char16_t* path) { Launch(path, 0); }
void FwUpdateNop() {}

template <StepEngine& Engine>
constexpr FW_UPDATE_JOB kSlotsOf = {
    .Prepare = [](FW_UPDATE_CONTEXT* context) { return Engine.Prepare(context); },
    .Step = [](FW_UPDATE_CONTEXT* context) { return Engine.Step(context); },
    .Finish = [](FW_UPDATE_CONTEXT* context) { return Engine.Finish(context); },
};

constexpr FW_UPDATE_LAUNCH_PROTOCOL kLaunch = {
    .OpenPage = FwUpdateOpenPage,
    .OpenPageDefault = FwUpdateOpenPage,
    .OpenPageWithImage = FwUpdateOpenPageWithImage,
    .OpenPageWithPath = FwUpdateOpenPageWithPath,
};

constexpr FW_UPDATE_BACKEND_PROTOCOL kBackend = {
    .GetMainPage = FwUpdateGetMainPage,
    .AlwaysFalse = [] { return false; },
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

}  // namespace

EFI_STATUS ModuleMain() {
  SpiStart();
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
