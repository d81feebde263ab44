/*
 * Shows a list of fans, all ticked at first, and sends the page a bit mask of those still ticked
 * when the user confirms. RunFanApplyDialog gathers the offered fans into an ApplyDialogState,
 * which the dialog's window is created with. The window procedure builds the controls from that
 * state on creation and reads the ticks back from the list on a click. Cancelling closes the
 * dialog without a message to the page.
 */
#include "gui/pages/fans/apply_dialog.h"

#include <algorithm>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/list/check_list.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/fan_page.h"

namespace {

constexpr size_t kMostFans = 16;  // as many as the mask has bits

// In design pixels.
constexpr int32_t kLeastWidth = 450;
constexpr int32_t kRowHeight = 30;
constexpr int32_t kButtonHeight = 36;
// In screen pixels.
constexpr int32_t kListPadding = 8;
constexpr int32_t kButtonGap = 12;

struct ApplyDialogState {
  static constexpr uint16_t kClass = GUI_CLASS_FAN_APPLY_DIALOG;
  GUI_WINDOW* Page = nullptr;
  // For each entry of the list.
  TextRef Titles[kMostFans] = {};
  // The fan number behind each row. Row and fan number differ as soon as an earlier fan is left
  // out.
  uint8_t Fans[kMostFans] = {};
  int32_t Count = 0;
};

class ApplyDialog : public WindowWith<ApplyDialogState> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    int32_t width = GfxScaleX(kLeastWidth);
    for (const TextRef title : state_.Titles) width = std::max(width, TextSize(title, nullptr).Width);
    const int32_t listHeight = kListPadding + state_.Count * GfxScaleY(kRowHeight);
    const int32_t buttonHeight = GfxScaleY(kButtonHeight);
    const GUI_SIZE content = DialogFittedContentSize(window_, {width, listHeight + kButtonGap + buttonHeight});
    const GUI_POINT origin = DialogContentRect(window_).Origin();

    uint64_t ticks[kMostFans];
    std::ranges::fill(ticks, LIST_ITEM_CHECKED);
    GUI_WINDOW* list = CtlCreateCheckList(GUI_WND_FAN_APPLY_LIST, &window_, origin.X, origin.Y, content.Width,
                                          listHeight, state_.Titles, state_.Count, ticks);
    // Both buttons take three ninths, with one ninth free at each side and between them: for a
    // width of 450, "Ok" spans 50 to 200 and "Cancel" 250 to 400.
    const int32_t ninth = content.Width / 9;
    const int32_t y = origin.Y + listHeight + kButtonGap;
    CtlCreatePushButton(GUI_WND_FAN_APPLY_OK, &window_, origin.X + ninth, y, 3 * ninth, buttonHeight, STR_OK);
    CtlCreatePushButton(GUI_WND_FAN_APPLY_CANCEL, &window_, origin.X + 5 * ninth, y, 3 * ninth, buttonHeight,
                        STR_CANCEL);
    DialogSetDefaultFocus(window_, list);
    CtlFitAndCenterDialog(&window_, content);
  }

  // False for a click that is the base class's.
  bool Click(uint32_t button) const {
    if (button != GUI_WND_FAN_APPLY_OK && button != GUI_WND_FAN_APPLY_CANCEL) return false;
    // The ticks live in a child of this window, so they must be read before the window is
    // destroyed. With nothing ticked the page still gets the message, with a mask of 0.
    if (button == GUI_WND_FAN_APPLY_OK) WndSendMessage(state_.Page, GUI_MSG_FAN_APPLY_TO, TickedFans());
    WndDestroy(&window_);
    return true;
  }

 private:
  uint32_t TickedFans() const {
    GUI_WINDOW* list = Find(GUI_WND_FAN_APPLY_LIST);
    uint32_t fans = 0;
    for (int32_t i = 0; list != nullptr && i < state_.Count; ++i) {
      // The bit is the fan's number, not its row: if fan 1 of three was left out, two ticked rows
      // give binary 101.
      if ((WndSendMessage(list, GUI_MSG_LIST_GET_FLAGS, i) & LIST_ITEM_CHECKED) != 0) fans |= 1U << state_.Fans[i];
    }
    return fans;
  }
};

GUI_RESULT FanApplyDialogProc(GUI_MESSAGE& message) {
  const ApplyDialog dialog(*message.Target);
  if (message.Id == GUI_MSG_CREATE) dialog.Create();
  if (message.Id == GUI_MSG_NOTIFY_CLICKED && dialog.Click(message.P1.U32())) return message.Answer();
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFanApplyDialogClass = DefineClass<ApplyDialogState, GUI_CLASS_DIALOG>(FanApplyDialogProc);

void RunFanApplyDialog(GUI_WINDOW* page, std::span<const TextRef> fanTitles, uint16_t leftOut) {
  ApplyDialogState state = {.Page = page};
  // Titles beyond the sixteenth are ignored, which keeps the shift and both arrays within bounds.
  for (size_t fan = 0; fan < std::min(fanTitles.size(), kMostFans); ++fan) {
    if ((leftOut >> fan & 1) != 0) continue;
    state.Titles[state.Count] = fanTitles[fan];
    state.Fans[state.Count++] = static_cast<uint8_t>(fan);
  }
  CtlRunDialog(GUI_WND_FAN_APPLY_DIALOG, STR_APPLY_TO, GUI_CLASS_FAN_APPLY_DIALOG, CreateData(state));
}
