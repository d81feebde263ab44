#include "gui/controls/buttons/back_button.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_SIZE kPadding = {24, 2};
constexpr GUI_COLOUR kOrange = 0xFFFF6A00;
constexpr GUI_COLOUR kGold = 0xFFFFD800;

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_BUTTON_TEXT, .Icon = THEME_IMAGE_BACK},
    {.State = GUI_STATE_HOVER, .Text = kOrange},
    {.State = GUI_STATE_PRESSED, .Text = kOrange},
    {.State = GUI_STATE_FOCUSED, .Text = kGold},
};

// Without a theme it is centred on the screen.
GUI_BOX BoundsFor(GUI_SIZE text) {
  GUI_RECT room = ScaledRect(0, 0, kDesignWidth, kDesignHeight);
  GuiGetThemeLayoutRect(THEME_RECT_BACK_BUTTON, &room);
  const GUI_SIZE icon = ImageSize(THEME_IMAGE_BACK);
  const int32_t width = icon.Width + text.Width + kPadding.Width;
  const int32_t height = icon.Height + text.Height + kPadding.Height;
  return {room.Left + (room.Width() - width) / 2, room.Top + (room.Height() - height) / 2, width, height};
}

GUI_RESULT BackButtonProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_SET_TEXT && message.Id != GUI_MSG_REFRESH) return GUI_RESULT_PASS_TO_BASE;
  WndCallBaseClass(GUI_CLASS_BACK_BUTTON, &message);
  const GUI_BOX box = BoundsFor(TextSize(ButtonCaption(*message.Target), nullptr));
  WndSetBounds(message.Target, box.X, box.Y, box.Width, box.Height);
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kBackButtonClass =
    DefineClass<GUI_CLASS_BACK_BUTTON, GUI_CLASS_IMAGE_BUTTON>(BackButtonProc);

GUI_WINDOW* CtlCreateBackButton(uint32_t id, GUI_WINDOW* parent) {
  const GUI_BOX box = BoundsFor(TextSize(STR_BACK, nullptr));
  GUI_WINDOW* button = CtlCreateImageButtonEx(id, parent, box.X, box.Y, box.Width, box.Height, STR_BACK);
  if (button == nullptr) return nullptr;
  button->SetFlags(GUI_FLAG_FOCUSABLE, false);
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GUI_COLOUR_WHITE, &button->TextStyle);
  WndChangeClass(button, GUI_CLASS_BACK_BUTTON);
  ApplyLooks(button, kLooks);
  WndSetStateBorder(button, GUI_STATE_ALL, 0, 0);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_LEFT, GUI_ALIGN_LEFT);
  WndBringToTop(button);
  return button;
}
