/*
 * Stores two row looks in a window's styles and paints rows from them, so SetStripePalette has to
 * run before the first PaintStripe.
 */
#include "gui/pages/help/striped_rows.h"

#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "record/theme_ids.h"

void SetStripePalette(GUI_WINDOW& window, Ink plain) {
  constexpr uint64_t kNoStripes = 1;
  const uint64_t stripes = GuiGetThemeMetric(THEME_METRIC_ROW_STRIPES, kNoStripes);
  // One metric holds both colours: the upper 32 bits for odd rows, the lower 32 for even ones.
  const Ink odd = stripes == kNoStripes ? plain : static_cast<GUI_COLOUR>(stripes >> 32);
  const Ink even = stripes == kNoStripes ? plain : static_cast<GUI_COLOUR>(stripes);
  ApplyLook(&window, {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_HELP_KEY, .Fill = odd});
  ApplyLook(&window, {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_HELP_DESCRIPTION, .Fill = even});
}

void PaintStripe(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, int32_t row) {
  const Look odd = LookOf(context->Window->Styles[GUI_STATE_NORMAL]);
  const Look even = LookOf(context->Window->Styles[GUI_STATE_PRESSED]);
  GfxDrawSkinStretched(context, row % 2 != 0 ? &odd.Background : &even.Background, &rect);
  // Row 0 gets no rule, so rules stand between rows only.
  if (row != 0 && even.HasBorder) GfxDrawSkinEdge(context, &even.Border, &rect, GUI_EDGE_TOP);
}
