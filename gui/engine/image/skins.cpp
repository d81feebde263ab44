#include "gui/engine/image/skins.h"

#include "gui/engine/image/slices.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/draw.h"
#include "record/gui_window.h"

namespace {

// What the slice functions need to know of a context.
struct Placement {
  GUI_BITMAP* Target = nullptr;
  GUI_RECT Rect = {};
  GUI_RECT Clip = {};
};

// Without a context there is no target, which every drawing function refuses.
Placement Place(const GUI_PAINT_CONTEXT* context, const GUI_RECT* rect) {
  return context != nullptr ? Placement{context->Target, PaintRect(*context, rect), context->Clip} : Placement{};
}

void DrawEntry(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect, GUI_IMAGE_MODE mode) {
  if (entry == nullptr) return;
  if (entry->Image != nullptr) {
    GfxDrawImage(context, entry->Image, rect, mode);
  } else if (entry->Colour != 0) {
    WndFillRect(context, rect, entry->Colour);
  }
  if (entry->Variant != 0) WndFillRect(context, rect, entry->Variant);
}

// 0 when there is nothing to draw.
int32_t LineCount(const GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry) {
  if (context == nullptr || entry == nullptr || entry->Colour == 0) return 0;
  const uint8_t thickness = entry->Variant & 0xFF;
  return thickness != 0 ? thickness : 1;
}

// The end points of a side's line, as a rectangle's corners. The bottom and right lines start on the exclusive edge.
GUI_RECT EdgeLine(const GUI_RECT& rect, GUI_EDGE side, int32_t inset) {
  switch (side) {
    case GUI_EDGE_BOTTOM: return {rect.Left, rect.Bottom - inset, rect.Right, rect.Bottom - inset};
    case GUI_EDGE_TOP: return {rect.Left, rect.Top + inset, rect.Right, rect.Top + inset};
    case GUI_EDGE_RIGHT: return {rect.Right - inset, rect.Top, rect.Right - inset, rect.Bottom};
    case GUI_EDGE_LEFT: return {rect.Left + inset, rect.Top, rect.Left + inset, rect.Bottom};
  }
  return rect;
}

}  // namespace

void GfxDrawImage(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                  GUI_IMAGE_MODE defaultMode) {
  if (image == nullptr) return;
  const Placement at = Place(context, rect);
  switch (image->DrawMode != GUI_IMAGE_MODE_DEFAULT ? image->DrawMode : defaultMode) {
    case GUI_IMAGE_MODE_STRETCH:
      GfxStretchRect(at.Target, image, at.Rect, image->Bounds(), &at.Clip, GUI_BLIT_BLEND);
      break;
    case GUI_IMAGE_MODE_HIDDEN:
    case GUI_IMAGE_MODE_HIDDEN_ALTERNATE: break;
    case GUI_IMAGE_MODE_NINE_SLICE: GfxDrawNineSliceRect(at.Target, image, &at.Rect, &at.Clip, GUI_BLIT_BLEND); break;
    case GUI_IMAGE_MODE_THREE_SLICE: GfxDrawThreeSlice(at.Target, image, 0, &at.Rect, &at.Clip, GUI_BLIT_BLEND); break;
    default:
      if (image->IsVertical()) {
        GfxDrawThreeSliceTiledV(at.Target, image, &at.Rect, &at.Clip);
      } else {
        GfxDrawThreeSliceTiled(at.Target, image, &at.Rect, &at.Clip, GUI_BLIT_BLEND);
      }
  }
}

EFI_STATUS GfxDrawStretched(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                            const GUI_RECT* source, GUI_BLIT_MODE mode) {
  const Placement at = Place(context, rect);
  if (at.Target != nullptr && !at.Rect.HasArea()) return EFI_SUCCESS;
  const GUI_RECT from = source != nullptr ? *source : GUI_RECT{};
  return GfxStretchBlit(at.Target, image, at.Rect.Left, at.Rect.Top, at.Rect.Width(), at.Rect.Height(), from.Left,
                        from.Top, from.Width(), from.Height(), mode, &at.Clip);
}

void GfxDrawNineSlice(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect, GUI_BLIT_MODE mode) {
  const Placement at = Place(context, rect);
  GfxDrawNineSliceRect(at.Target, image, &at.Rect, &at.Clip, mode);
}

EFI_STATUS GfxDrawThreeSliceInRect(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                                   GUI_BLIT_MODE mode) {
  const Placement at = Place(context, rect);
  return GfxDrawThreeSliceTiled(at.Target, image, &at.Rect, &at.Clip, mode);
}

EFI_STATUS GfxDrawThreeSliceInContext(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, int32_t endSize,
                                      const GUI_RECT* rect, GUI_BLIT_MODE mode) {
  const Placement at = Place(context, rect);
  return GfxDrawThreeSlice(at.Target, image, endSize, &at.Rect, &at.Clip, mode);
}

// The tiles start at the rectangle's corner, not the clip's, so that a partial repaint matches what is around it.
void GfxDrawTiled(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect) {
  if (image == nullptr) return;
  const Placement at = Place(context, rect);
  GfxFitRect(at.Target, image, at.Rect, image->Bounds(), Fit::Tile, Fit::Tile, &at.Clip, GUI_BLIT_BLEND);
}

void GfxDrawSkin(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect) {
  DrawEntry(context, entry, rect, GUI_IMAGE_MODE_TILED_THIRDS);
}

void GfxDrawSkinStretched(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect) {
  DrawEntry(context, entry, rect, GUI_IMAGE_MODE_STRETCH);
}

void GfxDrawSkinBorder(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect) {
  for (int32_t i = 0; i < LineCount(context, entry); ++i) {
    const GUI_RECT outer = rect != nullptr ? *rect : context->Window->ClientRect();
    WndDrawFrame(context, outer.Inflated(-i, -i), entry->Colour);
  }
}

void GfxDrawSkinEdge(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect, GUI_EDGE side) {
  if (rect != nullptr && *rect == GUI_RECT{}) return;
  for (int32_t i = 0; i < LineCount(context, entry); ++i) {
    const GUI_RECT line = EdgeLine(rect != nullptr ? *rect : context->Window->ClientRect(), side, i);
    WndDrawLine(context, line.Left, line.Top, line.Right, line.Bottom, entry->Colour);
  }
}
