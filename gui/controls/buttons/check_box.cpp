#include "gui/controls/buttons/check_box.h"

#include <algorithm>

#include "gui/controls/looks.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// Design pixels.
constexpr int32_t kBoxSide = 16;
constexpr int32_t kBoxLeft = 4;
constexpr int32_t kCaptionGap = 8;

// The icons are for the derived classes to draw.
constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_TEXT, .Icon = THEME_IMAGE_MARK_ON},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_CONTROL_TEXT_DISABLED, .Icon = THEME_IMAGE_MARK_OFF},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_CHECK_TEXT_ACTIVE, .Icon = THEME_IMAGE_MARK_ON},
    {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_CHECK_TEXT_ACTIVE, .Icon = THEME_IMAGE_MARK_CHECKED},
    {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_TEXT, .Icon = THEME_IMAGE_MARK_ON},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_CHECK_TEXT_ACTIVE, .Icon = THEME_IMAGE_MARK_ON},
};

void CheckBoxPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  GUI_WINDOW& window = *message.Target;
  const GUI_COLOUR colour = CurrentLook(window).Text;
  GfxSetTextColour(&context, colour);

  // A caption that would not fit draws the box against the left edge and leaves it what the window has left.
  const char16_t* caption = ButtonCaption(window);
  const int32_t side = GfxScaleY(kBoxSide);
  const int32_t captionWidth = caption != nullptr ? CaptionSize(caption, context.TextStyle).Width : 0;
  const int32_t spare = window.Width() - (side - 1) - captionWidth;
  const bool tight = spare < GfxScaleX(kBoxLeft) + GfxScaleX(kCaptionGap);
  const int32_t gap = tight ? std::clamp(spare, 1, GfxScaleX(kCaptionGap)) : GfxScaleX(kCaptionGap);
  const GUI_RECT box = GUI_RECT::At(tight ? 0 : GfxScaleX(kBoxLeft), (window.Height() - side) / 2, side, side);
  WndDrawFrame(&context, box, colour);
  // A tick, two pixels thick: a cross reads as "off".
  if (window.Value.Bool()) {
    const int32_t inset = std::max(side / 5, 2);
    const GUI_POINT start = {box.Left + inset, box.Top + side / 2};
    const GUI_POINT corner = {box.Left + side * 2 / 5, box.Bottom - inset};
    const GUI_POINT end = {box.Right - inset, box.Top + inset};
    for (int32_t thick = 0; thick < 2; ++thick) {
      WndDrawLine(&context, start.X, start.Y - thick, corner.X, corner.Y - thick, colour);
      WndDrawLine(&context, corner.X, corner.Y - thick, end.X, end.Y - thick, colour);
    }
  }
  if (caption != nullptr) {
    const int32_t y = (window.Height() - CaptionSize(caption, context.TextStyle).Height) / 2;
    WndDrawText(&context, box.Right - 1 + gap, y, caption);
  }
}

GUI_RESULT CheckBoxProc(GUI_MESSAGE& message) {
  GUI_WINDOW& box = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE:
      box.Value = StateOf<CHECK_BOX_DATA>(box).Checked;
      ApplyLooks(&box, kLooks);
      break;
    case GUI_MSG_PAINT: CheckBoxPaint(message); break;
    case GUI_MSG_VALUE_CHANGED: WndMarkDirty(&box); break;
    case GUI_MSG_KEY:
      if (IsToggleKey(message)) WndSetValue(&box, !box.Value.Bool());
      break;
    case GUI_MSG_BUTTON1_UP: WndSetValue(&box, !box.Value.Bool()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kCheckBoxClass = DefineClass<CHECK_BOX_DATA, GUI_CLASS_PUSH_BUTTON>(CheckBoxProc);

bool IsToggleKey(const GUI_MESSAGE& message) {
  return message.P2 == 0 && (message.P1 == GUI_KEY_ENTER || message.P1 == GUI_KEY_SPACE);
}

GUI_WINDOW* CtlCreateCheckBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              TextRef caption, bool checked) {
  return WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_CONTROL, GUI_CLASS_CHECK_BOX,
                   CreateData(CHECK_BOX_DATA{.Checked = checked}));
}
