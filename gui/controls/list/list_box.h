// The one list control: plain list, drop-down popup, and base of the lists that paint their own rows. Each item has a
// value, a flag word and a data word. The list's owner is its popup owner, or else its parent.
#pragma once

#include <cstdint>

#include "gui/controls/drag.h"
#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_LIST_SCROLL_BAR = 0x19371025;

// With an index that names no item, the messages that change something answer GUI_STATUS_OUT_OF_RANGE, or
// EFI_BAD_BUFFER_SIZE for an empty list; those that read an item's word answer 0.
enum GUI_LIST_MESSAGE : uint32_t {
  GUI_MSG_LIST_ADD_ITEM = 2048,     // P1 value, P2 32 bits of flags (sign-extended), P3 data; answers the index
  GUI_MSG_LIST_INSERT_ITEM = 2049,  // P1 index or -1, then the same
  GUI_MSG_LIST_DELETE_ITEM = 2050,
  GUI_MSG_LIST_GET_ITEM = 2052,
  GUI_MSG_LIST_FIND_ITEM = 2053,      // P1 value; answers its index or -1
  GUI_MSG_LIST_SELECTION_FOR = 2054,  // the selection if P1 names an item, else -1
  GUI_MSG_LIST_GET_SELECTION = 2055,
  GUI_MSG_LIST_TOP_FOR = 2056,  // the top row if P1 names an item, else -1
  GUI_MSG_LIST_SET_SELECTION = 2057,
  GUI_MSG_LIST_SET_CALLBACKS = 2058,  // P1 LIST_DRAW_CALLBACK, 0 keeps it; P2 LIST_TEXT_CALLBACK, 0 is the default
  GUI_MSG_LIST_GET_FLAGS = 2060,
  GUI_MSG_LIST_SET_FLAGS = 2061,  // P1 index, P2 word
  GUI_MSG_LIST_GET_DATA = 2062,
  GUI_MSG_LIST_SET_DATA = 2063,  // P1 index, P2 word
  GUI_MSG_LIST_GET_HOT = 2066,
  GUI_MSG_LIST_SET_COLORS = 2067,   // backgrounds, 0 for the theme's: selected, hot, first, second; Out alternates rows
  GUI_MSG_LIST_SET_MARQUEE = 2068,  // P1 on, P2 milliseconds, P3 pixels a step
  GUI_MSG_LIST_GET_ITEM_TEXT = 2069,  // P1 index, P2 buffer, P3 its size
  GUI_MSG_LIST_CLEAR = 2070,
  GUI_MSG_LIST_GET_COUNT = 2071,
  GUI_MSG_LIST_SET_OWNER_TEXT = 2072,  // P1 on, P2 count
  GUI_MSG_LIST_SET_TOP = 2075,         // and the hot row with it
  GUI_MSG_LIST_SET_NO_TRACKING = 2076,
  GUI_MSG_LIST_SET_BORDERS = 2077,  // colours, 0 for none: P1 around the list, P2 between rows
  GUI_MSG_LIST_SET_NO_SELECTION = 2078,
  GUI_MSG_LIST_SET_RENOTIFY = 2079,
  GUI_MSG_LIST_SET_HOT = 2080,
  GUI_MSG_LIST_SET_ROW_IMAGES = 2081,  // 0 keeps: P1 selected, P2 hot
  GUI_MSG_LIST_SET_ROW_HEIGHT = 2082,
  GUI_MSG_LIST_SET_WRAP_MODE = 2083,    // P1 LIST_KEY_RANGE
  GUI_MSG_LIST_SET_ROW_STYLES = 2084,   // as SET_COLORS, with style indexes or GUI_STYLE_KEEP
  GUI_MSG_LIST_SET_TEXT_STYLES = 2085,  // style indexes or GUI_STYLE_KEEP: P1 selected, P2 hot, P3 other rows
  GUI_MSG_LIST_SET_ACTIVATE_ON_SELECT = 2086,

  // To the owner, with the list's id in P1 and the index in P2.
  GUI_MSG_LIST_QUERY_ITEM_TEXT = 543,    // sent: P3 buffer, P4 its size
  GUI_MSG_LIST_SELECTION_NOTICE = 2059,  // P3 chosen by the user
  GUI_MSG_LIST_QUERY_TOGGLE = 2064,      // sent: P3 flag word; answer GUI_RESULT_LIST_FLAGS_IN_OUT to set the new one
  GUI_MSG_LIST_NOTIFY_FLAGS = 2065,      // P3 new flag word
  GUI_MSG_LIST_NOTIFY_CHOSEN = 2073,     // P3, P4 the list's corner on the screen
  GUI_MSG_LIST_NOTIFY_HOT = 2074,
};
inline constexpr uint64_t GUI_RESULT_LIST_FLAGS_IN_OUT = 0x8000000000008107;

// In an item's flag word. The other bits are the owner's.
inline constexpr uint64_t LIST_ITEM_DISABLED = uint64_t{1} << 56;
inline constexpr uint64_t LIST_ITEM_CHECKED = uint64_t{1} << 57;

// What a key does at the end of the list.
enum LIST_KEY_RANGE : uint8_t { LIST_KEYS_LEAVE = 0, LIST_KEYS_CLAMP = 1, LIST_KEYS_WRAP = 2 };

// `item` is the item's value, or its text when the owner supplies the texts.
using LIST_DRAW_CALLBACK = void (*)(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index);
using LIST_TEXT_CALLBACK = void (*)(GUI_WORD item, char16_t* buffer, int32_t size, int32_t index);

// As creation data, the arrays are the caller's and may be null; the list replaces them with its own copies. A derived
// class that wants no scroll bar passes GUI_MSG_CREATE on with a non-zero P1.
struct LIST_BOX_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_LIST_BOX;

  GUI_WORD* Values = nullptr;
  GUI_WORD* FlagWords = nullptr;
  GUI_WORD* DataWords = nullptr;
  int32_t Count = 0;
  int32_t Capacity = 0;
  int32_t Selection = 0;  // -1 for none
  int32_t RowHeight = 0;
  LIST_DRAW_CALLBACK Draw = nullptr;
  LIST_TEXT_CALLBACK Text = nullptr;
  GUI_WINDOW* PopupOwner = nullptr;
  GUI_WINDOW* FocusToRestore = nullptr;
  PointerGrab Grab{};
  int32_t Top = 0;
  int32_t Hot = 0;  // the keyboard cursor, or the row under the pointer; it need not name an item

  struct {
    uint32_t Timer;
    int32_t Step;
    int32_t Offset;
    int32_t TextWidth;
    int32_t Delay;  // in ticks
    bool On;
  } Marquee{};

  LIST_KEY_RANGE KeyRange = LIST_KEYS_LEAVE;
  bool Tracking = false;      // the primary button is held
  bool DragScrolled = false;  // during this press, so its release selects nothing
  bool OwnerText = false;
  bool NoTracking = false;
  bool NoSelection = false;
  bool Renotify = false;
  bool AlternateRows = false;
  bool ActivateOnSelect = false;  // a choice reports GUI_MSG_NOTIFY_ENTER, and a double click does not

  bool HasItem(int32_t index) const { return index >= 0 && index < Count && Values != nullptr; }
  bool IsDisabled(int32_t index) const { return (FlagWords[index] & LIST_ITEM_DISABLED) != 0; }
};

inline constexpr int32_t kListRowHeight = 25;  // design pixels, unless the creator sets another
inline constexpr int32_t kListTextMargin = 2;  // before a row's text, in pixels

GUI_WINDOW* ListOwner(GUI_WINDOW& list);
// How many rows the list shows: only whole ones, so that a list whose height is no multiple of its rows leaves the
// rest empty rather than show half a row. Painting, the keys, the scroll range and the pointer all go by it.
int32_t ListVisibleRows(GUI_WINDOW& list);

// Creation data for a list of texts.
LIST_BOX_DATA ListOfTexts(const TextRef* items, int32_t count, int32_t selection = -1);

GUI_WINDOW* CtlCreateListBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             const TextRef* items, int32_t count);
// A list on the desktop, at a point of `anchor`, which owns it. It holds the pointer and destroys itself on a choice,
// on Esc and on a click elsewhere; the owner then gets GUI_MSG_NOTIFY_CHILD_DESTROYED.
// It keeps to the screen, moving left where it would reach past the right edge.
GUI_WINDOW* CtlCreateDropDownPopup(uint32_t id, GUI_WINDOW* anchor, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const TextRef* items, int32_t count, int32_t selected, bool noFocus);
// How wide such a list must be to show a row's text of this width whole.
int32_t CtlDropDownPopupWidthFor(int32_t textWidth);

// The default callbacks. They take an item's value as a TextRef.
void ListDefaultItemText(GUI_WORD item, char16_t* buffer, int32_t size, int32_t index);
void ListDefaultDrawItem(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index);
