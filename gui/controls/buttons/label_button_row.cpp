#include "gui/controls/buttons/label_button_row.h"

#include <algorithm>

#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/window.h"

namespace {

class LabelButtonRow : public WindowWith<LABEL_BUTTON_ROW_DATA> {
 public:
  using WindowWith::WindowWith;

  void CreateButtons() {
    state_.Count = std::clamp(state_.Count, 0, LABEL_BUTTON_ROW_DATA::kMaxButtons);
    state_.Separator[1] = 0;
    int32_t x = 0;
    for (int32_t i = 0; i < state_.Count; ++i) {
      const GUI_SIZE size = TextSize(state_.Captions[i], nullptr);
      WndCreate(state_.Ids[i], &window_, x, 0, size.Width, size.Height, state_.Captions[i],
                state_.ButtonStyle | GUI_FLAG_VISIBLE, GUI_CLASS_LABEL_BUTTON);
      state_.Widths[i] = size.Width;
      x += size.Width + state_.Gap;
    }
  }

  void PaintSeparators(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    int32_t x = 0;
    for (int32_t i = 0; i < state_.Count - 1; ++i) {
      WndDrawText(&context, x + state_.Widths[i], 0, state_.Separator);
      x += state_.Widths[i] + state_.Gap;
    }
  }

  void FollowScreen() {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) WndRescale(&child);
    state_.Gap = RescaleX(state_.Gap);
    for (int32_t i = 0; i < state_.Count - 1; ++i) state_.Widths[i] = RescaleX(state_.Widths[i]);
  }

  void Destroy() { UtilFreeAndClear(&state_.OwnedBlock); }
};

GUI_RESULT LabelButtonRowProc(GUI_MESSAGE& message) {
  LabelButtonRow row(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: row.CreateButtons(); break;
    case GUI_MSG_DESTROY: row.Destroy(); break;
    case GUI_MSG_PAINT: row.PaintSeparators(message); break;
    case GUI_MSG_SCREEN_RESIZED: row.FollowScreen(); break;
    case GUI_MSG_NOTIFY_CLICKED: return message.Answer(WndForwardMessage(message.Target->Parent, &message));
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kLabelButtonRowClass =
    DefineClass<LABEL_BUTTON_ROW_DATA, GUI_CLASS_DEFAULT>(LabelButtonRowProc);
