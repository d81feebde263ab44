#include "gui/pages/shared/header_clock.h"

#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/calendar.h"
#include "gui/engine/util/geometry.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/module.h"
#include "lib/print.h"

namespace {

constexpr uint32_t kTickInterval = 499;
constexpr int32_t kDateFont = 24;
constexpr int32_t kTimeFont = 48;
constexpr int32_t kGap = 4;
constexpr int32_t kHeight = 52;
constexpr int32_t kDefaultTimeX = 1752;

// The widest that each can get.
constexpr char16_t kDateSample[] = u"0000/00/00\nWednesday";
constexpr char16_t kTimeSample[] = u"00:00";

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_HEADER_TEXT},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_HEADER_TEXT_ACTIVE},
    {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_HEADER_TEXT_ACTIVE},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_HEADER_TEXT_ACTIVE},
};

GUI_SIZE SizeInFont(const char16_t* text, int32_t designSize) {
  GUI_TEXT_STYLE style = {};
  GfxSelectFont(0, GfxScaleY(designSize), 0, &style);
  return TextSize(text, &style);
}

void PaintHeaderClock(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  EFI_TIME now = {};
  if (!WndBeginPaint(&message, &context) || IsError(gRT->GetTime(&now, nullptr))) return;
  GUI_WINDOW& clock = *message.Target;
  const auto draw = [&, colour = CurrentLook(clock).Text](int32_t x, int32_t font, const char16_t* text) {
    GfxSetTextStyle(&context, 0, GfxScaleY(font), colour);
    WndDrawText(&context, x, UtilCenterOffset(clock.Height(), TextSize(text, &context.TextStyle).Height), text);
  };

  char16_t text[64];
  const char16_t* weekday = GetOwnString(STR_SUNDAY + UtilDayOfWeek(now.Year, now.Month, now.Day));
  Print(text, u"%02d/%02d/%02d\n%s", now.Month, now.Day, now.Year, weekday);
  draw(0, kDateFont, text);
  Print(text, u"%02d:%02d", now.Hour, now.Minute);
  draw(SizeInFont(kDateSample, kDateFont).Width + GfxScaleX(kGap), kTimeFont, text);
}

// The window's data word holds its timer.
GUI_RESULT HeaderClockProc(GUI_MESSAGE& message) {
  GUI_WINDOW& clock = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE:
      clock.Data = WndSetTimer(&clock, kTickInterval);
      ApplyLooks(&clock, kLooks);
      break;
    case GUI_MSG_DESTROY: WndKillTimer(clock.Data.U32()); break;
    case GUI_MSG_TIMER: WndInvalidate(&clock); break;
    case GUI_MSG_PAINT: PaintHeaderClock(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kHeaderClockClass =
    DefineClass<GUI_CLASS_HEADER_CLOCK, GUI_CLASS_PUSH_BUTTON>(HeaderClockProc);

void CreateHeaderClock(GUI_WINDOW* desktop) {
  WndDestroy(WndFindChild(desktop, GUI_CMD_HEADER_CLOCK));
  const GUI_SIZE date = SizeInFont(kDateSample, kDateFont);
  const int32_t timeOffset = date.Width + GfxScaleX(kGap);
  const int32_t timeX = GfxScaleX(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_CLOCK_X, kDefaultTimeX)));
  GUI_RECT header = {};
  GuiGetThemeLayoutRect(THEME_RECT_HEADER, &header);
  WndBringToTop(WndCreate(GUI_CMD_HEADER_CLOCK, desktop, timeX - timeOffset,
                          header.Top + UtilCenterOffset(header.Height(), date.Height),
                          timeOffset + SizeInFont(kTimeSample, kTimeFont).Width, GfxScaleY(kHeight), nullptr,
                          GUI_FLAG_VISIBLE | GUI_FLAG_TOPMOST, GUI_CLASS_HEADER_CLOCK));
}
