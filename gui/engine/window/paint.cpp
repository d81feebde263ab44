#include "gui/engine/window/paint.h"

#include "gui/engine/util/memory.h"
#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/dirty_list.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/tree.h"
#include "lib/debug.h"
#include "record/gui_message_ids.h"

namespace {

struct PaintState {
  DirtyList Deferred;  // to be painted
  DirtyList Painted;   // in the back buffer, and to be flushed
  GUI_PAINT_CONTEXT Contexts[16];
};
constinit PaintState* gPaint = nullptr;

// The part of a client rectangle that the window and its ancestors leave visible, in screen coordinates.
GUI_RECT VisiblePart(const GUI_WINDOW* window, GUI_RECT rect) {
  for (; window != nullptr; window = window->Parent) {
    rect = rect.Intersection(window->ClientRect());
    if (!rect.HasArea()) return {};
    rect = rect.Offset(window->Rect.Left - window->Origin.X, window->Rect.Top - window->Origin.Y);
  }
  return rect;
}

bool HidesWhatIsBeneath(const GUI_WINDOW& window) {
  if (window.Parent != nullptr && window.Parent == gWindows.Desktop) return true;
  for (uint16_t id = window.Class; id != GUI_CLASS_NONE; id = WndGetBaseClass(id)) {
    if (id == GUI_CLASS_DIALOG || id == GUI_CLASS_PAGE) return true;
  }
  return false;
}

}  // namespace

EFI_STATUS StartPainting() { return UtilAllocZeroed(&gPaint, sizeof(PaintState)); }
void StopPainting() { UtilFreeAndClear(&gPaint); }

bool TakePaintWork(GUI_MESSAGE* message) {
  GUI_RECT rect;
  if (gWindows.Desktop == nullptr) return false;
  if (gPaint->Deferred.TakeLargest(&rect)) {
    *message = MakeRectMessage(gWindows.Desktop, GUI_MSG_PAINT_RECT, rect);
    return true;
  }
  if (gPaint->Painted.TakeLargest(&rect)) {
    CopyBackBufferToScreen(rect);
    *message = MakeRectMessage(gWindows.Desktop, GUI_MSG_FLUSH_RECT, rect);
    return true;
  }
  return false;
}

void WndMarkDirty(GUI_WINDOW* window) { WndSendId(window, GUI_MSG_MARK_DIRTY); }

EFI_STATUS WndInvalidate(GUI_WINDOW* window, const GUI_RECT* rect, bool now) {
  GUI_WINDOW* desktop = gWindows.Desktop;
  if (desktop == nullptr || !WndIsVisible(window)) return GUI_STATUS_REFUSED;
  if (window == desktop && rect == nullptr) gPaint->Deferred.Clear();
  const GUI_RECT area = VisiblePart(window, rect != nullptr ? *rect : window->ClientRect()).Intersection(desktop->Rect);
  if (!area.HasArea()) return GUI_STATUS_OUT_OF_RANGE;

  if (now) {
    WndPaintTree(desktop, area);
    CopyBackBufferToScreen(area);
    GUI_MESSAGE flush = MakeRectMessage(desktop, GUI_MSG_FLUSH_RECT, area);
    WndDispatch(&flush);
  } else {
    WndAddDirtyRect(gPaint->Deferred, area);
  }
  return EFI_SUCCESS;
}

void WndRepaintAll() {
  if (gPaint == nullptr) return;
  gPaint->Deferred.Clear();
  gPaint->Painted.Clear();
  WndInvalidate(gWindows.Desktop);
}

void WndClearDirtySubtree(GUI_WINDOW* window) {
  if (window == nullptr) return;
  window->SetFlags(GUI_FLAG_DIRTY, false);
  for (GUI_WINDOW& child : ChildrenOf(window)) WndClearDirtySubtree(&child);
}

void WndRepaintAllNow() {
  WndRepaintAll();
  WndClearDirtySubtree(gWindows.Desktop);
  WndInvalidate(gWindows.Desktop, nullptr, /*now=*/true);
}

void WndPaintTree(GUI_WINDOW* window, const GUI_RECT& rect) {
  // A screen, page or dialog hides what was painted before it, and the texts there can no longer be read.
  if (HidesWhatIsBeneath(*window)) {
    const GUI_RECT covered = VisiblePart(window, rect);
    DebugAreaCleared({covered.Left, covered.Top, covered.Right, covered.Bottom});
  }
  GUI_MESSAGE paint = MakeRectMessage(window, GUI_MSG_PAINT, rect);
  WndDispatch(&paint);
  for (GUI_WINDOW& child : ChildrenOf(window)) {
    const GUI_RECT part = child.Rect.Intersection(rect);
    if (child.Has(GUI_FLAG_VISIBLE) && part.HasArea()) {
      WndPaintTree(&child, part.Offset(child.Origin.X - child.Rect.Left, child.Origin.Y - child.Rect.Top));
    }
  }
}

GUI_RECT WndVisibleArea(const GUI_WINDOW* window) {
  return WndIsVisible(window) ? VisiblePart(window, window->ClientRect()) : GUI_RECT{};
}

void WndScheduleFlush(const GUI_RECT& screenRect) { WndAddDirtyRect(gPaint->Painted, screenRect); }

bool WndBeginPaint(const GUI_MESSAGE* message, GUI_PAINT_CONTEXT* context) {
  *context = {};
  GUI_WINDOW* window = message->Target;
  if (window == nullptr) return false;
  context->Window = window;
  context->Target = WndBackBuffer();
  context->TextStyle = window->TextStyle;
  context->SavedFill = window->TextStyle.Fill;
  context->SavedColour = window->TextStyle.Colour;
  context->Clip = VisiblePart(window, MessageRect(*message));
  return context->Target != nullptr && context->Clip.HasArea();
}

GUI_PAINT_CONTEXT* WndAcquirePaintContext(const GUI_MESSAGE* message) {
  if (gPaint == nullptr || message == nullptr) return nullptr;
  for (GUI_PAINT_CONTEXT& context : gPaint->Contexts) {
    if (context.InUse != 0) continue;
    if (!WndBeginPaint(message, &context)) break;
    context.InUse = 1;
    return &context;
  }
  return nullptr;
}

EFI_STATUS WndReleasePaintContext(GUI_PAINT_CONTEXT* context) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  if (gPaint == nullptr) return EFI_NOT_FOUND;
  for (GUI_PAINT_CONTEXT& pooled : gPaint->Contexts) {
    if (&pooled == context) {
      pooled.InUse = 0;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}
