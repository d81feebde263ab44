/*
 * Draws the load-line levels a question offers as lines falling from one origin, with the selected
 * level in a thicker line of its own colour. UpdateLoadlineChart is the way in: it asks the chart
 * to hide, decides whether the newly focused question qualifies, and sends the chart a bit mask of
 * levels and the control. After that, level messages move the highlight. Values are turned into
 * levels by comparing their displayed text with the engine's list of names, and the sets of levels
 * are masks in which bit n stands for level n.
 */
#include "gui/pages/advanced/loadline_chart.h"

#include <utility>

#include "gui/controls/drag.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/shared/painter.h"
#include "lib/strings.h"
#include "record/gui_status.h"

namespace {

constexpr int32_t kLevelCount = 9;
constexpr int32_t kGridCells = 6;
// Compared with maximum minus minimum: a range of 0 to 9 passes, 0 to 10 does not. The bound also
// keeps the walk over the values short.
constexpr uint64_t kMostValues = 10;

// The chart keeps its palette in its style words: the normal state's for text, background and frame, and these states'
// text colours for its lines.
constexpr GUI_STATE kGridState = GUI_STATE_DISABLED;
constexpr GUI_STATE kOfferedState = GUI_STATE_HOVER;
constexpr GUI_STATE kCurrentState = GUI_STATE_SELECTED;

// The cell width is in design pixels and is read again at each paint, while the looks are copied
// into the window when it is created.
struct Palette {
  int32_t CellWidth;
  StateLook Looks[4];
};

constexpr Palette kLightPalette = {60,
                                   {{.State = GUI_STATE_NORMAL,
                                     .Text = GUI_COLOUR{0xFF404040},
                                     .Image = THEME_IMAGE_PANEL,
                                     .Fill = GUI_COLOUR_WHITE,
                                     .Border = THEME_COLOR_ACCENT},
                                    {.State = kGridState, .Text = GUI_COLOUR{0xFF808080}},
                                    {.State = kOfferedState, .Text = GUI_COLOUR_BLACK},
                                    {.State = kCurrentState, .Text = THEME_COLOR_LOADLINE_CURRENT}}};
constexpr Palette kDarkPalette = {72,
                                  {{.State = GUI_STATE_NORMAL,
                                    .Text = THEME_COLOR_TEXT,
                                    .Image = THEME_IMAGE_PANEL,
                                    .Fill = THEME_COLOR_HINT_BACKGROUND,
                                    .Border = GUI_COLOUR{0xFF404040}},
                                   {.State = kGridState, .Text = GUI_COLOUR{0xFF404040}},
                                   {.State = kOfferedState, .Text = GUI_COLOUR{0xFFA0A0A0}},
                                   {.State = kCurrentState, .Text = THEME_COLOR_LOADLINE_CURRENT}}};

const Palette& ThemePalette() { return gTheme.Light != 0 ? kLightPalette : kDarkPalette; }

// The level's bit, or 0.
uint64_t MatchLoadlineLevel(const char16_t* text) {
  // The engine may answer with no list, and then no text matches. A list it does return has to
  // hold kLevelCount names, as there is no end mark to stop at.
  const auto* names = GUI_WORD(EngineQuery(ENGINE_QUERY_LOADLINE_NAMES)).As<const char16_t* const*>();
  for (int32_t level = 0; names != nullptr && level < kLevelCount; ++level) {
    if (TextView(names[level]) == TextView(text)) return uint64_t{1} << level;
  }
  return 0;
}

// The first two names, "Auto" and "Normal", droop like the third.
uint64_t FoldLevels(uint64_t levels) { return (levels & 0b011) != 0 ? (levels & ~uint64_t{0b011}) | 0b100 : levels; }

// The number itself says nothing about the level; the text that the question displays for it does.
uint64_t LevelOfValue(ENGINE_CONTROL_OBJECT* control, uint64_t value) {
  char16_t text[kEngineValueTextSize];
  FormFormatValue(control, value, text);
  return MatchLoadlineLevel(text);
}

uint64_t LoadlineLevelMask(ENGINE_CONTROL_OBJECT* control) {
  uint64_t levels = 0;
  uint64_t value = 0;
  // CountValues gives both the number of steps and, through its second argument, the value to
  // start from. A value whose text is no level name adds nothing to the mask.
  for (size_t left = gEngine.Utilities->CountValues(control, &value); left != 0; --left) {
    levels |= LevelOfValue(control, value);
    value = gEngine.Utilities->StepValue(value, control, ENGINE_NAVIGATE_NEXT, nullptr);
  }
  return levels;
}

struct ChartState {
  static constexpr uint16_t kClass = GUI_CLASS_LOADLINE_CHART;
  ENGINE_CONTROL_OBJECT* Control;  // null while hidden
  uint64_t Offered;
  uint64_t Current;
};

class LoadlineChart : public WindowWith<ChartState> {
 public:
  using WindowWith::WindowWith;

  // The null test matters: while the chart is hidden state_.Control is null too, and a null
  // control would otherwise count as shown.
  bool IsShowing(const ENGINE_CONTROL_OBJECT* control) const { return control != nullptr && control == state_.Control; }

  void Hide() {
    // The state is cleared even if the window is already hidden, so no control pointer stays
    // behind.
    state_ = {};
    if (!Has(GUI_FLAG_VISIBLE)) return;
    WndShow(&window_, false);
    // The parent has to repaint the area that the chart covered.
    WndMarkDirty(window_.Parent);
  }

  void Show(uint64_t levels, ENGINE_CONTROL_OBJECT* control) {
    // Offered levels are folded like the current one: 0b1011 becomes 0b1100, so the first three
    // names share a single line.
    state_ = {control, FoldLevels(levels), 0};
    WndBringToTop(&window_);
    WndShow(&window_, true);
    // Has to follow WndShow, because SetLevel ignores a chart that is not visible.
    SetLevel(LevelOfValue(control, gEngine.Utilities->GetSelectedValue(control)));
  }

  void SetLevel(uint64_t level) {
    // std::exchange stores the new level and returns the old one, so the chart repaints only on a
    // change. Both sides are folded: a step from bit 0 to bit 1 is 0b100 both times and draws
    // nothing new.
    if (Has(GUI_FLAG_VISIBLE) && std::exchange(state_.Current, FoldLevels(level)) != FoldLevels(level)) MarkDirty();
  }

  void Paint(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    // Unscaled with the dark palette, a cell is 72 by 32 and the origin is at (104, 74). The grid
    // then runs from 104 to 536 and from 42 to 266: six cells across, six below the origin and one
    // above it.
    const GUI_SIZE cell = {GfxScaleX(ThemePalette().CellWidth), GfxScaleY(32)};
    const GUI_POINT origin = {GfxScaleX(32) + cell.Width, GfxScaleY(10) + 2 * cell.Height};
    const GUI_RECT grid = {origin.X, origin.Y - cell.Height, origin.X + kGridCells * cell.Width,
                           origin.Y + kGridCells * cell.Height};
    PaintBackground(painter);
    // The grid is a whole number of cells in each direction, so the inclusive bound draws the
    // closing edge as well.
    for (int32_t y = grid.Top; y <= grid.Bottom; y += cell.Height)
      WndDrawLine(&painter, grid.Left, y, grid.Right, y, ColourOf(kGridState));
    for (int32_t x = grid.Left; x <= grid.Right; x += cell.Width)
      WndDrawLine(&painter, x, grid.Top, x, grid.Bottom, ColourOf(kGridState));

    const int32_t gap = GfxScaleY(3);
    const GUI_COLOUR ink = ColourOf(GUI_STATE_NORMAL);
    painter.Text(grid.Left, grid.Top - gap - painter.LineHeight(), STR_LOADLINE_SCALING, ink);
    painter.Text(grid.Left - gap - painter.Measure(STR_LOADLINE_VOLT).Width, origin.Y, STR_LOADLINE_VOLT, ink);
    painter.Text(grid.Right - painter.Measure(STR_LOADLINE_LOADING).Width, grid.Bottom + gap, STR_LOADLINE_LOADING,
                 ink);

    for (int32_t level = 0; level < kLevelCount; ++level) {
      // A current level that is not among the offered ones gets no line.
      if ((state_.Offered >> level & 1) == 0) continue;
      const bool current = (state_.Current >> level & 1) != 0;
      // The highest level stays flat and each lower one ends a cell further down. Level 2 drops
      // six cells, from 74 to 266, exactly the grid's bottom; levels 0 and 1 would leave the grid,
      // but folding has removed them.
      const int32_t end = origin.Y + (kLevelCount - 1 - level) * cell.Height;
      // The current line is drawn three times, shifted by -1, 0 and 1 in both directions, to make
      // it thicker.
      const int32_t spread = current ? 1 : 0;
      for (int32_t d = -spread; d <= spread; ++d)
        WndDrawLine(&painter, origin.X + d, origin.Y + d, grid.Right + d, end + d,
                    ColourOf(current ? kCurrentState : kOfferedState));
    }
  }

 private:
  GUI_COLOUR ColourOf(GUI_STATE state) const { return LookOf(window_.Styles[state]).Text; }

  void PaintBackground(Painter& painter) const {
    constexpr int32_t kShadow = 8;
    const Look look = LookOf(window_.Styles[GUI_STATE_NORMAL]);
    if (look.Background.Image != nullptr) {
      if (look.Background.Colour != 0) WndFillRect(&painter, nullptr, look.Background.Colour);
      return GfxDrawImage(&painter, look.Background.Image, nullptr, GUI_IMAGE_MODE_STRETCH);
    }
    // Without an image, seven nested frames make a soft edge, their alpha rising inwards from 0x20
    // to 0xE0. An eighth would need 0x100, more than a byte holds.
    for (int32_t i = 0; i < kShadow - 1; ++i)
      WndDrawFrame(&painter, ClientRect().Inflated(-i, -i), WithAlpha(look.Border.Colour, (i + 1) * 0x20));
    WndFillRect(&painter, ClientRect().Inflated(-kShadow, -kShadow), look.Background.Colour);
  }
};

GUI_RESULT LoadlineChartProc(GUI_MESSAGE& message) {
  LoadlineChart chart(*message.Target);
  // P1 is a control only in the hide and release messages. Here it is merely compared, never
  // followed, so reading it for other messages does no harm.
  const auto* named = message.P1.As<const ENGINE_CONTROL_OBJECT*>();
  switch (message.Id) {
    case GUI_MSG_CREATE: ApplyLooks(message.Target, ThemePalette().Looks); break;
    case GUI_MSG_PAINT: chart.Paint(message); return message.Answer();
    case GUI_MSG_LOADLINE_HIDE:
      // A refusal tells UpdateLoadlineChart that this question already has the chart, which saves
      // hiding and rebuilding it.
      if (chart.IsShowing(named)) return message.Answer(EFI_ALREADY_STARTED);
      chart.Hide();
      return message.Answer();
    case GUI_MSG_LOADLINE_SHOW:
      chart.Show(message.P1, message.P2.As<ENGINE_CONTROL_OBJECT*>());
      return message.Answer();
    case GUI_MSG_LOADLINE_LEVEL:
      chart.SetLevel(MatchLoadlineLevel(message.P1.As<const char16_t*>()));
      return message.Answer();
    case GUI_MSG_CONTROL_RELEASED:
      // The state must not keep a pointer to a control that is being released; other controls
      // leave the chart alone.
      if (chart.IsShowing(named)) chart.Hide();
      break;
    default: CtlHandleWindowDrag(&message); break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kLoadlineChartClass = DefineClass<ChartState, GUI_CLASS_DEFAULT>(LoadlineChartProc);

EFI_STATUS UpdateLoadlineChart(ENGINE_CONTROL_OBJECT* control) {
  GUI_WINDOW* chart = WndFindChild(gWindows.AdvancedScreen, GUI_WND_LOADLINE_CHART);
  if (chart == nullptr) return EFI_NOT_STARTED;
  // This one message does two jobs: it hides the chart for any other control, null included, and
  // fails if the chart already shows this one.
  if (IsError(WndSendMessage(chart, GUI_MSG_LOADLINE_HIDE, control))) return EFI_ALREADY_STARTED;
  if (control == nullptr || control->Record.Type != ENGINE_CONTROL_NUMERIC ||
      control->Numeric.Maximum - control->Numeric.Minimum >= kMostValues)
    return GUI_STATUS_DONE;

  // Cleared first, so the mark does not outlive a change in the engine's answer.
  control->UserWord &= ~ENGINE_USER_LOADLINE;
  if (EngineCheck(ENGINE_CHECK_LOADLINE_OPTION, ControlValueId(&control->Record)) != 0) {
    control->UserWord |= ENGINE_USER_LOADLINE;
    WndSendMessage(chart, GUI_MSG_LOADLINE_SHOW, LoadlineLevelMask(control), control);
  }
  return GUI_STATUS_DONE;
}
