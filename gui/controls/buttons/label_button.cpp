// The text-only button that a label button row is made of.
#include "gui/controls/buttons/push_button.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_COLOUR kDisabledText = 0xFF808080;
constexpr GUI_COLOUR kPressedText = 0xFFA0A0A0;

GUI_COLOUR TextColour(const GUI_WINDOW& button) {
  if (button.Has(GUI_FLAG_DISABLED)) return kDisabledText;
  if (button.Has(GUI_FLAG_PRESSED)) return kPressedText;
  const bool lit = button.Has(GUI_FLAG_FOCUS) || button.Has(GUI_FLAG_HOVER);
  return lit ? GuiGetThemeColor(THEME_COLOR_ACCENT) : GUI_COLOUR_WHITE;
}

GUI_RESULT LabelButtonProc(GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (message.Id == GUI_MSG_PAINT && WndBeginPaint(&message, &context)) {
    GfxSetTextColour(&context, TextColour(*message.Target));
    WndDrawTextById(&context, 0, 0, ButtonCaption(*message.Target));
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kLabelButtonClass =
    DefineClass<GUI_CLASS_LABEL_BUTTON, GUI_CLASS_PUSH_BUTTON>(LabelButtonProc);
