// Where an arrow key leads from a tile. The window system looks for the nearest control under a root that the tile
// names: itself while it has a control that way, else a neighbour.
#include "gui/pages/easy/easy_tile.h"
#include "record/gui_status.h"

namespace {

// `strict` also wants the two to overlap across the direction.
bool LiesInDirection(const GUI_RECT& from, const GUI_RECT& to, uint32_t direction, bool strict) {
  // Touching edges count as overlap: a control spanning 100 to 200 shares a column with one that
  // starts at 200.
  const bool inColumn = !strict || (to.Right >= from.Left && from.Right >= to.Left);
  const bool inRow = !strict || (to.Bottom >= from.Top && from.Bottom >= to.Top);
  switch (direction) {
    case GUI_KEY_UP: return from.Top >= to.Bottom && inColumn;
    case GUI_KEY_DOWN: return to.Top >= from.Bottom && inColumn;
    case GUI_KEY_RIGHT: return to.Left >= from.Right && inRow;
    case GUI_KEY_LEFT: return from.Left >= to.Right && inRow;
    default: return false;
  }
}

// Searches the whole tree below the window. A hidden child is skipped with all that it holds, and
// so is the focus; an interactive child that lies elsewhere is still entered, since a control
// inside it may lie the right way.
bool EasyHasCandidateInDirection(const GUI_WINDOW& window, const GUI_WINDOW& focus, uint32_t direction, bool strict) {
  for (const GUI_WINDOW& child : ChildrenOf(&window)) {
    if (&child == &focus || !child.Has(GUI_FLAG_VISIBLE)) continue;
    if (WndIsInteractive(&child) && LiesInDirection(WndScreenRect(&focus), WndScreenRect(&child), direction, strict))
      return true;
    if (EasyHasCandidateInDirection(child, focus, direction, strict)) return true;
  }
  return false;
}

// Packs tile and direction into one constant, so that a pair can be a case label. The two must
// share no bits; labels that came out equal would not compile.
constexpr uint32_t Move(EASY_TILE from, uint32_t direction) { return direction | from; }

}  // namespace

GUI_RESULT EasyTileNavQuery(GUI_MESSAGE& message) {
  GUI_WINDOW& tile = *message.Target;
  GUI_WINDOW* screen = tile.Parent;
  const auto* focus = message.P1.As<const GUI_WINDOW*>();
  // The advanced screen borrows the top row's class for its menu.
  if (screen != gWindows.EasyScreen || focus == nullptr) return GUI_RESULT_PASS_TO_BASE;

  const EASY_TILE index = StateOf<EASY_TILE_RECORD>(tile).Index;
  const uint32_t direction = message.P2.U32();
  const uint32_t move = Move(index, direction);
  // Here a control that is merely further along does not keep the focus in the tile; it must also
  // overlap the focused one across the direction.
  const bool strict = index == EASY_TILE_QUESTIONS || move == Move(EASY_TILE_QUICK_ACCESS, GUI_KEY_UP);
  if (EasyHasCandidateInDirection(tile, *focus, direction, strict)) {
    message.Out = &tile;
    return message.Answer();
  }

  // A null root, whether passed outright or from a tile that was not found, answers with an error
  // status and leaves `Out` alone.
  const auto into = [&](GUI_WINDOW* root) {
    if (root == nullptr) return message.Answer(GUI_STATUS_OUT_OF_RANGE);
    message.Out = root;
    message.P4 = GUI_NAV_ACCEPT_DIAGONAL;
    return message.Answer();
  };
  const auto to = [&](EASY_TILE neighbour) { return into(FindEasyTile(screen, neighbour)); };
  const auto areaOf = [&](EASY_TILE other) {
    const GUI_WINDOW* window = FindEasyTile(screen, other);
    return window != nullptr ? WndScreenRect(window) : GUI_RECT{};
  };
  const int32_t x = WndScreenRect(focus).Left;

  switch (move) {
    case Move(EASY_TILE_QUICK_ACCESS, GUI_KEY_UP): {
      // In a tile 300 wide, offsets 0 to 99 lead to the fan tile, 100 to 199 to the peripherals,
      // and from 200 on the whole screen is searched.
      const int32_t third = tile.Width() / 3;
      const int32_t offset = x - WndScreenRect(&tile).Left;
      return offset >= 2 * third ? into(screen) : to(offset < third ? EASY_TILE_FAN : EASY_TILE_PERIPHERALS);
    }
    case Move(EASY_TILE_QUESTIONS, GUI_KEY_DOWN):
      return to(x < areaOf(EASY_TILE_PERIPHERALS).Left ? EASY_TILE_FAN : EASY_TILE_PERIPHERALS);
    case Move(EASY_TILE_QUESTIONS, GUI_KEY_RIGHT): return to(EASY_TILE_CPU_MODE);
    case Move(EASY_TILE_CPU_MODE, GUI_KEY_LEFT):
    case Move(EASY_TILE_PERIPHERALS, GUI_KEY_UP): return to(EASY_TILE_QUESTIONS);
    case Move(EASY_TILE_MEMORY, GUI_KEY_UP): return to(EASY_TILE_FAN);
    case Move(EASY_TILE_MEMORY, GUI_KEY_RIGHT): return to(EASY_TILE_QUICK_ACCESS);
    case Move(EASY_TILE_TOP_ROW, GUI_KEY_DOWN):
      return to(x > areaOf(EASY_TILE_QUESTIONS).Right ? EASY_TILE_CPU_MODE : EASY_TILE_QUESTIONS);
    // These moves are answered here, with the error status, so they do not reach the base class as
    // the default case does.
    case Move(EASY_TILE_QUESTIONS, GUI_KEY_LEFT):
    case Move(EASY_TILE_MEMORY, GUI_KEY_DOWN):
    case Move(EASY_TILE_MEMORY, GUI_KEY_LEFT): return into(nullptr);
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}
