// GUI_CLASS_SPD_GRID: a part of the SPD page's table. It paints through the function in its value word, moves its
// children when the page scrolls the way its data word allows, and passes its children's notices on to the page.
#include "gui/pages/spd/spd_grid.h"

#include <algorithm>

#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/page_painter.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kTextSize = 20;
constexpr int32_t kTitleTextSize = 22;
constexpr int32_t kTitleRuleY = 46;
constexpr int32_t kNameGap = 8;

const SPD_PAGE_STATE* PageStateOf(const GUI_WINDOW& grid) {
  GUI_WINDOW* page = grid.Parent;
  if (page == nullptr || page->Id != GUI_WND_SPD_SETUP_PAGE) return nullptr;
  const SPD_PAGE_STATE& state = StateOf<SPD_PAGE_STATE>(*page);
  return state.Profiles != nullptr ? &state : nullptr;
}

GUI_RECT RowRect(const GUI_WINDOW& grid, const SPD_PAGE_STATE& state, uint64_t row) {
  const int32_t height = GfxScaleY(kSpdRowHeight);
  return GUI_RECT::At(0, GfxScaleY(static_cast<int32_t>(row) * kSpdRowHeight) - state.VerticalOffset, grid.Width(),
                      height);
}

GUI_RECT CellRect(const SPD_PAGE_STATE& state, uint64_t column, uint64_t row) {
  return GUI_RECT::At(GfxScaleX(static_cast<int32_t>(column) * kSpdColumnWidth) - state.HorizontalOffset,
                      GfxScaleY(static_cast<int32_t>(row) * kSpdRowHeight) - state.VerticalOffset,
                      GfxScaleX(kSpdColumnWidth), GfxScaleY(kSpdRowHeight));
}

// Even rows in the low half of the theme's pair, odd rows in the high half.
void SpdGridRowBand(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state) {
  const uint64_t pair = GuiGetThemeMetric(THEME_METRIC_ROW_STRIPES, 0);
  if (pair == 0) return;
  for (uint64_t row = 0; row < state.FieldCount; ++row)
    painter.Fill(RowRect(grid, state, row), GUI_COLOUR{static_cast<uint32_t>(row % 2 == 0 ? pair : pair >> 32)});
}

// The column of a focused check box, selector or "Set" button, and the row of a focused cell.
struct Focus {
  int64_t Column = -1;
  int64_t Row = -1;
};

Focus FocusOf(const SPD_PAGE_STATE& state) {
  const GUI_WINDOW* focus = gWindows.Focus;
  if (focus == nullptr) return {};
  const uint32_t id = focus->Id;
  for (const uint32_t first :
       {uint32_t{GUI_WND_SPD_CHART_CHECK}, uint32_t{GUI_WND_SPD_SELECTOR}, uint32_t{GUI_WND_SPD_SET}}) {
    if (id - first < state.ProfileCount) return {.Column = id - first};
  }
  const uint32_t cell = id - GUI_WND_SPD_CELL;
  if (cell < kSpdCellFieldStride * state.FieldCount && cell % kSpdCellFieldStride < state.ProfileCount)
    return {.Row = cell / kSpdCellFieldStride};
  return {};
}

GUI_RESULT SpdGridProc(GUI_MESSAGE& message) {
  GUI_WINDOW& grid = *message.Target;
  switch (message.Id) {
    case GUI_MSG_PAINT: {
      WndCallBaseClass(GUI_CLASS_SPD_GRID, &message);
      const auto paint = reinterpret_cast<SpdGridPainter>(grid.Value.Raw);
      const SPD_PAGE_STATE* state = PageStateOf(grid);
      if (paint == nullptr || state == nullptr) return message.Answer();
      if (PagePainter painter(message); painter) paint(grid, painter, *state);
      return message.Answer();
    }
    case GUI_MSG_SPD_SCROLL: {
      const int32_t across = (grid.Data.U32() & SPD_GRID_SCROLLS_ACROSS) != 0 ? message.P1.Int() : 0;
      const int32_t down = (grid.Data.U32() & SPD_GRID_SCROLLS_DOWN) != 0 ? message.P2.Int() : 0;
      for (GUI_WINDOW& child : ChildrenOf(&grid))
        WndSetPosition(&child, child.Rect.Left + across, child.Rect.Top + down);
      WndMarkDirty(&grid);
      return message.Answer();
    }
    case GUI_MSG_NOTIFY_CLICKED:
    case GUI_MSG_NOTIFY_SELECTION:
    case GUI_MSG_LIST_SELECTION_NOTICE:
      if (grid.Parent != nullptr) WndForwardMessage(grid.Parent, &message);
      return message.Answer();
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kSpdGridClass = DefineClass<GUI_CLASS_SPD_GRID, GUI_CLASS_DEFAULT>(SpdGridProc);

int32_t SpdFieldNamesWidth(const SPD_PAGE_STATE& state) {
  GUI_TEXT_STYLE style = {};
  if (IsError(GfxSelectFont(0, ReadableTextSize(kTextSize), GUI_COLOUR_WHITE, &style))) return 0;
  int32_t widest = 0;
  for (const SPD_FIELD_RECORD& field : state.FieldList()) widest = std::max(widest, TextSize(field.Name, &style).Width);
  return widest + GfxScaleX(kNameGap);
}

void PaintSpdFieldNames(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state) {
  SpdGridRowBand(grid, painter, state);
  const Look look = LookOf(grid.Styles[GUI_STATE_NORMAL]);
  const Focus focus = FocusOf(state);
  painter.SetReadableFont(kTextSize, THEME_COLOR_SPD_TEXT);
  // Where the page could not widen the grid enough for the widest name, the names come closer to the cells.
  int32_t widest = 0;
  for (const SPD_FIELD_RECORD& field : state.FieldList()) widest = std::max(widest, painter.Measure(field.Name).Width);
  const int32_t right = grid.Width() - std::clamp(grid.Width() - widest, 0, GfxScaleX(kNameGap));
  for (uint64_t row = 0; row < state.FieldCount; ++row) {
    const GUI_RECT rect = RowRect(grid, state, row);
    painter.SetReadableFont(kTextSize,
                            static_cast<int64_t>(row) == focus.Row ? THEME_COLOR_TEXT_FOCUSED : THEME_COLOR_SPD_TEXT);
    painter.WriteIn({rect.Left, rect.Top, right, rect.Bottom}, state.Fields[row].Name, GUI_ALIGN_RIGHT);
    if (look.HasBorder) painter.Rule(rect.Left, rect.Right, rect.Bottom - 1, look.Border.Colour);
  }
}

void PaintSpdColumnTitles(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state) {
  // The modules' own profiles come first; the references follow them up to the grid's end.
  uint64_t firstReference = 0;
  while (firstReference < state.ProfileCount && IsWritable(state.Profiles[firstReference])) ++firstReference;
  const int32_t split = GfxScaleX(static_cast<int32_t>(firstReference) * kSpdColumnWidth) - state.HorizontalOffset;
  const int32_t titleBottom = GfxScaleY(kTitleRuleY);
  painter.SetReadableFont(kTitleTextSize, THEME_COLOR_SPD_TEXT);
  const auto title = [&](int32_t left, int32_t right, TextRef text) {
    if (right <= left) return;
    painter.WriteIn({left, 0, right, titleBottom}, text, GUI_ALIGN_CENTER);
    if (SpdPageLayout().TitleRule)
      painter.Rule(left + GfxScaleX(4), right - GfxScaleX(4), titleBottom, THEME_COLOR_ACCENT);
  };
  title(-state.HorizontalOffset, split, STR_SPD_HUB);
  title(split, std::max(grid.Width(), split), STR_REFERENCE_SPD);
}

void PaintSpdReferenceColumns(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state) {
  SpdGridRowBand(grid, painter, state);
  const Focus focus = FocusOf(state);
  for (uint64_t column = 0; column < state.ProfileCount; ++column) {
    const SPD_PROFILE_RECORD& profile = state.Profiles[column];
    if (IsWritable(profile)) continue;
    for (uint64_t row = 0; row < state.FieldCount; ++row) {
      const bool focused = static_cast<int64_t>(column) == focus.Column || static_cast<int64_t>(row) == focus.Row;
      painter.SetReadableFont(kTextSize, focused ? THEME_COLOR_TEXT_FOCUSED : THEME_COLOR_SPD_TEXT);
      char text[kFixedPointTextSize] = "-";
      if (profile.Values[row] != 0)
        UtilFormatFixedPoint(text, static_cast<int32_t>(profile.Values[row]),
                             static_cast<uint32_t>(state.Fields[row].Decimals));
      char16_t wide[kFixedPointTextSize];
      UtilAsciiToStr(wide, text, kFixedPointTextSize);
      const GUI_RECT cell = CellRect(state, column, row);
      painter.WriteIn(cell, wide, GUI_ALIGN_CENTER);
    }
  }
}
