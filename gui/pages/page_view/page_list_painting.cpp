// What the page list paints behind its rows: stripes, and the rules and frame that a theme may ask for.
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/pages/page_view/page_list_window.h"
#include "record/theme_ids.h"

namespace {

int32_t ThicknessOf(const GUI_STYLE_ENTRY& entry) { return static_cast<uint8_t>(entry.Variant); }

// Grows to both sides of y, upwards first.
void DrawSeparatorLine(GUI_PAINT_CONTEXT& context, int32_t width, int32_t y, const GUI_STYLE_ENTRY& rule) {
  const int32_t thickness = ThicknessOf(rule) != 0 ? ThicknessOf(rule) : 1;
  WndFillRect(&context, GUI_RECT::At(0, y - thickness / 2, width, thickness), rule.Colour);
}

}  // namespace

void PageList::PaintPageList(const GUI_MESSAGE& message) const {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const int32_t width = Width() - state_.ScrollBarWidth;

  if (const GUI_WORD stripes = GuiGetThemeMetric(THEME_METRIC_ROW_STRIPES); stripes.Bool()) {
    for (int32_t line = 0; line < state_.RowsPerScreen; ++line) {
      const bool odd = (state_.RowsPerScreen - line) % 2 != 0;
      const GUI_COLOUR colour = odd ? static_cast<GUI_COLOUR>(stripes.HighInt()) : stripes.U32();
      if (AlphaOf(colour) == 0) continue;
      WndFillRect(&context, GUI_RECT::At(0, line * state_.RowHeight, width, state_.RowHeight), colour);
    }
  }

  // The list is never disabled, so that state's words are free for these two.
  const GUI_STYLE_SLOT& lines = window_.Styles[GUI_STATE_DISABLED];
  const uint16_t frame = lines.Background;
  if (lines.Border != 0) {
    const GUI_STYLE_ENTRY& rule = *GuiGetStyleEntry(lines.Border);
    for (int32_t line = 1; line < state_.RowsPerScreen; ++line) {
      DrawSeparatorLine(context, width, line * state_.RowHeight, rule);
    }
    if (frame == 0) {
      DrawSeparatorLine(context, width, 0, rule);
      DrawSeparatorLine(context, width, Height() - ThicknessOf(rule), rule);
    }
  }
  if (frame != 0) GfxDrawSkinBorder(&context, GuiGetStyleEntry(frame), nullptr);
}
