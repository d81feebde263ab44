/*
 * Shows the text of one question beside an icon and its prompt, either as a row or as a large
 * figure. Both kinds share ReadoutProc as their base class, which owns the timer: each tick runs
 * the question's callback and, on success, marks the window dirty, and the paint then reads the
 * text afresh. Nothing of the value is kept in ReadoutState. A large readout can also show a flow
 * rate worked out from the speed, once GUI_MSG_FLOW_PROBE has been answered in its favour.
 */
#include "gui/pages/fans/readouts.h"

#include "gui/controls/questions/question_value.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/point_handle.h"
#include "gui/pages/shared/page_painter.h"
#include "lib/strings.h"

namespace {

// In milliseconds. NextInterval adds a remainder below this same number, so the waits run from 500
// to 999.
constexpr uint32_t kShortestIntervalMs = 500;
constexpr size_t kPromptLength = 13;
constexpr size_t kValueSize = 64;

// A pump delivers this many ten-thousandths of a litre a minute for each revolution a minute.
constexpr int64_t kFlowPerRevolution = 118;
constexpr int64_t kFlowUnit = 10000;

// In design pixels.
constexpr int32_t kLargeSize = 48;
constexpr int32_t kIconGap = 8;
constexpr int32_t kLargeValueMargin = 24;
constexpr int32_t kUnitDrop = 19;  // puts the unit on the number's baseline

struct ReadoutState {
  static constexpr uint16_t kClass = GUI_CLASS_READOUT;
  QUESTION_KEY Key = 0;
  uint32_t Image = 0;
  uint32_t Timer = 0;
  bool OffersFlow = false;
};

// Of differing length, so that the readouts do not all call the engine in one turn of the loop.
uint32_t NextInterval() { return kShortestIntervalMs + static_cast<uint32_t>(GetMicroseconds() % kShortestIntervalMs); }

class Readout : public WindowWith<ReadoutState> {
 public:
  using WindowWith::WindowWith;

  void StartTimer() const { state_.Timer = WndSetTimer(&window_, NextInterval()); }
  void StopTimer() const { WndKillTimer(state_.Timer); }

  // A timer other than the readout's own is ignored. During a handle's drag on a large screen the
  // callback is skipped, but the timer is still reset, with a new interval, so that the refreshing
  // goes on when the drag is over.
  void Tick(uint32_t timer) const {
    if (timer != state_.Timer) return;
    if (!FanDragNeedsTheProcessor() && FormRunQuestionCallback(state_.Key) == EFI_SUCCESS) MarkDirty();
    WndResetTimer(timer, NextInterval());
  }

  void PointerEntered() const {
    if (state_.OffersFlow) WndSetPointerShape(GUI_POINTER_HAND);
    MarkDirty();
  }

  // A click becomes an Enter key and so reaches ToggleFlow by the same path as the keyboard.
  void Clicked() const {
    if (state_.OffersFlow) Post(GUI_MSG_KEY, GUI_KEY_ENTER);
  }

  void PaintRow(const GUI_MESSAGE& message) const {
    PagePainter painter(message);
    if (!painter) return;
    const int32_t left = PaintIcon(painter, GfxScaleY(ImageSize(state_.Image).Height));
    char16_t value[kValueSize];
    ReadValue(value);
    painter.SetFont(kDefaultTextSize, THEME_COLOR_TEXT);
    WritePrompt(painter, left);
    painter.WriteIn(ClientRect(), value, GUI_ALIGN_RIGHT);
  }

  // A large readout has its prompt's colour in the text look and its value's in the icon look.
  void StyleLarge() const { SetColours(GUI_STATE_ALL, THEME_COLOR_READOUT_TEXT, THEME_COLOR_READOUT_VALUE); }

  // An answer of 0 leaves a plain readout that takes no focus and no keys. Otherwise the readout
  // becomes focusable and gains its hover and focus looks, which show that it can be toggled.
  void ProbeFlow() const {
    if (EngineQuery(ENGINE_QUERY_FAN_READOUT) == 0) return;
    state_.OffersFlow = true;
    window_.SetFlags(GUI_FLAG_FOCUSABLE, true);
    SetColours(GUI_STATE_HOVER, THEME_COLOR_READOUT_TEXT_HOVER, THEME_COLOR_READOUT_VALUE_HOVER);
    SetColours(GUI_STATE_FOCUSED, THEME_COLOR_READOUT_TEXT_FOCUSED, THEME_COLOR_READOUT_VALUE_FOCUSED);
    const uint64_t highlight = GuiGetThemeMetric(THEME_METRIC_READOUT_HIGHLIGHT_IMAGE);
    WndSetStateImage(&window_, GUI_STATE_HOVER, highlight);
    WndSetStateImage(&window_, GUI_STATE_FOCUSED, highlight);
  }

  // False hands the key on to the base class, so a readout that offers no flow does not swallow
  // Enter or Space.
  bool ToggleFlow(uint64_t key) const {
    if (!state_.OffersFlow || (key != GUI_KEY_ENTER && key != GUI_KEY_SPACE)) return false;
    WndSetData(&window_, !window_.Data.Bool());
    MarkDirty();
    return true;
  }

  void PaintLarge(const GUI_MESSAGE& message) const {
    PagePainter painter(message);
    if (!painter) return;
    const Look look = LookOf(CurrentStyle());
    if (look.Background.Image != nullptr) GfxDrawSkin(painter.Context(), &look.Background, nullptr);
    const int32_t left = PaintIcon(painter, GfxScaleY(kLargeSize));
    char16_t value[kValueSize];
    ReadValue(value);

    painter.SetFont(kDefaultTextSize, look.Text);
    if (state_.OffersFlow && window_.Data.Bool()) {
      // Worked in whole ten-thousandths: "900 RPM" gives 900 * 118 = 106200, printed as "10.6200
      // L/M". The four padded digits matter at 850, where 100300 must become 10.0300 and not
      // 10.300. The result replaces the speed in the same buffer, with a space before its unit as
      // the split below expects.
      const int64_t flow = UtilParseDecimal(value) * kFlowPerRevolution;
      Print(value, u"%d.%04d L/M", flow / kFlowUnit, flow % kFlowUnit);
      painter.WriteIn({left, 0, Width(), Height()}, STR_FLOW_RATE);
    } else {
      WritePrompt(painter, left);
    }

    int32_t right = Width() - GfxScaleX(kLargeValueMargin);
    // Splits at the last space, so "900 RPM" gives " RPM" in small type and "900" in large. The
    // unit points into the value's buffer and keeps its space, which makes the gap between the
    // two. It has to be drawn and measured before the zero written over that space cuts it off. A
    // text without a space is drawn large as a whole.
    if (char16_t* unit = UtilStrRChr(value, u' ')) {
      painter.Write(right, GfxScaleY(kUnitDrop), unit, GUI_ALIGN_RIGHT);
      right -= painter.Measure(unit).Width;
      *unit = 0;
    }
    painter.SetFont(kLargeSize, look.Icon.Colour);
    painter.Write(right, 0, value, GUI_ALIGN_RIGHT);
  }

  // A question that is not of text kind supplies a null text. The status tells only whether the
  // readout has a question at all: key 0 gives EFI_NOT_READY. The paints ignore it, while
  // GUI_MSG_GET_TEXT passes it on.
  EFI_STATUS ReadValue(std::span<char16_t> text) const {
    const ScopedQuestionValue value(state_.Key);
    StrCopy(text, TextView(value.Kind == QUESTION_KIND_TEXT ? value.Text : nullptr));
    return state_.Key != 0 ? EFI_SUCCESS : EFI_NOT_READY;
  }

 private:
  // A look has one text colour, but a large readout needs two for each state. The value's colour
  // therefore travels as a style in the icon's place, and PaintLarge takes it back out of
  // look.Icon.Colour.
  void SetColours(GUI_STATE state, THEME_COLOR prompt, THEME_COLOR value) const {
    WndSetStateTextColor(&window_, state, GuiGetThemeColor(prompt));
    WndSetStateIcon(&window_, state, StyleIndexWord(GfxInternStyle(nullptr, GuiGetThemeColor(value))));
  }

  // Returns where the text begins.
  int32_t PaintIcon(PagePainter& painter, int32_t size) const {
    // Centred on the height at the left edge: a 48-pixel icon in a window 60 high starts at 6.
    // With an unscaled gap of 8 the text then begins at 56.
    const GUI_RECT square = GUI_RECT::At(0, (Height() - size) / 2, size, size);
    GfxDrawImage(painter.Context(), GfxGetImage(state_.Image), &square, GUI_IMAGE_MODE_STRETCH);
    return size + GfxScaleX(kIconGap);
  }

  void WritePrompt(PagePainter& painter, int32_t left) const {
    QUESTION_INFO info = {};
    if (FormGetQuestionInfo(state_.Key, &info) != EFI_SUCCESS) return;
    char16_t prompt[kPromptLength + 1];
    GuiGetString(info.PromptId, prompt, std::size(prompt));
    painter.WriteIn({left, 0, Width(), Height()}, prompt);
  }
};

GUI_RESULT ReadoutProc(GUI_MESSAGE& message) {
  const Readout readout(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: readout.StartTimer(); break;
    case GUI_MSG_DESTROY: readout.StopTimer(); break;
    case GUI_MSG_TIMER: readout.Tick(message.P1.U32()); break;
    case GUI_MSG_POINTER_ENTER: readout.PointerEntered(); break;
    case GUI_MSG_POINTER_LEAVE: WndMarkDirty(message.Target); break;
    case GUI_MSG_BUTTON1_UP: readout.Clicked(); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

// Handles the paint alone and passes each message on, so that ReadoutProc still starts, serves and
// stops the timer.
GUI_RESULT SensorReadoutProc(GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_PAINT) Readout(*message.Target).PaintRow(message);
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT FlowReadoutProc(GUI_MESSAGE& message) {
  const Readout readout(*message.Target);
  switch (message.Id) {
    // Breaks instead of answering, because the base class must also see the creation to start the
    // timer.
    case GUI_MSG_CREATE: readout.StyleLarge(); break;
    case GUI_MSG_PAINT: readout.PaintLarge(message); break;
    case GUI_MSG_FLOW_PROBE: readout.ProbeFlow(); return message.Answer();
    case GUI_MSG_GET_TEXT: return message.Answer(readout.ReadValue({message.P1.As<char16_t*>(), message.P2.U32()}));
    case GUI_MSG_KEY:
      if (readout.ToggleFlow(message.P1)) return message.Answer();
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kReadoutClass = DefineClass<ReadoutState, GUI_CLASS_DEFAULT>(ReadoutProc);
extern constexpr WindowClass kSensorReadoutClass =
    DefineClass<GUI_CLASS_SENSOR_READOUT, GUI_CLASS_READOUT>(SensorReadoutProc);
extern constexpr WindowClass kFlowReadoutClass =
    DefineClass<GUI_CLASS_FLOW_READOUT, GUI_CLASS_READOUT>(FlowReadoutProc);

GUI_WINDOW* CreateReadout(uint16_t classId, uint32_t id, GUI_WINDOW* parent, const GUI_RECT& rect, QUESTION_KEY key,
                          uint32_t imageId) {
  return WndCreate(id, parent, rect.Left, rect.Top, rect.Width(), rect.Height(), nullptr, GUI_FLAG_VISIBLE, classId,
                   CreateData(ReadoutState{.Key = key, .Image = imageId}));
}
