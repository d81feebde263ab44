#include "platform/engine/gui_link.h"

#include "lib/protocols.h"
#include "platform/engine/answers.h"
#include "platform/engine/controls.h"
#include "platform/engine/popup_list.h"
#include "platform/engine/services.h"
#include "platform/engine/stores.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"

namespace engine {
namespace {

constexpr uint32_t kRowsAboveText = 3;

// The value of ENGINE_REQ_SETTING_CHANGED for the keys F5 and F7.
constexpr uint64_t kRestorePreviousKey = 0;
constexpr uint64_t kLoadDefaultsKey = 1;
constexpr uint8_t kNoButton = 1;  // of Yes and No

void ExchangeTables(GUI_MESSAGE& request) {
  gSession.Hooks = request.P2.As<const ENGINE_HOOK_TABLE*>();
  gContext.Toolkit = FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid);
  request.P1 = gSession.Forms->ExchangeFlags;
  request.P2 = &gServices;
  request.Result = 0;
}

void AnswerScreenLayout(GUI_MESSAGE& request) {
  request = {request.Target, request.Id, kScreenColumns, kScreenRows, kRowsAboveText, 0, nullptr, 0};
}

void AnswerDefaultFavorites(GUI_MESSAGE& request) {
  const auto keys = ResolveQuestions(gSession.Forms->Favorites);
  if (!keys) return;
  request.P1 = gSession.Forms->Favorites.size();
  request.P2 = *keys;
  request.Result = 0;
}

void AnswerPageDescriptors(GUI_MESSAGE& request) {
  const FormSet& forms = *gSession.Forms;
  if (auto* count = request.P1.As<uint16_t*>()) *count = forms.PredefinedNames.size();
  if (auto* names = request.P2.As<const char16_t* const**>()) *names = forms.PredefinedNames.data();
  request.Result = forms.PageDescriptors.data();
  gSession.PagesComposed = true;
}

}  // namespace

GUI_RESULT SendToDesktop(uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3) {
  GUI_MESSAGE message = {nullptr, id, p1, p2, p3, 0, nullptr, GUI_RESULT_NOT_ANSWERED};
  if (gContext.Toolkit != nullptr) gContext.Toolkit->WndSendMessageRecord(&message);
  return message.Result;
}

bool ShowMessage(OwnString title, OwnString text, ENGINE_BOX_TYPE type, uint8_t defaultButton) {
  const ENGINE_MESSAGE_BOX box = {.Handle = OwnHandle(), .TitleId = title, .TextId = text};
  const auto typeAndDefault = static_cast<uint8_t>(type | defaultButton << ENGINE_BOX_DEFAULT_BUTTON_SHIFT);
  return gSession.Hooks == nullptr || !gSession.Hooks->MessageBoxHook(&box, typeAndDefault);
}

void ReportSaveFailure() {
  ShowMessage(kStringErrorTitle, ListRefusedSettings({}) ? kStringSaveRefused : kStringSaveFailed, ENGINE_BOX_OK);
}

void HostCallback(GUI_MESSAGE* request) {
  if (request == nullptr || gSession.Forms == nullptr) return;
  switch (request->Id) {
    case ENGINE_REQ_EXCHANGE_TABLES: ExchangeTables(*request); break;
    case ENGINE_REQ_SCREEN_LAYOUT: AnswerScreenLayout(*request); break;
    case ENGINE_REQ_SETTINGS_BLOCK: AnswerDefaultFavorites(*request); break;
    case ENGINE_REQ_PAGE_DESCRIPTORS: AnswerPageDescriptors(*request); break;
    case ENGINE_REQ_START_MODE: request->Result = ENGINE_START_SAVED; break;
    case ENGINE_REQ_SETTING_CHANGED:
      if (request->P1 == kRestorePreviousKey) RunCommand(Command::RestorePrevious);
      if (request->P1 == kLoadDefaultsKey) RunCommand(Command::LoadDefaults);
      request->Result = 0;
      break;
    case ENGINE_REQ_RELOAD_PAGES:
      SyncAllControls();
      gSession.App.Redraw = true;
      request->Result = 0;
      break;
    default: break;
  }
}

void RunCommand(Command command) {
  switch (command) {
    case Command::SaveAndExit: SendToDesktop(GUI_MSG_NOTIFY_CLICKED, GUI_CMD_SAVE_AND_EXIT); break;
    case Command::DiscardAndExit: SendToDesktop(GUI_MSG_NOTIFY_CLICKED, GUI_CMD_DISCARD_AND_EXIT); break;
    case Command::Save:
      if (ShowMessage(kStringSaveTitle, kStringSaveQuestion, ENGINE_BOX_YES_NO) && IsError(SaveStores()))
        ReportSaveFailure();
      break;
    // Both throw away what has been changed so far, so a mere Enter answers No.
    case Command::RestorePrevious:
      if (ShowMessage(kStringRestoreTitle, kStringRestoreQuestion, ENGINE_BOX_YES_NO, kNoButton))
        RestorePreviousValues();
      break;
    case Command::LoadDefaults:
      if (ShowMessage(kStringDefaultsTitle, kStringDefaultsQuestion, ENGINE_BOX_YES_NO, kNoButton)) LoadDefaults();
      break;
  }
}

void LeaveSetup() { SendToDesktop(GUI_MSG_ENGINE_EXIT, GUI_EXIT_DISCARD_AND_EXIT); }

}  // namespace engine
