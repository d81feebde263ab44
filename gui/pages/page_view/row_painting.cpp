// How a question row shows the cells that the renderers have filled.
#include <algorithm>

#include "gui/controls/looks.h"
#include "gui/controls/questions/row_cells.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/geometry.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/key_hint_bar.h"
#include "gui/pages/page_view/question_row.h"

namespace {

constexpr int32_t kTextY = 2;
constexpr int32_t kCellHeight = 30;
constexpr int32_t kValueBoxGap = 4;
constexpr int32_t kIndentColumns = 2;
constexpr int32_t kFavoriteMarkRight = 720;
constexpr int32_t kFavoriteMarkGap = 8;

// One of the window's style words.
struct Swatch {
  GUI_STATE State;
  uint16_t GUI_STYLE_SLOT::* Word;
};

constexpr Swatch kNormalText = {GUI_STATE_NORMAL, &GUI_STYLE_SLOT::Text};
constexpr Swatch kGrayedText = {GUI_STATE_DISABLED, &GUI_STYLE_SLOT::Text};
constexpr Swatch kMinimumText = {GUI_STATE_DISABLED, &GUI_STYLE_SLOT::Border};
constexpr Swatch kMarkedText = {GUI_STATE_HOVER, &GUI_STYLE_SLOT::Text};  // left to the theme
constexpr Swatch kFavoriteMark = {GUI_STATE_HOVER, &GUI_STYLE_SLOT::Icon};
constexpr Swatch kMaximumText = {GUI_STATE_HOVER, &GUI_STYLE_SLOT::Border};
constexpr Swatch kValueBoxText = {GUI_STATE_SELECTED, &GUI_STYLE_SLOT::Text};
constexpr Swatch kValueBox = {GUI_STATE_SELECTED, &GUI_STYLE_SLOT::Background};
constexpr Swatch kSubmenuMark = {GUI_STATE_SELECTED, &GUI_STYLE_SLOT::Icon};
constexpr Swatch kEditedText = {GUI_STATE_SELECTED, &GUI_STYLE_SLOT::Border};
constexpr Swatch kAccentText = {GUI_STATE_PRESSED, &GUI_STYLE_SLOT::Text};
constexpr Swatch kHiddenItemMark = {GUI_STATE_PRESSED, &GUI_STYLE_SLOT::Icon};
constexpr Swatch kHintedText = {GUI_STATE_PRESSED, &GUI_STYLE_SLOT::Border};
constexpr Swatch kFocusedText = {GUI_STATE_FOCUSED, &GUI_STYLE_SLOT::Text};
constexpr Swatch kFocusBackground = {GUI_STATE_FOCUSED, &GUI_STYLE_SLOT::Background};

struct ColourSwatch {
  Swatch Where;
  Ink Colour;
};

constexpr ColourSwatch kColours[] = {
    {kNormalText, THEME_COLOR_ROW_TEXT},
    {kGrayedText, GUI_COLOUR{0xFF808080}},
    {kMinimumText, GUI_COLOUR{0xFFFFFF00}},
    {kMaximumText, GUI_COLOUR{0xFFFF0000}},
    {kValueBoxText, THEME_COLOR_VALUE_BOX_TEXT},
    {kValueBox, GUI_COLOUR{0xFF404040}},
    {kEditedText, GUI_COLOUR{0xFF00FFFF}},
    {kAccentText, THEME_COLOR_ROW_TEXT_ACCENT},
    {kHintedText, THEME_COLOR_LABEL},
    {kFocusedText, THEME_COLOR_ROW_TEXT_FOCUSED},
};

int32_t ColumnX(uint32_t column) { return GfxScaleX(kRowColumnUnit * static_cast<int32_t>(column)); }

class RowPainter : public WindowWith<QUESTION_ROW_STATE> {
 public:
  explicit RowPainter(GUI_PAINT_CONTEXT& context)
      : WindowWith(*context.Window), context_(context), squeeze_(SqueezeToFit()) {}

  void Paint() const {
    if (const uint16_t background = CurrentStyle().Background) {
      GfxDrawSkinStretched(&context_, GuiGetStyleEntry(background), nullptr);
    }
    for (int32_t cell = 0; cell < state_.CellCount; ++cell) PaintRowCell(cell);
    if ((state_.UserWord & ENGINE_USER_FAVORITE) != 0) {
      const int32_t width = ScaledImageSize(Entry(kFavoriteMark).Image).Width;
      DrawMark(kFavoriteMark, GfxScaleX(kFavoriteMarkRight) - width - kFavoriteMarkGap, Height());
    }
  }

 private:
  const GUI_STYLE_ENTRY& Entry(Swatch swatch) const {
    return *GuiGetStyleEntry(window_.Styles[swatch.State].*swatch.Word);
  }

  void DrawMark(Swatch swatch, int32_t x, int32_t bandHeight) const {
    GUI_BITMAP* image = Entry(swatch).Image;
    if (image == nullptr) return;
    const GUI_SIZE size = ScaledImageSize(image);
    WndStretchBitmap(&context_, image, x, UtilCenterOffset(bandHeight, size.Height), size.Width, size.Height,
                     GUI_BLIT_BLEND);
  }

  // The columns after the value are laid out for the page's own list. A narrower list, such as the option search's,
  // would cut the last of them off, so there they share what the row has left after the value, in their order. A lone
  // column moves left instead, as far as the texts before it leave room.
  struct Squeeze {
    int32_t From = 0;    // pixels, where the first of those columns starts; 0 where the row keeps its layout
    int32_t Room = 0;    // what the row gives them, but for the last text's own width
    int32_t Needed = 0;  // from the first of them to the start of the last text, as laid out; 0 for a lone column
    int32_t Shift = 0;   // how far a lone column moves left
  };

  Squeeze SqueezeToFit() const {
    int32_t last = state_.CellCount - 1;
    while (last >= 0 && state_.Texts[last][0] == 0) --last;
    if (last < static_cast<int32_t>(kRowFirstHintStop)) return {};
    const int32_t from = ColumnX(state_.Layout[kRowFirstHintStop]);
    const int32_t lastX = ColumnX(state_.Layout[last]);
    const int32_t lastWidth = TextSize(state_.Texts[last], &context_.TextStyle).Width;
    const int32_t overrun = lastX + lastWidth - Width();
    if (overrun <= 0 || lastX < from) return {};
    if (lastX == from) return {.From = from, .Shift = std::clamp(from - TextsBeforeEnd(), 0, overrun)};
    return {.From = from, .Room = std::max(Width() - from - lastWidth, 0), .Needed = lastX - from};
  }

  // Where the texts before the columns end, with the gap that a value box leaves; those cells never move.
  int32_t TextsBeforeEnd() const {
    int32_t end = 0;
    for (int32_t cell = 0; cell < std::min(state_.CellCount, static_cast<int32_t>(kRowFirstHintStop)); ++cell) {
      if (state_.Texts[cell][0] == 0) continue;
      const int32_t x = CellX(cell, RowCellType(state_.Flags[cell]));
      end = std::max(end, x + TextSize(state_.Texts[cell], &context_.TextStyle).Width + GfxScaleX(kValueBoxGap));
    }
    return end;
  }

  // Where stop `stop` of the layout lies in the row.
  int32_t StopX(size_t stop) const {
    const int32_t x = ColumnX(state_.Layout[stop]);
    // Tested in this order, since the squeeze itself places the cells before the columns, which never move.
    if (stop < kRowFirstHintStop || squeeze_.From == 0) return x;
    if (squeeze_.Needed == 0) return x - squeeze_.Shift;
    return squeeze_.From + std::max(x - squeeze_.From, 0) * squeeze_.Room / squeeze_.Needed;
  }

  int32_t CellX(int32_t cell, ENGINE_CONTROL_TYPE type) const {
    const int32_t lastIndented = type == ENGINE_CONTROL_DATE || type == ENGINE_CONTROL_TIME ? 0 : 1;
    const bool indented = cell <= lastIndented && GuiGetThemeMetric(THEME_METRIC_INDENT_ROWS) != 0;
    return indented ? ColumnX(state_.Layout[cell] + kIndentColumns) : StopX(static_cast<size_t>(cell));
  }

  int32_t CellWidth(int32_t cell) const {
    const auto stop = static_cast<size_t>(cell);
    if (squeeze_.From == 0) return ColumnX(state_.Layout[stop + 1] - state_.Layout[stop]);
    return StopX(stop + 1) - StopX(stop);
  }

  static Swatch TextSwatch(int32_t cell, uint32_t flags) {
    if ((flags & ROW_CELL_LIMIT_MASK) == ROW_CELL_SECOND_LIMIT) return kMaximumText;
    if ((flags & ROW_CELL_LIMIT_MASK) == ROW_CELL_FIRST_LIMIT) return kMinimumText;
    if ((flags & ROW_CELL_GRAYED) != 0) return kGrayedText;
    if ((flags & ROW_CELL_SELECTED_FIELD) != 0) return (flags & ROW_CELL_EDITING) != 0 ? kEditedText : kValueBoxText;
    if ((flags & ROW_CELL_FOCUS) != 0) return kFocusedText;
    if ((flags & ROW_CELL_MARKED) != 0) return kMarkedText;
    if (RowCellType(flags) == ENGINE_CONTROL_MEMO) return kAccentText;
    return cell == kRowFirstHintStop && HasKeyHintBar() ? kHintedText : kNormalText;
  }

  void PaintRowCell(int32_t cell) const {
    const uint32_t flags = state_.Flags[cell] | (Has(GUI_FLAG_FOCUS) ? ROW_CELL_FOCUS : 0);
    const int32_t x = CellX(cell, RowCellType(flags));
    if (cell == 0 && (flags & ROW_CELL_STATEMENT_MASK) == GUI_STATEMENT_HIDDEN_ITEM) {
      DrawMark(kHiddenItemMark, x, GfxScaleY(kCellHeight));
    } else if (cell == 0 && RowCellType(flags) == ENGINE_CONTROL_SUBMENU) {
      DrawMark(kSubmenuMark, x, GfxScaleY(kCellHeight));
    } else {
      PaintText(cell, flags, x);
    }
  }

  void PaintText(int32_t cell, uint32_t flags, int32_t x) const {
    const int32_t width = CellWidth(cell);
    if ((flags & (ROW_CELL_SELECTED_FIELD | ROW_CELL_GRAYED)) == ROW_CELL_SELECTED_FIELD) {
      const GUI_RECT box = GUI_RECT::At(x, 0, width - GfxScaleX(kValueBoxGap), GfxScaleY(kCellHeight));
      GfxDrawSkin(&context_, &Entry(kValueBox), &box);
    }
    const char16_t* text = state_.Texts[cell];
    if (*text == 0) return;
    GfxSetTextColour(&context_, Entry(TextSwatch(cell, flags)).Colour);
    // A text may run on across an empty neighbour.
    const bool hemmedIn = cell + 1 < state_.CellCount && state_.Texts[cell + 1][0] != 0;
    const GUI_RECT room = {x, 0, hemmedIn ? StopX(static_cast<size_t>(cell) + 1) : Width(), Height()};
    WndDrawTextClipped(&context_, x, GfxScaleY(kTextY), text, &room);
  }

  GUI_PAINT_CONTEXT& context_;
  const Squeeze squeeze_;
};

}  // namespace

void SetQuestionRowPalette(GUI_WINDOW& row) {
  const auto setImage = [&row](Swatch swatch, uint64_t image) {
    row.Styles[swatch.State].*swatch.Word = GfxInternStyle(GfxGetImage(static_cast<uint32_t>(image)), 0);
  };
  for (const auto& [swatch, ink] : kColours)
    row.Styles[swatch.State].*swatch.Word = GfxInternStyle(nullptr, ink.Colour());
  setImage(kFavoriteMark, THEME_IMAGE_FAVORITE_MARK);
  setImage(kSubmenuMark, gTheme.Modern ? THEME_IMAGE_SUBMENU_MARK : THEME_IMAGE_CLASSIC_SUBMENU_MARK);
  setImage(kHiddenItemMark, THEME_IMAGE_HIDDEN_ITEM_MARK);
  setImage(kFocusBackground, GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT));
}

void PaintQuestionRow(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (WndBeginPaint(&message, &context)) RowPainter(context).Paint();
}
