/*
 * Paints the engine's key hints in a row of their own and moves the hint columns of the standard
 * row layout to match. The window procedure does the moving: to the left when the bar is created,
 * back when it is destroyed. A single pointer, set and cleared by the same two messages, records
 * whether the bar exists, so the code allows for one at a time.
 */
#include "gui/pages/page_view/key_hint_bar.h"

#include "gui/controls/questions/row_cells.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/bytes.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kFirstColumnUnderHints = 75;
constexpr uint32_t kFirstColumnOtherwise = 79;
constexpr uint32_t kColumnPitch = 9;
constexpr int32_t kTextY = 2;

constinit GUI_WINDOW* gBar = nullptr;

// A view into the shared layout table, not a copy: writing through it moves the columns for
// everything that reads the table.
std::span<uint32_t> HintColumns() {
  return std::span(ROW_LAYOUT_STANDARD).subspan(kRowFirstHintStop, kRowHintColumnCount);
}

// From 75 the stops become 75, 84, 93 and so on, up to the last hint column.
void MoveHintColumns(uint32_t first) {
  for (uint32_t& column : HintColumns()) {
    column = first;
    first += kColumnPitch;
  }
}

void PaintHints(const GUI_MESSAGE& message) {
  const auto* hint = PointerAt<const char16_t* const>(EngineQuery(ENGINE_QUERY_KEY_HINTS));
  GUI_PAINT_CONTEXT context;
  if (hint == nullptr || !WndBeginPaint(&message, &context)) return;
  GfxSetTextStyle(&context, 0, GfxScaleY(kDefaultTextSize), GuiGetThemeColor(THEME_COLOR_ACCENT));
  for (const uint32_t column : HintColumns()) {
    // A null entry ends the hints early; those beyond the last column are not drawn.
    if (*hint == nullptr) break;
    WndDrawText(&context, GfxScaleX(kRowColumnUnit * static_cast<int32_t>(column)), GfxScaleY(kTextY), *hint++);
  }
}

GUI_RESULT KeyHintBarProc(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_CREATE:
      gBar = message.Target;
      MoveHintColumns(kFirstColumnUnderHints);
      break;
    case GUI_MSG_DESTROY:
      gBar = nullptr;
      MoveHintColumns(kFirstColumnOtherwise);
      break;
    case GUI_MSG_PAINT: PaintHints(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kKeyHintBarClass = DefineClass<GUI_CLASS_KEY_HINT_BAR, GUI_CLASS_DEFAULT>(KeyHintBarProc);

// Reports no failure itself: callers ask HasKeyHintBar() afterwards.
void CreateKeyHintBar(GUI_WINDOW* screen, const GUI_BOX& box) {
  WndCreate(GUI_WND_KEY_HINT_ROW, screen, box.X, box.Y, box.Width, box.Height, nullptr, GUI_FLAG_VISIBLE,
            GUI_CLASS_KEY_HINT_BAR);
}

bool HasKeyHintBar() { return gBar != nullptr; }

void RemoveKeyHintBar() { WndDestroy(gBar); }
