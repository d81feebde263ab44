#include "gui/engine/image/header_art.h"

#include "gui/engine/desktop/desktop.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_BOX kLogo = {.X = 42, .Y = 32, .Width = 266, .Height = 38};
constexpr int32_t kTitleCapacity = 32;

}  // namespace

void GfxDrawHeaderImage(GUI_PAINT_CONTEXT* context) {
  WndStretchBitmap(context, GfxGetImage(THEME_IMAGE_LOGO), GfxScaleX(kLogo.X), GfxScaleY(kLogo.Y),
                   GfxScaleX(kLogo.Width), GfxScaleY(kLogo.Height), GUI_BLIT_BLEND);
}

void DrawAdvancedModeTitle(GUI_PAINT_CONTEXT* context) {
  const GUI_WINDOW* screen = gWindows.AdvancedScreen;
  if (screen != nullptr && WndIsVisible(screen)) DrawSpacedTitle(context, u"ADVANCED  MODE");
}

void GfxDrawModeTitleById(GUI_PAINT_CONTEXT* context, TextRef title) {
  if (!title) return;
  char16_t text[kTitleCapacity];
  GuiCopyString(title, text, kTitleCapacity);
  DrawSpacedTitle(context, text);
}
