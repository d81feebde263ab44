// GUI_CLASS_BOOT_SEQUENCE_PAGE: a GUI_CLASS_BOOT_LIST of GUI_CLASS_BOOT_DEVICE_TILEs, which keys and drags reorder.
// Each move is written to the engine's boot order at once.
//
// A page whose value word is not 0 lists the devices to start at once instead. Those cannot be moved, and choosing one
// sends the page GUI_MSG_NOTIFY_SELECTION with the record's index.
#pragma once

#include "protocol/setup_services.h"
#include "record/gui_window.h"

enum GUI_BOOT_WINDOW : uint32_t {
  GUI_WND_BOOT_DEVICE_TILE = 200,  // plus the record's index
  GUI_WND_BOOT_SEQUENCE_PAGE = 0x8B00,
  GUI_WND_BOOT_LIST = 0x8C00,
  GUI_WND_BOOT_SCROLL_UP = 0x8D00,
  GUI_WND_BOOT_SCROLL_DOWN = 0x8D01,
};

inline constexpr uint32_t GUI_MSG_BOOT_MOVE_ITEM = 0x10064;  // to the list: P1 id of the tile, P2 step
inline constexpr int32_t kBootRowHeight = 64;                // screen pixels, like the icons

// Themes up to 30 number the rows, to the left of the tiles.
int32_t BootTileIndent();

void OpenBootSequencePage();

GUI_WINDOW* CreateBootList(GUI_WINDOW& page, const GUI_RECT& bounds, bool bootNow);

// While it is dragged, the tile posts the list GUI_MSG_NOTIFY_DRAG_BEGIN, _MOVE and _END: P1 its id, P2 and P3 the
// pointer, P4 and Out its bottom left corner, all in the list's coordinates. The record must outlive it.
GUI_WINDOW* CreateBootDeviceTile(GUI_WINDOW& list, uint32_t index, const BOOT_DEVICE_RECORD& device, bool locked);
