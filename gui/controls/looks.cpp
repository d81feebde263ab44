#include "gui/controls/looks.h"

#include <algorithm>
#include <span>

#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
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

namespace {

GUI_SIZE ScaledToScreen(GUI_SIZE size) {
  const int64_t wide = GfxScaleX(kDesignWidth);
  const int64_t high = GfxScaleY(kDesignHeight);
  if (wide * kDesignHeight <= high * kDesignWidth) {
    return {GfxScaleX(size.Width), static_cast<int32_t>(size.Height * wide / kDesignWidth)};
  }
  return {static_cast<int32_t>(size.Width * high / kDesignHeight), GfxScaleY(size.Height)};
}

}  // namespace

GUI_SIZE ScaledImageSize(ImageRef image) { return ScaledToScreen(ImageSize(image)); }

GUI_SIZE IconSizeWithin(const GUI_BITMAP& icon, GUI_SIZE room) {
  const auto fits = [&](GUI_SIZE size) { return size.Width <= room.Width && size.Height <= room.Height; };
  if (fits(icon.Size())) return icon.Size();
  const GUI_SIZE scaled = ScaledToScreen(icon.Size());
  if (fits(scaled) || scaled.Width <= 0 || scaled.Height <= 0) return scaled;
  const int32_t width = std::max(room.Width, 0);
  const int32_t height = std::max(room.Height, 0);
  // Bound by whichever side of the room is the tighter one for this shape.
  if (int64_t{scaled.Width} * height > int64_t{scaled.Height} * width) {
    return {width, static_cast<int32_t>(int64_t{scaled.Height} * width / scaled.Width)};
  }
  return {static_cast<int32_t>(int64_t{scaled.Width} * height / scaled.Height), height};
}

GUI_SIZE DrawIconWithin(GUI_PAINT_CONTEXT* context, const GUI_BITMAP& icon, GUI_RECT room) {
  const GUI_SIZE size = IconSizeWithin(icon, room.Size());
  const GUI_POINT at = {room.Left + (room.Width() - size.Width) / 2, room.Top + (room.Height() - size.Height) / 2};
  if (size == icon.Size()) {
    WndDrawBitmap(context, &icon, at.X, at.Y, GUI_BLIT_BLEND);
  } else if (ScopedBitmap small; !IsError(GfxBitmapShrink(&small, &icon, size.Width, size.Height))) {
    WndDrawBitmap(context, &small, at.X, at.Y, GUI_BLIT_BLEND);
  }
  return size;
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
