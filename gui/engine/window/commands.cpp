// The global commands, which pages, hot keys and other drivers address to any window.
#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/capture/capture.h"
#include "gui/engine/console/text_console.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/window.h"
#include "gui/engine/window/window_system.h"
#include "lib/protocols.h"
#include "lib/result.h"
#include "protocol/gui_toolkit.h"
#include "protocol/rgb_led.h"

namespace {

enum RgbRequest : uint64_t { kOpenRgbPage = 0, kShowStoredColour = 1 };

// Both windows lay themselves out when they are created.
constexpr GUI_SIZE kSpdInfoSize = {800, 300};
constexpr GUI_SIZE kOptionSearchSize = {640, 480};

EFI_STATUS ShowStoredLedColour() {
  const RGB_LED_PROTOCOL* led = TRY(LocateProtocol<RGB_LED_PROTOCOL>(gRgbLedProtocolGuid));
  RGB_LED_INFO info = {};
  RETURN_IF_ERROR(led->GetInfo(&info));
  const uint32_t page = FormFindPageByFormId(info.FormId);
  if (page == 0) return EFI_NOT_FOUND;

  QUESTION_VALUE colour = {};
  RETURN_IF_ERROR(FormGetQuestionValue(MakeQuestionKey(QuestionKeyPage(page), 0), &colour, false));
  led->SetColor(static_cast<uint32_t>(colour.Current));
  FormFreeQuestionValue(&colour);
  return EFI_SUCCESS;
}

void OpenSpdInfo() {
  if (EngineQuery(ENGINE_QUERY_SPD_INFO) == 0) return;
  if (const ReentryGuard guard{GUI_WND_SPD_INFO}) {
    WndRunModal(WndCreate(GUI_WND_SPD_INFO, WndPageOrDesktop(), 0, 0, kSpdInfoSize.Width, kSpdInfoSize.Height,
                          STR_SPD_INFO, GUI_FLAG_CONTROL, GUI_CLASS_SPD_INFO));
  }
}

void OpenOptionSearch() {
  if (EngineQuery(ENGINE_QUERY_SEARCH_ENABLED) == 0) return;
  if (GUI_WINDOW* search = WndFindChild(gWindows.Desktop, GUI_WND_OPTION_SEARCH)) {
    WndSendId(search, GUI_MSG_REACTIVATE);
  } else {
    WndCreate(GUI_WND_OPTION_SEARCH, gWindows.Desktop, 0, 0, kOptionSearchSize.Width, kOptionSearchSize.Height,
              STR_OPTION_SEARCH, 0, GUI_CLASS_OPTION_SEARCH);
  }
}

void OpenLanguageQuestion() {
  gWindowHooks.MarkNextPopupAsLanguageChoice();
  const QUESTION_KEY key = FormFindQuestionKey(static_cast<uint32_t>(EngineQuery(ENGINE_QUERY_LANGUAGE_QUESTION)));
  if (key != 0) FormGoToQuestion(key, GUI_KEY_ENTER);
}

void ResetResolution() {
  UI_SETTINGS_RECORD* settings = UiSettings();
  if (settings == nullptr || EngineQuery(ENGINE_QUERY_RESOLUTION_RESET_ALLOWED) == 0) return;
  settings->ScreenWidth = kSafeScreenSize.Width;
  settings->ScreenHeight = kSafeScreenSize.Height;
  ApplySavedResolution();
}

// As much of the list as fits is copied even when the sizes differ.
EFI_STATUS TransferSearchHistory(const GUI_MESSAGE& message) {
  UI_SETTINGS_RECORD* settings = UiSettings();
  if (settings == nullptr) return EFI_NOT_READY;
  auto* list = message.P1.As<char16_t*>();
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  const size_t size = message.P2;
  const size_t room = std::min(size, SEARCH_HISTORY_LENGTH);
  if (message.Id == GUI_CMD_GET_SEARCH_HISTORY) {
    UtilCopyStringList(list, settings->SearchHistory, room);
    return size < SEARCH_HISTORY_LENGTH ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
  }
  UtilCopyStringList(settings->SearchHistory, list, room);
  return size > SEARCH_HISTORY_LENGTH ? EFI_BAD_BUFFER_SIZE : EFI_SUCCESS;
}

// A command that has been through a window's own chain is not sent there again: that would never end.
void ForwardOnce(GUI_WINDOW* window, GUI_MESSAGE& message) {
  if (window != nullptr && window != message.Target) WndForwardMessage(window, &message);
}

void DrivePopupList(GUI_MESSAGE& message) {
  GUI_WINDOW* popup = WndFindChild(WndPageOrDesktop(), GUI_WND_OPTION_LIST_POPUP);
  if (gWindows.AdvancedScreen == nullptr) {
    message.Result = EFI_NOT_READY;
  } else if (popup == nullptr) {
    if (message.Target->Id != GUI_WND_OPTION_LIST_POPUP) message.Result = EFI_NOT_STARTED;
  } else if (message.Id == GUI_CMD_POPUP_LIST_CLOSE) {
    message.Result = WndDestroy(popup);
  } else {
    ForwardOnce(popup, message);
  }
}

}  // namespace

void RunGlobalCommand(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_CMD_OPEN_FAN_PAGE: message.Result = gWindowHooks.OpenFanControlPage(); break;
    case GUI_CMD_OPEN_RGB_PAGE:
      if (message.P1 == kOpenRgbPage) message.Result = gWindowHooks.OpenRgbLightingPage();
      if (message.P1 == kShowStoredColour) message.Result = ShowStoredLedColour();
      break;
    case GUI_CMD_OPEN_BIOS_UPDATE:
      message.Result = gWindowHooks.OpenBiosUpdatePage(message.P1.As<void*>(), message.P2);
      break;
    case GUI_CMD_OPEN_SPD_SETUP: message.Result = gWindowHooks.OpenSpdSetupPage(); break;
    case GUI_CMD_OPEN_SPD_INFO:
      OpenSpdInfo();
      message.Result = 0;
      break;
    case GUI_CMD_OPTION_SEARCH:
      OpenOptionSearch();
      message.Result = GUI_STATUS_DONE;
      break;
    case GUI_CMD_OPEN_LANGUAGE_QUESTION:
      OpenLanguageQuestion();
      message.Result = 0;
      break;
    case GUI_CMD_LOAD_PROFILE:
    case GUI_CMD_SAVE_PROFILE:
      gWindowHooks.RunSettingsProfileMenu(message.Id == GUI_CMD_SAVE_PROFILE);
      message.Result = 0;
      break;
    case GUI_CMD_SCREEN_CAPTURE:
      if (gRunState.StartMode == GUI_START_NORMAL) ScreenCapture();
      break;
    case GUI_CMD_CLEAR_CONSOLE: ConsoleClearScreen(); break;
    case GUI_CMD_SET_HELP_TEXT: ForwardOnce(gWindows.AdvancedScreen, message); break;
    case GUI_CMD_RESET_RESOLUTION:
      ResetResolution();
      message.Result = 0;
      break;
    case GUI_CMD_GET_SEARCH_HISTORY:
    case GUI_CMD_SET_SEARCH_HISTORY: message.Result = TransferSearchHistory(message); break;
    case GUI_CMD_KEY_PROMPT: message.Result = gWindowHooks.ShowKeyPrompt(message.P1.As<TextRef>()); break;
    case GUI_CMD_POPUP_LIST_OPEN:
      message.Result = gWindowHooks.OpenOptionListPopup(message.P1, message.P2.Int());
      break;
    case GUI_CMD_POPUP_LIST_LAYOUT:
    case GUI_CMD_POPUP_LIST_SET_TEXTS:
    case GUI_CMD_POPUP_LIST_CLOSE:
    case GUI_CMD_POPUP_LIST_SET_ROW:
    case GUI_CMD_POPUP_LIST_SELECT:
    case GUI_CMD_POPUP_LIST_SET_OWNER:
    case GUI_CMD_POPUP_LIST_SET_SCROLL:
    case GUI_CMD_POPUP_LIST_PROBE:
    case GUI_CMD_POPUP_LIST_RUN: DrivePopupList(message); break;
    default: break;
  }
}
