// GUI_CLASS_BOOT_LIST: the column of boot devices and their order.
#include <algorithm>
#include <utility>

#include "gui/controls/dialogs/message_box.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/boot/boot_devices.h"
#include "gui/pages/boot/boot_page.h"
#include "gui/pages/shared/painter.h"
#include "lib/pool.h"
#include "lib/print.h"

namespace {

constexpr int32_t kNone = -1;

// Rows are known by position, tiles by id. A tile's id is GUI_WND_BOOT_DEVICE_TILE plus its
// record's index and stays the same wherever it moves; Order alone maps positions to records. Only
// its first Count entries are valid.
struct BOOT_LIST_RECORD {
  static constexpr uint16_t kClass = GUI_CLASS_BOOT_LIST;
  BootDeviceList* Devices = nullptr;              // owned
  uint8_t Order[BootDeviceList::kCapacity] = {};  // position -> record; without the one being dragged
  int32_t Count = 0;
  // A position, not a record. It is kNone in an empty list and during a drag.
  int32_t Current = kNone;
  int32_t FirstVisible = 0;
  // The row that the dragged tile would push down, or kNone for the end of the list.
  int32_t DropPosition = kNone;
  GUI_WINDOW* Dragged = nullptr;
  // Set at creation. Such a list only selects: its tiles are locked, and nothing is moved or
  // written.
  bool BootNow = false;
};

// Gives 0 for keys that do not move a row. Arrows move one only with Shift, and otherwise are left
// to change the selection.
int32_t MoveStep(const GUI_MESSAGE& key) {
  const bool shift = (key.P2 & GUI_MOD_SHIFT) != 0;
  switch (key.P1) {
    case GUI_KEY_UP: return shift ? -1 : 0;
    case GUI_KEY_DOWN: return shift ? 1 : 0;
    case u'-':
    case GUI_KEY_PAGE_UP: return -1;
    case u'+':
    case GUI_KEY_PAGE_DOWN: return 1;
    default: return 0;
  }
}

// Each change of order is a TakeOut followed by a Drop, whether by key or by dragging. Drop writes
// the order and ends in SelectBootRow, which scrolls, places the tiles and takes the focus.
class BootList : public WindowWith<BOOT_LIST_RECORD> {
 public:
  using WindowWith::WindowWith;

  EFI_STATUS FillBootList() {
    // The state owns the list from here on, so Destroy frees it even if the building below fails.
    state_.Devices = TRY(PoolPtr<BootDeviceList>::Allocate()).Release();
    RETURN_IF_ERROR((state_.BootNow ? BuildBootNowList : BuildBootOrderList)(state_.Devices));
    for (size_t record = 0; record < state_.Devices->Count; ++record) {
      CreateBootDeviceTile(window_, record, state_.Devices->Records[record], state_.BootNow);
      state_.Order[state_.Count++] = static_cast<uint8_t>(record);
    }
    // In an empty list Current stays kNone, and Key then passes every key on.
    if (state_.Count != 0) state_.Current = 0;
    LayoutBootList();
    return EFI_SUCCESS;
  }

  void Destroy() {
    // A dragged tile is a child of the desktop, not of this window, so it has to be destroyed here
    // by name.
    WndDestroy(std::exchange(state_.Dragged, nullptr));
    FreePool(std::exchange(state_.Devices, nullptr));
    // With no rows left, a late message finds no tile and does not reach the freed devices.
    state_.Count = 0;
  }

  void PaintBootList(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    // The count is also 0 while the only device is being dragged, and then the message would be
    // wrong.
    if (state_.Count == 0 && state_.Dragged == nullptr)
      return painter.CentredText(ClientRect(), STR_NO_BOOTABLE_DEVICE, THEME_COLOR_TEXT);
    const Look look = CurrentLook(window_);
    const auto separate = [&](int32_t y) {
      if (look.HasBorder)
        WndFillRect(&painter, GUI_RECT::At(0, y, Width(), look.BorderThickness()), look.Border.Colour);
    };
    for (int32_t position = state_.FirstVisible; position < state_.Count && IsShown(position); ++position) {
      const GUI_RECT row = BootRowRect(position);
      separate(row.Bottom - 1);
      // A line at the row's top marks where the tile would go in. A drop at the end has no such
      // row and shows no line.
      if (position == state_.DropPosition)
        WndFillRect(&painter, GUI_RECT::At(0, row.Top, Width(), 2), GuiGetThemeColor(THEME_COLOR_ACCENT));
      if (gTheme.CompactHeader) continue;
      char16_t number[8];
      Print(number, u"%d", position + 1);
      painter.CentredText({0, row.Top, BootTileIndent(), row.Bottom}, number, THEME_COLOR_TEXT);
    }
    if (state_.BootNow) return;
    const int32_t bottom = Height() - 2;
    painter.CentredText({0, bottom - painter.LineHeight(), Width(), bottom}, STR_MOVE_DRIVE_HINT, THEME_COLOR_LABEL);
  }

  // The list has the focus, but the tile of the current row answers for it.
  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    GUI_WINDOW* tile = TileAt(state_.Current);
    if (tile == nullptr) return GUI_RESULT_PASS_TO_BASE;
    WndForwardMessage(tile, &message);
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT Key(GUI_MESSAGE& message) {
    if (state_.Current == kNone) return GUI_RESULT_PASS_TO_BASE;
    // Moves are tested first, so Shift with an arrow does not end as a plain selection. In a
    // boot-now list the step is 0, and the same keys just select.
    if (const int32_t step = state_.BootNow ? 0 : MoveStep(message)) {
      // The row is named by its tile's id, which still fits if positions change before the message
      // is handled.
      Post(GUI_MSG_BOOT_MOVE_ITEM, TileId(state_.Current), step);
    } else if (message.P1 == GUI_KEY_ENTER) {
      Post(GUI_MSG_NOTIFY_CLICKED, TileId(state_.Current));
    } else if (message.P1 == GUI_KEY_UP || message.P1 == GUI_KEY_DOWN) {
      SelectBootRow(state_.Current + (message.P1 == GUI_KEY_UP ? -1 : 1));
    } else {
      return GUI_RESULT_PASS_TO_BASE;
    }
    return message.Answer();
  }

  // The scroll buttons move the selection by one row, and the view follows. For any other id
  // PositionOf must find a tile, or the page hears nothing. The page is told the record's index,
  // not the row.
  void Clicked(uint32_t id) {
    if (id == GUI_WND_BOOT_SCROLL_UP || id == GUI_WND_BOOT_SCROLL_DOWN) {
      SelectBootRow(state_.Current + (id == GUI_WND_BOOT_SCROLL_UP ? -1 : 1));
    } else if (SelectBootRow(PositionOf(id))) {
      WndSendMessage(window_.Parent, GUI_MSG_NOTIFY_SELECTION, window_.Id, id - GUI_WND_BOOT_DEVICE_TILE);
    }
  }

  // With 10 rows of which 4 show, the first visible row is at most 6. Scrolling to 5 then pulls a
  // selection in row 0 to row 5; without that, SelectBootRow would scroll straight back to it.
  void ScrollTo(int32_t row) {
    state_.FirstVisible = std::clamp(row, 0, std::max(state_.Count - VisibleRows(), 0));
    SelectBootRow(std::clamp(state_.Current, state_.FirstVisible, state_.FirstVisible + VisibleRows() - 1));
  }

  void MoveItem(uint32_t id, int32_t step) {
    const int32_t position = PositionOf(id);
    if (position == kNone) return;
    TakeOut(position);
    // Count is already one less here, and a position equal to it means the end. Of three rows, row
    // 1 can move to 2, but row 2 cannot move to 3 and goes back to where it was.
    Drop(id, position + step >= 0 && position + step <= state_.Count ? position + step : position);
  }

  void BeginDrag(const GUI_MESSAGE& message) {
    const int32_t position = PositionOf(message.P1.U32());
    if (position == kNone || state_.Dragged != nullptr) return;
    // Looked up before TakeOut, since TileAt goes through Order and would then find the next row's
    // tile.
    state_.Dragged = TileAt(position);
    state_.Current = kNone;
    TakeOut(position);
    // As a child of the desktop the tile can be moved beyond the list's edges. The remaining rows
    // close up behind it.
    WndSetParent(state_.Dragged, gWindows.Desktop);
    WndBringToTop(state_.Dragged);
    LayoutBootList();
    FollowDrag(message);
  }

  // P3 is the pointer's height in the list and Out that of the tile's lower left corner. While the
  // pointer is above or below the list, the last drop position stays.
  void FollowDrag(const GUI_MESSAGE& message) {
    if (state_.Dragged == nullptr || message.P3.Int() < 0 || message.P3.Int() >= Height()) return;
    // With the first visible row 2 and the corner one and a half rows down, this gives 2 + 1 = 3.
    // Past the last row it becomes kNone, the end.
    const int32_t position = state_.FirstVisible + GUI_WORD(message.Out).Int() / kBootRowHeight;
    const int32_t drop = position < state_.Count ? std::max(position, 0) : kNone;
    if (std::exchange(state_.DropPosition, drop) != drop) MarkDirty();
  }

  void EndDrag(const GUI_MESSAGE& message) {
    if (state_.Dragged == nullptr) return;
    FollowDrag(message);
    GUI_WINDOW* tile = std::exchange(state_.Dragged, nullptr);
    // The tile must be a child of the list again before Drop, whose layout looks for it there.
    WndSetParent(tile, &window_);
    const int32_t position = std::exchange(state_.DropPosition, kNone);
    // Count leaves out the dragged tile, so it is the position after the last row.
    Drop(tile->Id, position != kNone ? position : state_.Count);
    WndMarkDirty(gWindows.Desktop);
  }

  GUI_RESULT Help(GUI_MESSAGE& message) const {
    if (state_.BootNow) return GUI_RESULT_PASS_TO_BASE;
    CtlMessageBox(STR_MOVE_DRIVE_HINT, STR_BOOT_SEQUENCE_HELP, MESSAGE_BOX_OK);
    return message.Answer();
  }

 private:
  // At least 1, even in a list lower than a row, so that the ranges for clamping are never
  // reversed.
  int32_t VisibleRows() const { return std::max(Height() / kBootRowHeight, 1); }
  bool IsShown(int32_t position) const {
    return position >= state_.FirstVisible && position < state_.FirstVisible + VisibleRows();
  }
  GUI_RECT BootRowRect(int32_t position) const {
    return GUI_RECT::At(0, (position - state_.FirstVisible) * kBootRowHeight, Width(), kBootRowHeight);
  }
  uint32_t TileId(int32_t position) const { return GUI_WND_BOOT_DEVICE_TILE + state_.Order[position]; }
  GUI_WINDOW* TileAt(int32_t position) const {
    return position >= 0 && position < state_.Count ? WndFindChild(&window_, TileId(position)) : nullptr;
  }

  // Gives kNone for a tile that has been taken out and for ids that are not tiles.
  int32_t PositionOf(uint32_t tileId) const {
    for (int32_t position = 0; position < state_.Count; ++position) {
      if (TileId(position) == tileId) return position;
    }
    return kNone;
  }

  // Closes the gap: {0, 1, 2, 3} without position 1 becomes {0, 2, 3}. The caller has to keep the
  // tile's id, for Order no longer has it.
  void TakeOut(int32_t position) {
    std::copy(state_.Order + position + 1, state_.Order + state_.Count, state_.Order + position);
    --state_.Count;
  }

  // The reverse of TakeOut: record 1 put at position 2 of {0, 2, 3} gives {0, 2, 1, 3}. The
  // entries move up by one within the same array, so they are copied from the back.
  void Drop(uint32_t tileId, int32_t position) {
    std::copy_backward(state_.Order + position, state_.Order + state_.Count, state_.Order + state_.Count + 1);
    state_.Order[position] = tileId - GUI_WND_BOOT_DEVICE_TILE;
    ++state_.Count;
    // Must follow the new count, because WriteBootOrder ignores an order that is not complete.
    if (!state_.BootNow) WriteBootOrder(*state_.Devices, std::span(state_.Order).first(state_.Count));
    SelectBootRow(position);
  }

  // Scrolls to the row and focuses it.
  bool SelectBootRow(int32_t position) {
    if (position < 0 || position >= state_.Count) return false;
    state_.Current = position;
    // Scrolls no further than needed. With 4 rows showing from row 0, selecting row 5 allows 2 to
    // 5, so the view starts at 2; a row already in view leaves it alone.
    state_.FirstVisible = std::clamp(state_.FirstVisible, position - VisibleRows() + 1, position);
    LayoutBootList();
    WndSetFocus(&window_);
    return true;
  }

  // Tiles out of view are hidden, not destroyed. Each stands one pixel below its row's top, which
  // leaves the separating line free.
  void LayoutBootList() const {
    for (int32_t position = 0; position < state_.Count; ++position) {
      GUI_WINDOW* tile = TileAt(position);
      if (tile == nullptr) continue;
      WndShow(tile, IsShown(position));
      WndSetPosition(tile, BootTileIndent(), BootRowRect(position).Top + 1);
    }
    GUI_WINDOW* page = window_.Parent;
    WndShow(WndFindChild(page, GUI_WND_BOOT_SCROLL_UP), state_.FirstVisible > 0);
    WndShow(WndFindChild(page, GUI_WND_BOOT_SCROLL_DOWN), state_.FirstVisible + VisibleRows() < state_.Count);
    WndMarkDirty(page);
  }
};

GUI_RESULT BootListProc(GUI_MESSAGE& message) {
  BootList list(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: return message.AnswerAndPass(list.FillBootList());
    case GUI_MSG_DESTROY: list.Destroy(); break;
    case GUI_MSG_PAINT: list.PaintBootList(message); return message.Answer();
    case GUI_MSG_QUERY_FOCUS: return list.QueryFocus(message);
    case GUI_MSG_KEY: return list.Key(message);
    case GUI_MSG_GLOBAL_HELP: return list.Help(message);
    case GUI_MSG_NOTIFY_CLICKED: list.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_SELECTION: list.ScrollTo(message.P2.Int()); break;
    case GUI_MSG_NOTIFY_DRAG_BEGIN: list.BeginDrag(message); break;
    case GUI_MSG_NOTIFY_DRAG_MOVE: list.FollowDrag(message); break;
    case GUI_MSG_NOTIFY_DRAG_END: list.EndDrag(message); break;
    case GUI_MSG_BOOT_MOVE_ITEM: list.MoveItem(message.P1.U32(), message.P2.Int()); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBootListClass = DefineClass<BOOT_LIST_RECORD, GUI_CLASS_DEFAULT>(BootListProc);

// The flag travels in the creation data, since the list is filled while it is being created and
// needs to know then which devices to read.
GUI_WINDOW* CreateBootList(GUI_WINDOW& page, const GUI_RECT& bounds, bool bootNow) {
  return WndCreate(GUI_WND_BOOT_LIST, &page, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), nullptr,
                   GUI_FLAG_CONTROL, GUI_CLASS_BOOT_LIST, CreateData(BOOT_LIST_RECORD{.BootNow = bootNow}));
}
