// The setup engine's entry: it publishes its protocols, and builds nothing until setup is opened.
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/engine/answers.h"
#include "platform/engine/boot_options.h"
#include "platform/engine/engine_control.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/services.h"
#include "platform/engine/setup_run.h"
#include "platform/engine/stores.h"
#include "protocol/setup_entry.h"

namespace {

using namespace engine;

constinit const FormSet* gForms = &kBoardForms;

EFI_STATUS Enter() {
  const SetupOutcome outcome = TRY(RunSetup(*gForms));
  if (outcome.Saved) gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  if (!outcome.BootOverride) return EFI_SUCCESS;
  const uint16_t option = *outcome.BootOverride;
  return WriteVariable(u"BootNext", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, BytesOf(option));
}

constexpr SETUP_ENTRY_PROTOCOL kEntry = {Enter};

constexpr SETUP_ENGINE_CONTROL_PROTOCOL kControl = {
    .UseForms = [](const FormSet* forms) { gForms = forms; },
    .SetAnswer = SetAnswer,
    .Open = [] { return OpenSetup(*gForms); },
    .Save = SaveStores,
    .Close = CloseSession,
    .HostCallback = HostCallback,
    .Services = &gServices,
    .Context = &gContext,
    .BoardForms = &kBoardForms,
    .Hooks = []() -> const ENGINE_HOOK_TABLE* { return engine::gSession.Hooks; },
};

constinit ENGINE_DATA_PROTOCOL gData = {
    .Revision = 1, .Services = &gServices, .PageCount = &gSession.App.PageCount, .EngineHandle = nullptr};

}  // namespace

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(RegisterSharedStrings());
  gData.EngineHandle = OwnHandle();
  EFI_HANDLE handle = nullptr;
  RETURN_IF_ERROR(InstallProtocol(handle, gEngineDataProtocolGuid, &gData));
  RETURN_IF_ERROR(InstallProtocol(handle, gBootOptionListProtocolGuid, &kBootOptionList));
  RETURN_IF_ERROR(InstallProtocol(handle, gBrowserDataProtocolGuid, &kBrowserData));
  RETURN_IF_ERROR(InstallProtocol(handle, gSetupEngineControlProtocolGuid, &kControl));
  return InstallProtocol(handle, gSetupEntryProtocolGuid, &kEntry);
}
