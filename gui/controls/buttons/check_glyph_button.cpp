// The small cross of a check button, drawn in that button's text colours.
#include "gui/controls/looks.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"

namespace {

GUI_COLOUR CrossColour(const GUI_WINDOW& glyph, GUI_WINDOW& button) {
  if (glyph.Has(GUI_FLAG_HOVER)) return LookOf(button.Styles[GUI_STATE_HOVER]).Text;
  if (glyph.Has(GUI_FLAG_PRESSED)) return LookOf(button.Styles[GUI_STATE_PRESSED]).Text;
  return CurrentLook(button).Text;
}

GUI_RESULT CheckGlyphButtonProc(GUI_MESSAGE& message) {
  const GUI_WINDOW& glyph = *message.Target;
  GUI_PAINT_CONTEXT context;
  if (message.Id == GUI_MSG_PAINT && glyph.Parent != nullptr && WndBeginPaint(&message, &context)) {
    const GUI_COLOUR colour = CrossColour(glyph, *glyph.Parent);
    const GUI_RECT rect = glyph.ClientRect();
    WndDrawLine(&context, rect.Left, rect.Top, rect.Right, rect.Bottom, colour);
    WndDrawLine(&context, rect.Left, rect.Bottom, rect.Right, rect.Top, colour);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kCheckGlyphButtonClass =
    DefineClass<GUI_CLASS_CHECK_GLYPH_BUTTON, GUI_CLASS_PUSH_BUTTON>(CheckGlyphButtonProc);
