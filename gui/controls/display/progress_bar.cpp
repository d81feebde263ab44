#include "gui/controls/display/progress_bar.h"

#include <algorithm>

#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "lib/print.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kTextSize = 32;

class ProgressBar : public WindowWith<PROGRESS_BAR_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    window_.Value = state_.Value;
    window_.Data = 0;
  }

  void ValueChanged(int32_t value) {
    state_.Value = value;
    if (value == state_.Maximum) WndSetData(&window_, 1);
    MarkDirty();
  }

  void SetValue(int64_t value) const {
    if (value >= state_.Minimum && value <= state_.Maximum) WndSetValue(&window_, value);
  }

  void Step() const { SetValue(int64_t{state_.Value} + state_.Step); }
  void SetStep(int32_t step) { state_.Step = step; }

  void SetRange(int32_t minimum, int32_t maximum) {
    if (maximum <= minimum) return;
    state_.Minimum = minimum;
    state_.Maximum = maximum;
    if (state_.Value <= minimum || state_.Value >= maximum) state_.Value = minimum;
    MarkDirty();
  }

  void SetColours(const GUI_MESSAGE& message) {
    if (message.P1.Bool()) state_.BarColour = message.P1.U32();
    if (message.P2.Bool()) state_.TroughColour = message.P2.U32();
    if (message.P3.Bool()) state_.FrameColour = message.P3.U32();
    MarkDirty();
  }

  void ProgressBarPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const GUI_RECT whole = ClientRect();
    GUI_RECT filled = whole;
    GUI_RECT rest = whole;
    if (state_.Vertical) {
      filled.Top = rest.Bottom = whole.Bottom - FilledPart(Height());
    } else {
      filled.Right = rest.Left = whole.Left + FilledPart(Width());
    }

    char16_t format[kTextSize];
    char16_t text[kTextSize];
    GuiCopyString(window_.Text, format, kTextSize);
    Print(text, format, window_.Value.Raw);
    PaintPart(context, rest, state_.TroughColour, text, state_.BarColour);
    PaintPart(context, filled, state_.BarColour, text, state_.TroughColour);

    if (window_.Text) {
      WndDrawFrame(&context, whole, state_.FrameColour);
    } else {
      WndDrawFrame(&context, rest, state_.FrameColour);
      WndDrawFrame(&context, filled, state_.FrameColour);
    }
  }

 private:
  int32_t FilledPart(int32_t length) const {
    if (state_.Maximum <= state_.Minimum) return 0;
    const int64_t done = int64_t{std::clamp(state_.Value, state_.Minimum, state_.Maximum)} - state_.Minimum;
    return static_cast<int32_t>(length * done / (int64_t{state_.Maximum} - state_.Minimum));
  }

  // The text is centred on the whole bar, and changes colour where the parts meet.
  void PaintPart(GUI_PAINT_CONTEXT& context, const GUI_RECT& part, GUI_COLOUR fill, const char16_t* text,
                 GUI_COLOUR ink) const {
    WndFillRect(&context, part, fill);
    if (text[0] == 0) return;
    const GUI_SIZE size = TextSize(text, nullptr);
    context.TextStyle.Colour = ink;
    WndDrawTextClipped(&context, (Width() - size.Width) / 2, (Height() - size.Height) / 2, text, &part);
  }
};

GUI_RESULT ProgressBarProc(GUI_MESSAGE& message) {
  ProgressBar bar(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: bar.Create(); break;
    case GUI_MSG_PAINT: bar.ProgressBarPaint(message); break;
    case GUI_MSG_VALUE_CHANGED: bar.ValueChanged(message.P1.Int()); break;
    case GUI_MSG_PROGRESS_STEP: bar.Step(); break;
    case GUI_MSG_PROGRESS_SET_STEP: bar.SetStep(message.P1.Int()); break;
    case GUI_MSG_PROGRESS_SET_VALUE: bar.SetValue(message.P1.Int()); break;
    case GUI_MSG_PROGRESS_SET_RANGE: bar.SetRange(message.P1.Int(), message.P2.Int()); break;
    case GUI_MSG_PROGRESS_SET_COLORS: bar.SetColours(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kProgressBarClass = DefineClass<PROGRESS_BAR_DATA, GUI_CLASS_DEFAULT>(ProgressBarProc);

GUI_WINDOW* CtlCreateProgressBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  const PROGRESS_BAR_DATA data = {.Maximum = 100,
                                  .Step = 1,
                                  .BarColour = GuiGetThemeColor(THEME_COLOR_PROGRESS_BAR),
                                  .TroughColour = GuiGetThemeColor(THEME_COLOR_PROGRESS_TROUGH),
                                  .FrameColour = GuiGetThemeColor(THEME_COLOR_PROGRESS_FRAME)};
  return WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_PROGRESS_BAR,
                   CreateData(data));
}
