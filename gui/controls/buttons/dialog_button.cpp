#include "gui/controls/buttons/dialog_button.h"

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/buttons/push_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kDefaultHeight = 30;
constexpr int32_t kIconGap = 4;

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_CONTROL_TEXT, .Image = THEME_IMAGE_DIALOG_BUTTON},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_CONTROL_TEXT_DISABLED, .Image = THEME_IMAGE_DIALOG_BUTTON},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_CONTROL_TEXT_HOVER, .Image = THEME_IMAGE_DIALOG_BUTTON_ACTIVE},
    {.State = GUI_STATE_SELECTED,
     .Text = THEME_COLOR_CONTROL_TEXT_SELECTED,
     .Image = THEME_IMAGE_DIALOG_BUTTON_PRESSED},
    {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_CONTROL_TEXT_PRESSED, .Image = THEME_IMAGE_DIALOG_BUTTON_PRESSED},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_CONTROL_TEXT_FOCUSED, .Image = THEME_IMAGE_DIALOG_BUTTON_ACTIVE},
};

void DialogButtonPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  GUI_WINDOW& button = *message.Target;
  const Look look = CurrentLook(button);
  GfxDrawNineSlice(&context, look.Background.Image, nullptr, GUI_BLIT_BLEND);

  GfxSetTextStyle(&context, 0, GfxScaleY(kDefaultTextSize), look.Text);
  const char16_t* caption = ButtonCaption(button);
  const GUI_SIZE text = CaptionSize(caption, context.TextStyle);
  int32_t x = (button.Width() - text.Width) / 2;
  if (const GUI_BITMAP* icon = look.Icon.Image) {
    x = (button.Width() - icon->Width - (caption != nullptr ? kIconGap + text.Width : 0)) / 2;
    WndDrawBitmap(&context, icon, x, (button.Height() - icon->Height) / 2, GUI_BLIT_BLEND);
    x += icon->Width + kIconGap;
  }
  if (caption != nullptr) WndDrawText(&context, x, (button.Height() - text.Height) / 2 + 1, caption);
  DrawBorderFrames(&context, look, button.ClientRect());
}

GUI_RESULT DialogButtonProc(GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_PAINT) {
    DialogButtonPaint(message);
  } else if (message.Id == GUI_MSG_CREATE) {
    message.Target->SubId = GUI_SUB_ID_DIALOG_BUTTON;
    ApplyLooks(message.Target, kLooks);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kDialogButtonClass =
    DefineClass<GUI_CLASS_DIALOG_BUTTON, GUI_CLASS_PUSH_BUTTON>(DialogButtonProc);

GUI_WINDOW* CtlCreatePushButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                TextRef caption) {
  if (height == 0) height = kDefaultHeight;
  if (gTheme.Modern) return CreateHotkeyButton(id, parent, x, y, width, height, caption, 0);
  return WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_CONTROL, GUI_CLASS_DIALOG_BUTTON);
}
