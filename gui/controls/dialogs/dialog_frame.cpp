#include "gui/controls/dialogs/dialog_frame.h"

#include <algorithm>

#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/paint.h"
#include "record/theme_ids.h"

namespace {

// In design pixels. The art is wider than the margins, so content may lie over its inner part.
constexpr GUI_RECT kMargins = {.Left = 80, .Top = 140, .Right = 140, .Bottom = 80};
constexpr GUI_SIZE kCorner = {170, 140};
constexpr int32_t kTitleTabWidth = 172;
constexpr int32_t kTitleY = 80;
constexpr int32_t kCloseButtonFromRight = 184;
constexpr int32_t kCloseButtonY = 70;
constexpr int32_t kCloseButtonSize = 40;
constexpr int32_t kTitleGap = 16;

void Stretch(GUI_PAINT_CONTEXT& context, THEME_IMAGE image, const GUI_RECT& rect) {
  if (!rect.HasArea()) return;
  WndStretchBitmap(&context, GfxGetImage(image), rect.Left, rect.Top, rect.Width(), rect.Height(), GUI_BLIT_BLEND);
}

void RepeatAcross(GUI_PAINT_CONTEXT& context, THEME_IMAGE image, const GUI_RECT& rect) {
  for (int32_t x = rect.Left; x < rect.Right; ++x) Stretch(context, image, {x, rect.Top, x + 1, rect.Bottom});
}

void RepeatDown(GUI_PAINT_CONTEXT& context, THEME_IMAGE image, const GUI_RECT& rect) {
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) Stretch(context, image, {rect.Left, y, rect.Right, y + 1});
}

void SelectTitleFont(GUI_TEXT_STYLE* style) {
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GuiGetThemeColor(THEME_COLOR_DIALOG_TITLE), style);
}

void DrawTitle(GUI_PAINT_CONTEXT& context, const GUI_RECT& inner) {
  const TextRef title = context.Window->Text;
  if (!title) return;
  SelectTitleFont(&context.TextStyle);
  const int32_t width = TextSize(title, &context.TextStyle).Width;
  const int32_t centred = inner.Left + (inner.Width() - GfxScaleX(kCloseButtonSize) - width) / 2;
  const int32_t beforeButton = DialogFrameCloseButton(context.Window->ClientRect()).Left - GfxScaleX(kTitleGap) - width;
  WndDrawTextById(&context, std::min(centred, beforeButton), GfxScaleY(kTitleY), title);
}

}  // namespace

GUI_RECT DialogFrameInterior(const GUI_RECT& client) {
  return {client.Left + GfxScaleX(kMargins.Left), client.Top + GfxScaleY(kMargins.Top),
          client.Right - GfxScaleX(kMargins.Right), client.Bottom - GfxScaleY(kMargins.Bottom)};
}

GUI_RECT DialogFrameCloseButton(const GUI_RECT& client) {
  return GUI_RECT::At(client.Right - GfxScaleX(kCloseButtonFromRight), client.Top + GfxScaleY(kCloseButtonY),
                      GfxScaleX(kCloseButtonSize), GfxScaleY(kCloseButtonSize));
}

int32_t DialogFrameTitleWidth(const GUI_WINDOW& dialog) {
  if (!dialog.Text) return 0;
  GUI_TEXT_STYLE style = {};
  SelectTitleFont(&style);
  return TextSize(dialog.Text, &style).Width + GfxScaleX(kCloseButtonFromRight - kMargins.Right + kTitleGap);
}

void DialogDrawFrame(const GUI_MESSAGE& paint) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&paint, &context)) return;
  const GUI_RECT outer = paint.Target->ClientRect();
  const GUI_RECT inner = outer.Inflated(-GfxScaleX(kCorner.Width), -GfxScaleY(kCorner.Height));
  const int32_t tabEnd = inner.Left + GfxScaleX(kTitleTabWidth);

  if (inner.HasArea()) WndFillRect(&context, inner, GuiGetThemeColor(THEME_COLOR_DIALOG_BACKGROUND));
  RepeatAcross(context, THEME_IMAGE_FRAME_TOP, {tabEnd, outer.Top, inner.Right, inner.Top});
  RepeatAcross(context, THEME_IMAGE_FRAME_BOTTOM, {inner.Left, inner.Bottom, inner.Right, outer.Bottom});
  RepeatDown(context, THEME_IMAGE_FRAME_LEFT, {outer.Left, inner.Top, inner.Left, inner.Bottom});
  RepeatDown(context, THEME_IMAGE_FRAME_RIGHT, {inner.Right, inner.Top, outer.Right, inner.Bottom});
  Stretch(context, THEME_IMAGE_FRAME_TOP_LEFT, {outer.Left, outer.Top, inner.Left, inner.Top});
  Stretch(context, THEME_IMAGE_FRAME_TITLE_TAB, {inner.Left, outer.Top, tabEnd, inner.Top});
  Stretch(context, THEME_IMAGE_FRAME_TOP_RIGHT, {inner.Right, outer.Top, outer.Right, inner.Top});
  Stretch(context, THEME_IMAGE_FRAME_BOTTOM_LEFT, {outer.Left, inner.Bottom, inner.Left, outer.Bottom});
  Stretch(context, THEME_IMAGE_FRAME_BOTTOM_RIGHT, {inner.Right, inner.Bottom, outer.Right, outer.Bottom});
  DrawTitle(context, inner);
}
