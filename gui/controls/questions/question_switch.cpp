#include "gui/controls/questions/question_switch.h"

#include <algorithm>

#include "gui/controls/buttons/check_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"

namespace {

void QuestionSwitchPaint(const GUI_MESSAGE& message) {
  const GUI_WINDOW& window = *message.Target;
  const bool on = window.Value != 0 && WndIsEnabled(&window);
  const GUI_BITMAP* image = GfxGetImage(on ? THEME_IMAGE_SWITCH_ON : THEME_IMAGE_SWITCH_OFF);
  GUI_PAINT_CONTEXT context;
  if (image == nullptr || !WndBeginPaint(&message, &context)) return;

  const GUI_SIZE scaled = ScaledImageSize(on ? THEME_IMAGE_SWITCH_ON : THEME_IMAGE_SWITCH_OFF);
  const int32_t width = std::min(scaled.Width, window.Width());
  const int32_t height = std::min(scaled.Height, window.Height());
  WndStretchBitmap(&context, image, (window.Width() - width) / 2, (window.Height() - height) / 2, width, height,
                   GUI_BLIT_BLEND);
}

GUI_RESULT QuestionSwitchProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  QuestionSwitchPaint(message);
  // Past the check box, which would paint its own mark and caption.
  WndCallClassChain(GUI_CLASS_DEFAULT, &message);
  return GUI_RESULT_HANDLED;
}

}  // namespace

extern constexpr WindowClass kQuestionSwitchClass =
    DefineClass<GUI_CLASS_QUESTION_SWITCH, GUI_CLASS_CHECK_BOX>(QuestionSwitchProc);

GUI_WINDOW* CtlCreateQuestionSwitch(uint32_t id, GUI_WINDOW* parent, const GUI_RECT& bounds, TextRef caption, bool on) {
  GUI_WINDOW* box =
      CtlCreateCheckBox(id, parent, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), caption, on);
  WndChangeClass(box, GUI_CLASS_QUESTION_SWITCH);
  return box;
}
