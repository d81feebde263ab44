#include "gui/engine/console/line_cache.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kStandardColumns[] = {1, 3, 60, 79, 88, 97, 106, 115, 124, 133};

// The text area of the advanced-mode screen, in design pixels.
constexpr int32_t kTextLeft = 0;
constexpr int32_t kTextWidth = 1380;
constexpr int32_t kTextOffset = 18;
constexpr int32_t kLineHeight = 31;
constexpr int32_t kClassicBandOffset = 24;
constexpr int32_t kModernBandTop = 154;
constexpr int32_t kOverlap = 2;

bool SameLine(const CONSOLE_LINE_RECORD& a, const CONSOLE_LINE_RECORD& b) {
  if (a.Source != b.Source || a.CellCount != b.CellCount) return false;
  constexpr size_t kCompared = CONSOLE_LINE_RECORD::kCellLength - 1;
  for (int32_t cell = 0; cell < a.CellCount; ++cell) {
    if (a.CellWords[cell] != b.CellWords[cell] || a.CellColumns[cell] != b.CellColumns[cell] ||
        BoundedView(a.CellTexts[cell], kCompared) != BoundedView(b.CellTexts[cell], kCompared)) {
      return false;
    }
  }
  return true;
}

int32_t BandTop() {
  if (gTheme.Modern)
    return GfxScaleY(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_CONSOLE_TOP, kModernBandTop)));
  return GfxScaleY(static_cast<int32_t>(gEngine.Screen.RowsAboveText) * kLineHeight + kClassicBandOffset) + kTextOffset;
}

void InvalidateLines(int32_t first, int32_t count) {
  const GUI_RECT band = {
      .Left = kTextLeft,
      .Top = BandTop(),
      .Right = GfxScaleX(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_PAGE_LIST_WIDTH, kTextWidth))),
      .Bottom = kTextOffset + GfxScaleY(first * kLineHeight - kOverlap) + GfxScaleY(count * kLineHeight + kOverlap),
  };
  WndInvalidate(gWindows.AdvancedScreen, &band);
}

}  // namespace

void LineCache::Clear() {
  for (CONSOLE_LINE_RECORD& line : current_) {
    line = {.CellCount = std::size(kStandardColumns), .CellColumns = kStandardColumns};
  }
}

void LineCache::RefreshChangedLines() {
  int32_t run = 0;
  for (int32_t line = 0; line <= kLines; ++line) {
    if (line < kLines && !SameLine(current_[line], previous_[line])) {
      previous_[line] = current_[line];
      ++run;
    } else if (run != 0) {
      InvalidateLines(line - run, run);
      run = 0;
    }
  }
}
