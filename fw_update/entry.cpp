// The firmware update driver's entry and its two protocols.
#include "fw_update/jobs.h"
#include "fw_update/pages.h"
#include "fw_update/spi/part.h"
#include "fw_update/strings.h"
#include "fw_update/switches.h"
#include "fw_update/write/smm_flash.h"
#include "lib/protocols.h"
#include "protocol/cursor_service.h"
#include "protocol/flash_access.h"
#include "protocol/gui_toolkit.h"
#include "protocol/volume_browse.h"
#include "record/gui_message_ids.h"
#include "uefi/graphics_output.h"
#include "uefi/hii_database.h"

namespace {

// What the update page draws with, found once each; the graphical setup may start after this driver.
struct Services {
  const void* Screen;
  const void* Fonts;
  const void* Cursor;
  const GUI_TOOLKIT_PROTOCOL* Toolkit;
  const void* Volumes;
};

constinit Services gServices = {};

template <typename Protocol>
EFI_STATUS LocateOnce(const Protocol*& found, const EFI_GUID& guid) {
  if (found == nullptr) found = FindProtocol<Protocol>(guid);
  return found != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Without flash access the page opens all the same, and tells the user.
EFI_STATUS FwUpdateLocateServices() {
  const bool flash = IsProtocolInstalled(gFlashAccessProtocolGuid);
  if (flash) FwUpdateRenewSmmMessage();
  gServices.Screen = FindProtocol<void>(gEfiGraphicsOutputProtocolGuid);
  gServices.Fonts = FindProtocol<void>(gEfiHiiFontProtocolGuid);
  LocateOnce(gServices.Cursor, gCursorServiceProtocolGuid);
  LocateOnce(gServices.Toolkit, gGuiToolkitProtocolGuid);
  const EFI_STATUS status = LocateOnce(gServices.Volumes, gVolumeBrowseProtocolGuid);
  return flash ? status : EFI_UNSUPPORTED;
}

void Launch(const void* pathOrImage, uint32_t imageSize) {
  FwUpdateLocateServices();
  FwUpdateWriteInfoStrings();
  if (gServices.Toolkit != nullptr)
    gServices.Toolkit->WndSendMessage(nullptr, GUI_CMD_OPEN_BIOS_UPDATE, pathOrImage, imageSize);
}

void FwUpdateOpenPage() { Launch(nullptr, 0); }
void FwUpdateOpenPageDefault() { Launch(nullptr, 0); }
void FwUpdateOpenPageWithImage(void* image, uint32_t size) { Launch(image, size); }
void FwUpdateOpenPageWithPath(const char16_t* path) { Launch(path, 0); }
bool FwUpdateAlwaysFalse() { return false; }
void FwUpdateNop() {}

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
    .Verify = {FwUpdateVerifyPrepare, FwUpdateVerifyStep, FwUpdateVerifyFinish},
    .Write = {FwUpdateWritePrepare, FwUpdateWriteStep, FwUpdateWriteFinish},
    .Save = {FwUpdateSavePrepare, FwUpdateSaveStep, FwUpdateSaveFinish},
    .Reboot = {FwUpdateRebootPrepare, FwUpdateRebootStep, FwUpdateRebootFinish},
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
