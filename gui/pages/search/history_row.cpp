// GUI_CLASS_SEARCH_HISTORY_ROW: the remembered search words, each a button that searches for it again.
#include <algorithm>

#include "gui/controls/buttons/push_button.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/search/option_search.h"

namespace {

constexpr GUI_POINT kFirstButton = {24, 8};
constexpr int32_t kButtonGap = 16;
// In screen pixels, as the cross is.
constexpr int32_t kCrossRoom = 42;
constexpr int32_t kButtonHeight = 32;

struct HistoryRowState {
  static constexpr uint16_t kClass = GUI_CLASS_SEARCH_HISTORY_ROW;

  int32_t NextX;
  uint32_t Count;
};

class HistoryRow : public WindowWith<HistoryRowState> {
 public:
  using WindowWith::WindowWith;

  void Clear() {
    for (GUI_WINDOW& button : ChildrenOf(&window_)) WndDestroy(&button);
    state_ = {.NextX = GfxScaleX(kFirstButton.X)};
  }

  void AddWord(TextRef word) {
    const int32_t width = TextSize(word, nullptr).Width + kCrossRoom;
    GUI_WINDOW* button = WndCreate(
        GUI_WND_SEARCH_HISTORY + state_.Count++, &window_, state_.NextX, GfxScaleY(kFirstButton.Y), width,
        std::min(kButtonHeight, Height() - GfxScaleY(kFirstButton.Y)), word, GUI_FLAG_CONTROL, GUI_CLASS_CHECK_BUTTON);
    if (button != nullptr) WndSendMessage(button, GUI_MSG_BUTTON_SET_ALT_CLICK, false);
    state_.NextX += width + GfxScaleX(kButtonGap);
  }

  void ReportClick(uint32_t buttonId, uint32_t part) const {
    NotifyParent(GUI_MSG_NOTIFY_CLICKED, (buttonId - GUI_WND_SEARCH_HISTORY) | part << 16);
  }
};

GUI_RESULT SearchHistoryRowProc(GUI_MESSAGE& message) {
  HistoryRow row(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE:
    case GUI_MSG_LIST_CLEAR: row.Clear(); break;
    case GUI_MSG_LIST_ADD_ITEM: row.AddWord(message.P1.As<TextRef>()); break;
    case GUI_MSG_NOTIFY_CLICKED: row.ReportClick(message.P1.U32(), message.P2.U16()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kSearchHistoryRowClass =
    DefineClass<HistoryRowState, GUI_CLASS_DEFAULT>(SearchHistoryRowProc);
