#include "gui/pages/shared/caption_image_button.h"

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/fan_page.h"

namespace {

// In design pixels.
constexpr int32_t kSmallestTextSize = 16;
constexpr int32_t kCaptionMargin = 6;

constexpr GUI_COLOUR kDisabledText = 0xFF808080;

void ApplyClassicLook(GUI_WINDOW& button) {
  const auto lit =
      static_cast<uint32_t>(GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT));
  const StateLook looks[] = {
      {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT, .Image = THEME_IMAGE_CAPTION_BUTTON},
      {.State = GUI_STATE_HOVER, .Image = lit},
      {.State = GUI_STATE_FOCUSED, .Image = lit},
      {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_ROW_TEXT_FOCUSED, .Image = lit},
      {.State = GUI_STATE_DISABLED, .Text = kDisabledText},
  };
  ApplyLooks(&button, looks);
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GuiGetThemeColor(THEME_COLOR_FAN_PAGE_TEXT), &button.TextStyle);
}

// In the standard type when the caption fits the button on one line. Else in the largest smaller type that it fits on
// one line, or on two when two allow a larger one; a caption that fits neither way takes two lines in the smallest.
// Both lines keep the margin from the border that one line keeps at its ends.
void FitCaption(GUI_WINDOW& button, TextRef caption) {
  GUI_TEXT_STYLE& style = button.TextStyle;
  const int32_t room = button.Width() - 2 * GfxScaleX(kCaptionMargin);
  const int32_t roomHigh = button.Height() - 2 * GfxScaleY(kCaptionMargin);
  const auto fitsOnOneLine = [&] { return TextSize(caption, &style).Width <= room; };
  if (fitsOnOneLine()) return;
  const auto fitsOnTwoLines = [&] {
    char16_t* lines = GuiDupString(caption);
    const bool broken = lines != nullptr && BreakCaptionEvenly(lines, style);
    const GUI_SIZE size = broken ? CaptionSize(lines, style) : GUI_SIZE{};
    UtilFreeAndClear(&lines);
    return broken && size.Width <= room && size.Height <= roomHigh;
  };
  const auto setIn = [&](int32_t size) { GfxSelectFont(0, GfxScaleY(size), style.Colour, &style); };
  const auto largest = [&](const auto& fits) {
    for (int32_t size = kDefaultTextSize; size >= kSmallestTextSize; size -= 2) {
      setIn(size);
      if (fits()) return size;
    }
    return 0;
  };
  const int32_t oneLine = largest(fitsOnOneLine);
  const int32_t twoLines = largest(fitsOnTwoLines);
  if (oneLine != 0 && oneLine >= twoLines) return setIn(oneLine);
  setIn(twoLines != 0 ? twoLines : kSmallestTextSize);
  WndSendMessage(&button, GUI_MSG_IMAGE_BUTTON_SET_WRAP, GUI_WRAP_EVENLY);
}

GUI_RESULT CaptionImageButtonProc(GUI_MESSAGE& message) {
  const GUI_WINDOW& button = *message.Target;
  if (message.Id == GUI_MSG_KEY && message.P1 == GUI_KEY_UP && button.Id == GUI_WND_FAN_SAVE_PROFILE) {
    return message.Answer(WndSetFocus(WndFindChild(button.Parent, GUI_WND_FAN_TAB_LIST)));
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kCaptionImageButtonClass =
    DefineClass<GUI_CLASS_CAPTION_IMAGE_BUTTON, GUI_CLASS_IMAGE_BUTTON>(CaptionImageButtonProc);

GUI_WINDOW* CreateCaptionImageButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                     int32_t height, TextRef caption) {
  if (height == 0) height = GfxScaleY(kCaptionButtonHeight);
  GUI_WINDOW* button = gTheme.Modern ? CreateHotkeyButton(id, parent, x, y, width, height, caption, 0)
                                     : CtlCreateImageButtonEx(id, parent, x, y, width, height, caption);
  if (button == nullptr) return nullptr;
  if (!gTheme.Modern) {
    WndChangeClass(button, GUI_CLASS_CAPTION_IMAGE_BUTTON);
    ApplyClassicLook(*button);
  }
  FitCaption(*button, caption);
  return button;
}
