// The window record, its flags and looks, and the ids of the windows that more than one module addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/gui_class.h"
#include "record/gui_graphics.h"
#include "record/gui_message.h"

enum GUI_WINDOW_FLAG : uint32_t {
  // A creator may ask for these.
  GUI_FLAG_VISIBLE = 0x1,
  GUI_FLAG_FOCUSABLE = 0x2,
  GUI_FLAG_CARET = 0x4,
  GUI_FLAG_KEYS_TO_PARENT = 0x8,  // all but Tab and Shift+Tab
  GUI_FLAG_TOPMOST = 0x10,
  GUI_FLAG_BESIDE_MODAL = 0x20,  // takes pointer input even while a modal window is open
  GUI_FLAG_CLASS_STYLE0 = 0x40,  // these four mean what the class says
  GUI_FLAG_CLASS_STYLE1 = 0x80,
  GUI_FLAG_CLASS_STYLE2 = 0x10000,
  GUI_FLAG_CLASS_STYLE3 = 0x20000,
  GUI_FLAG_CREATION_MASK = 0x300FF,
  GUI_FLAG_CONTROL = GUI_FLAG_VISIBLE | GUI_FLAG_FOCUSABLE,

  GUI_FLAG_FOCUS = 0x100,
  GUI_FLAG_HOVER = 0x200,
  GUI_FLAG_PRESSED = 0x400,
  GUI_FLAG_DISABLED = 0x800,
  GUI_FLAG_CARET_PHASE = 0x1000,
  GUI_FLAG_SELECTED = 0x2000,
  GUI_FLAG_DIRTY = 0x40000000,
  GUI_FLAG_IN_USE = 0x80000000,
};

enum GUI_STATE : uint32_t {
  GUI_STATE_NORMAL = 0,
  GUI_STATE_DISABLED = 1,
  GUI_STATE_HOVER = 2,
  GUI_STATE_SELECTED = 3,
  GUI_STATE_PRESSED = 4,
  GUI_STATE_FOCUSED = 5,
  GUI_STATE_ALL = 6,  // where a state is to be changed
};

// A look, as the shared style table holds it.
struct GUI_STYLE_ENTRY {
  GUI_BITMAP* Image;
  GUI_COLOUR Colour;
  uint32_t Variant;  // the second colour of a fill; in its low byte, the thickness of a border
};
static_assert(sizeof(GUI_STYLE_ENTRY) == 16);

// How a window looks in one state: four indexes into the style table, 0 for nothing.
struct GUI_STYLE_SLOT {
  uint16_t Text;
  uint16_t Background;
  uint16_t Icon;
  uint16_t Border;
};
inline constexpr uint16_t GUI_STYLE_KEEP = 0xFFFF;

using GUI_STATE_STYLE = GUI_STYLE_SLOT[GUI_STATE_ALL];

inline constexpr size_t GUI_PRIVATE_AREA_SIZE = 640;

struct GUI_WINDOW {
  uint32_t Id;
  uint16_t Class;    // as instantiated: the topmost subclass of the class that was asked for
  uint16_t SubId;    // lets the theme tell windows of one class apart
  GUI_RECT Rect;     // in the parent's client coordinates
  GUI_POINT Origin;  // of the client coordinates
  GUI_WORD Value;
  GUI_WORD Data;
  uint32_t Flags;
  int32_t TabOrder;  // 0: not in the tab sequence
  GUI_WINDOW* Parent;
  GUI_WINDOW* NextSibling;  // one step higher in z-order
  GUI_WINDOW* FirstChild;   // the lowest in z-order
  GUI_TEXT_STYLE TextStyle;
  TextRef Hint;
  TextRef Text;
  GUI_STATE_STYLE Styles;
  alignas(8) uint8_t Private[GUI_PRIVATE_AREA_SIZE];

  constexpr bool Has(uint32_t flags) const { return (Flags & flags) == flags; }
  constexpr void SetFlags(uint32_t flags, bool set) { Flags = set ? Flags | flags : Flags & ~flags; }
  constexpr int32_t Width() const { return Rect.Width(); }
  constexpr int32_t Height() const { return Rect.Height(); }
  constexpr GUI_RECT ClientRect() const { return GUI_RECT::At(Origin.X, Origin.Y, Width(), Height()); }
};
static_assert(offsetof(GUI_WINDOW, Private) == 184);
static_assert(sizeof(GUI_WINDOW) == 824);

// What a window draws through while it handles GUI_MSG_PAINT.
struct GUI_PAINT_CONTEXT {
  GUI_WINDOW* Window;
  GUI_BITMAP* Target;
  GUI_TEXT_STYLE TextStyle;     // starts as a copy of the window's
  const GUI_BITMAP* SavedFill;  // the style's fill and colour as they were at the start
  GUI_COLOUR SavedColour;
  GUI_RECT Clip;  // in screen coordinates
  uint32_t InUse;
};

enum GUI_WINDOW_ID : uint32_t {
  GUI_WND_DESKTOP = 0xA0000000,
  GUI_WND_ADVANCED_SCREEN = 0xA1000000,
  GUI_WND_PAGE_LIST = 0xA100C900,
  GUI_WND_LOADLINE_CHART = 0xA100CA03,
  GUI_WND_EASY_SCREEN = 0xA2000000,
  GUI_WND_FAN_PAGE = 0xB0000000,
  GUI_WND_RGB_PAGE = 0x12000001,
  GUI_WND_OPTION_SEARCH = 0x14530000,
  GUI_WND_SPD_SETUP_PAGE = 0x19590000,
  GUI_WND_BIOS_UPDATE_PAGE = 0x39000000,
  GUI_WND_OPTION_LIST_POPUP = 0x5678,
  GUI_WND_HINT_POPUP = 0x8800,
  GUI_WND_CONSOLE_BOX_POPUP = 0x8810,
  GUI_WND_SPD_INFO = 0x8D00,
};
