#include "gui/controls/looks.h"

#include <span>

#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

GUI_COLOUR Ink::Colour() const { return kind_ == Kind::Themed ? GuiGetThemeColor(value_) : value_; }

namespace {

uint16_t InternOrKeep(uint32_t imageId, Ink ink, uint32_t variant = 0) {
  if (imageId == 0 && !ink) return GUI_STYLE_KEEP;
  return GfxInternStyle(imageId != 0 ? GfxGetImage(imageId) : nullptr, ink.Colour(), variant);
}

}  // namespace

void ApplyLooks(GUI_WINDOW* window, std::span<const StateLook> looks) {
  if (window == nullptr) return;
  for (const StateLook& look : looks) {
    const GUI_STYLE_SLOT slot = {.Text = InternOrKeep(0, look.Text),
                                 .Background = InternOrKeep(look.Image, look.Fill),
                                 .Icon = InternOrKeep(look.Icon, {}),
                                 .Border = InternOrKeep(0, look.Border, look.Thickness)};
    WndSetStateStyle(window, look.State, &slot);
  }
  WndMarkDirty(window);
}

Look LookOf(const GUI_STYLE_SLOT& slot) {
  return {.Text = GuiGetStyleEntry(slot.Text)->Colour,
          .Background = *GuiGetStyleEntry(slot.Background),
          .Icon = *GuiGetStyleEntry(slot.Icon),
          .Border = *GuiGetStyleEntry(slot.Border),
          .HasBorder = slot.Border != 0};
}

Look CurrentLook(GUI_WINDOW& window) {
  const GUI_RESULT slot = WndSendId(&window, GUI_MSG_GET_STATE_STYLE);
  const bool answered = slot != 0 && slot < GUI_RESULT_NOT_ANSWERED;
  return answered ? LookOf(*slot.As<const GUI_STYLE_SLOT*>()) : Look{};
}

GUI_SIZE ImageSize(ImageRef image) {
  const GUI_BITMAP* bitmap = image ? GfxImageFromIdOrPointer(image) : nullptr;
  return bitmap != nullptr ? bitmap->Size() : GUI_SIZE{};
}

GUI_SIZE ScaledImageSize(ImageRef image) {
  const GUI_SIZE size = ImageSize(image);
  const int64_t wide = GfxScaleX(kDesignWidth);
  const int64_t high = GfxScaleY(kDesignHeight);
  if (wide * kDesignHeight <= high * kDesignWidth) {
    return {GfxScaleX(size.Width), static_cast<int32_t>(size.Height * wide / kDesignWidth)};
  }
  return {static_cast<int32_t>(size.Width * high / kDesignHeight), GfxScaleY(size.Height)};
}

GUI_SIZE ScaledSkinSize(ImageRef image) {
  const GUI_SIZE size = ImageSize(image);
  return {GfxScaleX(size.Width), GfxScaleY(size.Height)};
}

void DrawBorderFrames(GUI_PAINT_CONTEXT* context, const Look& look, const GUI_RECT& rect) {
  if (look.BorderThickness() != 0) GfxDrawSkinBorder(context, &look.Border, &rect);
}

void DrawBorderUnderline(GUI_PAINT_CONTEXT* context, const Look& look, const GUI_RECT& rect) {
  WndFillRect(context, {rect.Left, rect.Bottom - look.BorderThickness(), rect.Right, rect.Bottom}, look.Border.Colour);
}
