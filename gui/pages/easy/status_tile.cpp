// GUI_CLASS_STATUS_TILE: an emblem, one large reading beside it and three small ones below.
#include <utility>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "gui/pages/shared/reading_text.h"
#include "lib/strings.h"

namespace {

// A tick refreshes a single key, so with four keys a given reading comes round every fourth tick,
// after 4 * 991 = 3964 of the timer's units while the tile stays visible.
constexpr uint32_t kRefreshInterval = 991;
constexpr int32_t kRowCount = 3;

// StatusTileProc builds a new StatusTile for each message, so whatever has to last from one
// message to the next must live here.
struct StatusTileState {
  static constexpr uint16_t kClass = GUI_CLASS_STATUS_TILE;
  QUESTION_KEY Keys[1 + kRowCount];  // the main question, then the rows
  uint32_t Timer;
  // Counts on without a reset. Only its remainder by 4 is used, and as 4 divides 2^32 the cycle
  // goes on evenly even when the counter wraps.
  uint32_t NextRefresh;
};

class StatusTile : public WindowWith<StatusTileState> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    // The engine's numbers for these questions must follow one another: offset 0 gives the main
    // question, offsets 1 to 3 the rows from top to bottom.
    for (size_t i = 0; i < std::size(state_.Keys); ++i)
      state_.Keys[i] = FormFindQuestionKey(EngineQuery(ENGINE_NUMBER{ENGINE_QUERY_TILE_QUESTION + i}));
    state_.Timer = WndSetTimer(&window_, kRefreshInterval);
  }

  void Destroy() { WndKillTimer(std::exchange(state_.Timer, 0)); }

  void Timer(uint32_t timer) {
    // A tick while the tile is hidden returns before the counter moves, so no callback runs and
    // the cycle later resumes at the same key.
    if (timer != state_.Timer || !WndIsVisible(&window_)) return;
    const size_t index = state_.NextRefresh++ % std::size(state_.Keys);
    FormRunQuestionCallback(state_.Keys[index]);
    const GUI_RECT area = index == 0 ? MainArea() : RowsArea();
    WndInvalidate(&window_, &area);
  }

  void PaintStatusTile(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    const GUI_RECT rows = RowsArea();
    painter.Image(THEME_IMAGE_STATUS_TILE, 0, 0);
    WndDrawLine(&painter, rows.Left, rows.Top, rows.Left, rows.Bottom, GuiGetThemeColor(THEME_COLOR_SEPARATOR));
    painter.CentredText(GUI_RECT::At(0, rows.Top, Emblem().Width, painter.LineHeight()), u"Tarvello",
                        THEME_COLOR_SECTION_TITLE);

    // The height that the lines leave over is split into four equal gaps, above, between and below
    // the rows. With 100 of height and lines of 20 the gap is (100 - 60) / 4 = 10, and the rows
    // start at 10, 40 and 70.
    const int32_t gap = (rows.Height() - kRowCount * painter.LineHeight()) / (kRowCount + 1);
    for (int32_t row = 0; row < kRowCount; ++row)
      PaintRow(painter, state_.Keys[1 + row], rows.Top + gap + row * (gap + painter.LineHeight()));
    PaintMainValue(painter);
  }

 private:
  static GUI_SIZE Emblem() { return ScaledImageSize(THEME_IMAGE_STATUS_TILE); }
  // Timer invalidates the same rectangles that painting lays its text out in, so a change here
  // moves both together.
  GUI_RECT MainArea() const { return {Emblem().Width + GfxScaleX(16), 0, Width(), Emblem().Height}; }
  GUI_RECT RowsArea() const { return {MainArea().Left, Emblem().Height, Width(), Height()}; }

  void PaintRow(Painter& painter, QUESTION_KEY key, int32_t y) const {
    const int32_t x = RowsArea().Left + GfxScaleX(32);
    if (key == 0) return painter.Text(x, y, STR_NOT_SUPPORTED, THEME_COLOR_LABEL);
    // One buffer serves both texts, so the prompt has to be drawn before the value overwrites it.
    char16_t text[64];
    CopyQuestionPrompt(key, text);
    painter.Text(x, y, text, THEME_COLOR_LABEL);
    CopyQuestionValue(key, text);
    painter.Text(Width() - GfxScaleX(16) - painter.Measure(text).Width, y, text, THEME_COLOR_VALUE);
  }

  void PaintMainValue(Painter& painter) const {
    const GUI_RECT area = MainArea();
    char16_t text[64];
    CopyQuestionValue(state_.Keys[0], text);
    // Text that does not start with a digit has no number to enlarge and is centred whole; a
    // leading '-' is replaced by the not-ready string.
    if (!IsDigit(text[0]))
      return painter.CentredText(area, text[0] == u'-' ? TextRef(STR_NOT_READY) : TextRef(text), THEME_COLOR_VALUE);
    const ReadingText reading = SplitReading(text);
    painter.SetFont(48);
    const GUI_SIZE number = painter.Measure(reading.Number);
    painter.CentredText(area, reading.Number, THEME_COLOR_VALUE);
    painter.SetFont(kDefaultTextSize);
    // The unit starts where the centred number ends, and their lower edges meet: with the centre
    // at 60, a number 48 high and a line of 16, it is drawn at 60 + 24 - 16 = 68 and ends at 84.
    // The number must be measured in the large font, the line height after the switch back.
    painter.Text(area.Centre().X + number.Width / 2, area.Centre().Y + number.Height / 2 - painter.LineHeight(),
                 reading.Unit, THEME_COLOR_SECTION_TITLE);
  }
};

GUI_RESULT StatusTileProc(GUI_MESSAGE& message) {
  StatusTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_DESTROY: tile.Destroy(); break;
    case GUI_MSG_TIMER: tile.Timer(message.P1.U32()); break;
    case GUI_MSG_PAINT: tile.PaintStatusTile(message); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kStatusTileClass = DefineClass<StatusTileState, GUI_CLASS_DEFAULT>(StatusTileProc);
