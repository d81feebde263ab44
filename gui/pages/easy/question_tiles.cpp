// GUI_CLASS_QUESTION_TILES_PANEL: the readings of one form in large figures, two to a column. Each is a
// GUI_CLASS_QUESTION_TILE, a button that opens the questions which bear on its reading.
#include <algorithm>
#include <utility>

#include "gui/engine/forms/form_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/quick_access/quick_access.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "gui/pages/shared/reading_text.h"

namespace {

constexpr uint32_t GUI_MSG_TILES_RELAYOUT = 2328;
constexpr uint32_t GUI_WND_QUESTION_TILE = 0x38000000;  // plus the question's index
constexpr uint32_t GUI_WND_STATUS_TILE = 0x38000064;
constexpr uint32_t kRefreshInterval = 653;
constexpr size_t kMaxTiles = 32;

// In design pixels.
constexpr int32_t kMargin = 8;
constexpr int32_t kTileWidth = 100;
constexpr int32_t kTileHeight = 116;
constexpr int32_t kRowPitch = 118;
constexpr int32_t kColumnGap = 40;
constexpr int32_t kInset = 2;

enum TileAlignment : uint64_t { kCentred = 0, kRightAligned = 2 };

// The window's data word is the width that the tile needed when it was last painted.
struct QuestionTileState {
  static constexpr uint16_t kClass = GUI_CLASS_QUESTION_TILE;
  QUESTION_KEY Key;
};

class QuestionTile : public WindowWith<QuestionTileState> {
 public:
  using WindowWith::WindowWith;

  void PaintQuestionTile(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    char16_t text[128];
    CopyQuestionPrompt(state_.Key, text);
    painter.SetFont(22);
    const GUI_SIZE prompt = painter.Measure(text);
    painter.Text(kInset, kInset, text, THEME_COLOR_TILE_PROMPT);
    const int32_t rule = prompt.Height + kInset;
    const bool active = Has(GUI_FLAG_FOCUS) || Has(GUI_FLAG_HOVER);
    WndDrawLine(&painter, kInset, rule, Width() - 2 * kInset, rule,
                GuiGetThemeColor(active ? ValueInk() : THEME_COLOR_SEPARATOR));

    CopyQuestionValue(state_.Key, text);
    window_.Data = std::max(prompt.Width, PaintValue(painter, SplitReading(text))) + kInset;
  }

  void Idle() const {
    if (Width() < window_.Data.Int()) WndPostId(window_.Parent, GUI_MSG_TILES_RELAYOUT);
  }

 private:
  THEME_COLOR ValueInk() const {
    if (Has(GUI_FLAG_FOCUS)) return THEME_COLOR_TEXT_FOCUSED;
    return Has(GUI_FLAG_HOVER) ? THEME_COLOR_TEXT_ACTIVE : THEME_COLOR_TILE_VALUE;
  }

  // Returns the width of number and unit.
  int32_t PaintValue(Painter& painter, const ReadingText& reading) const {
    painter.SetFont(48);
    const int32_t top = GfxScaleY(34);
    const int32_t bottom = top + painter.LineHeight();
    const int32_t unitX = kInset + painter.Measure(reading.Number).Width + GfxScaleX(6);
    painter.Text(kInset, top, reading.Number, ValueInk());

    painter.SetFont(28);
    const char16_t* unit = reading.Unit[0] == u' ' ? reading.Unit + 1 : reading.Unit;
    const int32_t right = unitX + painter.Measure(unit).Width;
    painter.Text(unitX, bottom - GfxScaleY(kInset) - painter.LineHeight(), unit, THEME_COLOR_TILE_UNIT);

    painter.SetFont(22);
    const int32_t noteX = std::max(unitX - GfxScaleX(4) - painter.Measure(reading.Note).Width, kInset);
    painter.Text(noteX, bottom, reading.Note, THEME_COLOR_TILE_VALUE);
    return right;
  }
};

GUI_RESULT QuestionTileProc(GUI_MESSAGE& message) {
  const QuestionTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_PAINT: tile.PaintQuestionTile(message); return message.Answer();
    case GUI_MSG_COMMIT_DIRTY: tile.Idle(); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

struct TilesPanelState {
  static constexpr uint16_t kClass = GUI_CLASS_QUESTION_TILES_PANEL;
  uint32_t Timer;
  uint32_t NextRefresh;
};

class TilesPanel : public EasyTileWith<TilesPanelState> {
 public:
  using EasyTileWith::EasyTileWith;

  void BuildQuestionTiles() {
    for (uint32_t i = 0; i < tile_.ControlCount && i < kMaxTiles; ++i) {
      if (!QuestionIsFreeOf(tile_.Question(i), kQuestionUnusable)) continue;
      if (GUI_WINDOW* tile = WndCreate(GUI_WND_QUESTION_TILE + i, &window_, 0, 0, 0, 0, nullptr, GUI_FLAG_CONTROL,
                                       GUI_CLASS_QUESTION_TILE, CreateData(QuestionTileState{tile_.Question(i)})))
        tile->Data = GfxScaleX(kTileWidth);
    }
    LayoutQuestionTiles();
    Post(GUI_MSG_UPDATE_TAB_ORDER);
    state_.Timer = WndSetTimer(&window_, kRefreshInterval);
  }

  void Destroy() { WndKillTimer(std::exchange(state_.Timer, 0)); }

  void Timer(uint32_t timer) {
    if (timer != state_.Timer || tile_.ControlCount == 0 || !WndIsVisible(&window_)) return;
    const uint32_t index = state_.NextRefresh++ % tile_.ControlCount;
    GUI_WINDOW* tile = Find(GUI_WND_QUESTION_TILE + index);
    if (!IsError(FormRunQuestionCallback(tile_.Question(index))) && tile != nullptr) WndMarkDirty(tile);
  }

  void Clicked(uint32_t id) const {
    QUESTION_INFO info;
    if (!IsError(FormGetQuestionInfo(tile_.Question(id - GUI_WND_QUESTION_TILE), &info)))
      OpenQuickAccessPopup(MakeFormKey(tile_.FormId, info.PromptId));
  }

  void Resized() const {
    for (GUI_WINDOW& tile : ChildrenOf(&window_)) tile.Data = GfxScaleX(kTileWidth);
    Post(GUI_MSG_UPDATE_TAB_ORDER);
    Post(GUI_MSG_TILES_RELAYOUT);
  }

  void LayoutQuestionTiles() const {
    GUI_WINDOW* tiles[kMaxTiles];
    int32_t columnWidths[kMaxTiles / 2] = {};
    size_t count = 0;
    for (uint32_t i = 0; i < kMaxTiles; ++i) {
      GUI_WINDOW* tile = Find(GUI_WND_QUESTION_TILE + i);
      if (tile == nullptr) continue;
      columnWidths[count / 2] = std::max(columnWidths[count / 2], tile->Data.Int());
      tiles[count++] = tile;
    }
    const int32_t gap = GfxScaleX(kColumnGap);
    int32_t total = -gap;
    for (const int32_t width : std::span(columnWidths, (count + 1) / 2)) total += width + gap;

    int32_t x = BlockLeft(total);
    for (size_t i = 0; i < count; ++i) {
      const bool lower = i % 2 != 0;
      WndSetBounds(tiles[i], x, GfxScaleY(kMargin + (lower ? kRowPitch : 0)), columnWidths[i / 2],
                   GfxScaleY(kTileHeight));
      if (lower) x += columnWidths[i / 2] + gap;
    }
    MarkDirty();
  }

  // Some themes give the part above the peripherals to the status tile.
  void PlaceStatusTile() const {
    GUI_WINDOW* screen = window_.Parent;
    const GUI_WINDOW* left = FindEasyTile(screen, EASY_TILE_FAN);
    const GUI_WINDOW* right = FindEasyTile(screen, EASY_TILE_PERIPHERALS);
    if (GuiGetThemeMetric(THEME_METRIC_STATUS_TILE) == 0 || left == nullptr || right == nullptr) return;
    WndSetSize(&window_, left->Width(), Height());
    WndDestroy(WndFindChild(screen, GUI_WND_STATUS_TILE));
    WndCreate(GUI_WND_STATUS_TILE, screen, right->Rect.Left, window_.Rect.Top, right->Width(), Height(), nullptr,
              GUI_FLAG_VISIBLE, GUI_CLASS_STATUS_TILE);
    LayoutQuestionTiles();
  }

 private:
  int32_t BlockLeft(int32_t blockWidth) const {
    const int32_t margin = GfxScaleX(kMargin);
    switch (GuiGetThemeMetric(THEME_METRIC_QUESTION_TILES_ALIGNMENT)) {
      case kCentred: return std::max((Width() - blockWidth) / 2, margin);
      case kRightAligned: return std::max(Width() - margin - blockWidth, margin);
      default: return margin;
    }
  }
};

GUI_RESULT QuestionTilesPanelProc(GUI_MESSAGE& message) {
  TilesPanel panel(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: panel.BuildQuestionTiles(); break;
    case GUI_MSG_DESTROY: panel.Destroy(); break;
    case GUI_MSG_TIMER: panel.Timer(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_CLICKED: panel.Clicked(message.P1.U32()); break;
    case GUI_MSG_SCREEN_RESIZED: panel.Resized(); break;
    case GUI_MSG_UPDATE_TAB_ORDER: panel.PlaceStatusTile(); break;
    case GUI_MSG_TILES_RELAYOUT: panel.LayoutQuestionTiles(); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kQuestionTileClass =
    DefineClass<QuestionTileState, GUI_CLASS_PUSH_BUTTON>(QuestionTileProc);
extern constexpr WindowClass kQuestionTilesPanelClass =
    DefineClass<TilesPanelState, GUI_CLASS_EASY_TILE>(QuestionTilesPanelProc);
