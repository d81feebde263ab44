#include "gui/controls/buttons/radio_button.h"

#include "gui/controls/buttons/check_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Icon = THEME_IMAGE_MARK_OFF},
    {.State = GUI_STATE_SELECTED, .Icon = THEME_IMAGE_MARK_ON, .Border = THEME_COLOR_CHECK_TEXT_ACTIVE, .Thickness = 3},
};

// The selected state outranks the focused one in the looks, and a caption's colour alone is easy to miss, so the
// button with the focus is also outlined.
constexpr int32_t kFocusThickness = 2;
constexpr int32_t kFocusRadius = 6;

void RadioButtonPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  GUI_WINDOW& button = *message.Target;
  const Look look = CurrentLook(button);
  const GUI_SIZE icon = RadioIconSize(button, look.Icon.Image);
  if (look.Icon.Image != nullptr) {
    WndStretchBitmap(&context, look.Icon.Image, 0, (button.Height() - icon.Height) / 2, icon.Width, icon.Height,
                     GUI_BLIT_BLEND);
  }
  if (const char16_t* caption = ButtonCaption(button)) {
    context.TextStyle.Colour = look.Text;
    const int32_t y = (button.Height() - CaptionSize(caption, context.TextStyle).Height) / 2;
    WndDrawText(&context, icon.Width + GfxScaleX(kRadioCaptionGap), y, caption);
  }
  if (look.HasBorder) GfxDrawSkinEdge(&context, &look.Border, nullptr, GUI_EDGE_BOTTOM);
  if (button.Has(GUI_FLAG_FOCUS)) {
    const GUI_RECT whole = {0, 0, button.Width(), button.Height()};
    WndDrawRoundRect(&context, &whole, kFocusThickness, kFocusRadius, GuiGetThemeColor(THEME_COLOR_ACCENT));
  }
}

GUI_RESULT RadioButtonProc(GUI_MESSAGE& message) {
  GUI_WINDOW& button = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE:
      WndCallBaseClass(GUI_CLASS_RADIO_BUTTON, &message);
      ApplyLooks(&button, kLooks);
      WndSendMessage(&button, GUI_MSG_BUTTON_SET_CHECKED, button.Value);
      return GUI_RESULT_HANDLED;
    case GUI_MSG_PAINT: RadioButtonPaint(message); return WndDefaultProc(message);
    case GUI_MSG_VALUE_CHANGED: WndSendMessage(&button, GUI_MSG_BUTTON_SET_CHECKED, message.P1); break;
    case GUI_MSG_KEY:
      if (!IsToggleKey(message)) break;
      if (!button.Value.Bool()) WndSetValue(&button, 1);
      return message.Answer();
    // The check box is about to toggle; if that turns the button off, this turns it on again.
    case GUI_MSG_BUTTON1_UP: WndPostMessage(&button, GUI_MSG_KEY, GUI_KEY_ENTER); break;
    case GUI_MSG_RADIO_SET_ICON_SIZE:
      StateOf<PUSH_BUTTON_DATA>(button).IconSize = {message.P1.Int(), message.P2.Int()};
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kRadioButtonClass =
    DefineClass<GUI_CLASS_RADIO_BUTTON, GUI_CLASS_CHECK_BOX>(RadioButtonProc);

GUI_SIZE RadioIconSize(GUI_WINDOW& button, GUI_BITMAP* icon) {
  const GUI_SIZE set = StateOf<PUSH_BUTTON_DATA>(button).IconSize;
  const GUI_SIZE own = ScaledImageSize(icon);
  return {set.Width != 0 ? set.Width : own.Width, set.Height != 0 ? set.Height : own.Height};
}

GUI_WINDOW* CtlCreateRadioButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                 TextRef caption, bool checked) {
  return WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_CONTROL, GUI_CLASS_RADIO_BUTTON,
                   CreateData(CHECK_BOX_DATA{.Checked = checked}));
}
