#include "gui/controls/display/info_popup.h"

#include <iterator>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/drag.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"

namespace {

constexpr GUI_SIZE kInitialSize = {400, 300};  // design pixels

struct INFO_POPUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_INFO_POPUP;

  char16_t Title[32];
  char16_t Text[160];
};

class InfoPopup : public WindowWith<INFO_POPUP_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    if (window_.Text.IsPointer()) window_.Text = state_.Title;  // the caller's may not last
    CtlFitAndCenterDialog(&window_, TextSize(state_.Text, nullptr));
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    GUI_PAINT_CONTEXT context;
    if (WndBeginPaint(&message, &context)) {
      GUI_RECT content = {};
      CtlGetDialogClientRect(&window_, &content);
      WndDrawText(&context, content.Left, content.Top, state_.Text);
    }
    return message.Answer();
  }
};

GUI_RESULT InfoPopupProc(GUI_MESSAGE& message) {
  const InfoPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: popup.Create(); break;
    case GUI_MSG_PAINT: return popup.Paint(message);
    default: CtlHandleWindowDrag(&message); break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kInfoPopupClass = DefineClass<INFO_POPUP_DATA, GUI_CLASS_DEFAULT>(InfoPopupProc);

GUI_WINDOW* CtlShowInfoPopup(const char16_t* text, const char16_t* title) {
  if (text == nullptr) return nullptr;
  INFO_POPUP_DATA data = {};
  UtilStrCpyS(data.Title, title, std::size(data.Title));
  UtilStrCpyS(data.Text, text, std::size(data.Text));
  return WndCreate(GUI_WND_INFO_POPUP, gWindows.AdvancedScreen, 0, 0, GfxScaleX(kInitialSize.Width),
                   GfxScaleY(kInitialSize.Height), title, GUI_FLAG_VISIBLE, GUI_CLASS_INFO_POPUP, CreateData(data));
}
