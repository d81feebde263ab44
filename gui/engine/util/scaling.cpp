/*
 * Converts between design pixels and real ones, using a screen size that is read on first use and
 * kept until GfxForgetScreenSize clears it.
 */
#include "gui/engine/util/scaling.h"

#include "gui/engine/lifecycle/display.h"

namespace {

constinit SCREEN_SIZE gScreen = {};

// Before any resolution can be read there is nothing to divide by, and the value stays as it is.
int32_t Rescale(int32_t value, int64_t to, int64_t from) {
  // Multiplies in 64 bits before dividing and drops the fraction, so a round trip can lose a
  // pixel: at 3 to 2, 5 becomes 7, and 7 comes back as 4.
  return from != 0 ? static_cast<int32_t>(value * to / from) : value;
}

const SCREEN_SIZE& Screen() {
  GfxUpdateScreenSize();
  return gScreen;
}

}  // namespace

void GfxUpdateScreenSize() {
  // A zero in either dimension means not yet known, so a failed read is tried again on the next
  // call.
  if (gScreen.Width == 0 || gScreen.Height == 0) GuiGetScreenResolution(&gScreen.Width, &gScreen.Height);
}

void GfxForgetScreenSize() { gScreen = {}; }

int32_t GfxScaleX(int32_t x) { return Rescale(x, Screen().Width, kDesignWidth); }

int32_t GfxScaleY(int32_t y) { return Rescale(y, Screen().Height, kDesignHeight); }

int32_t GuiUnscaleX(int32_t x) { return Rescale(x, kDesignWidth, Screen().Width); }

int32_t GuiUnscaleY(int32_t y) { return Rescale(y, kDesignHeight, Screen().Height); }

// Scales edges, not width and height, so rectangles that touch in the design still touch on the
// screen.
void GfxScaleRect(GUI_RECT* rect) {
  if (rect == nullptr) return;
  *rect = {GfxScaleX(rect->Left), GfxScaleY(rect->Top), GfxScaleX(rect->Right), GfxScaleY(rect->Bottom)};
}

GUI_RECT ScaledRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  GUI_RECT rect = GUI_RECT::At(x, y, width, height);
  GfxScaleRect(&rect);
  return rect;
}

void MakeScaledRect(GUI_RECT* rect, const GUI_BOX* design) {
  if (rect != nullptr && design != nullptr) *rect = ScaledRect(design->X, design->Y, design->Width, design->Height);
}
