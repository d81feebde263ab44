// The messages that every window procedure shares, and the global commands. A class keeps the messages that only it
// answers in its own header; all of them live in one number space.
#pragma once

#include <cstdint>

enum GUI_MESSAGE_ID : uint32_t {
  // Loop, life cycle and painting.
  GUI_MSG_NONE = 0,
  GUI_MSG_EXITING = 258,        // the user has confirmed leaving the setup
  GUI_MSG_TIMER = 259,          // P1 timer, P2 milliseconds now
  GUI_MSG_QUERY_DESTROY = 260,  // any answer but 0 refuses
  GUI_MSG_FLUSH_RECT = 261,     // P1..P4 screen rectangle
  GUI_MSG_COMMIT_DIRTY = 262,   // the loop is idle
  GUI_MSG_MARK_DIRTY = 263,
  GUI_MSG_SCREEN_RESIZED = 264,  // P1, P2 new size
  GUI_MSG_CLOSE_DIALOG = 265,
  GUI_MSG_QUIT = 384,  // ends the innermost loop, whatever its target
  GUI_MSG_GET_TICK = 385,
  GUI_MSG_CALL = 386,   // to the desktop: P1 function, P2..P4 and Out its arguments
  GUI_MSG_PAINT = 512,  // P1..P4 rectangle in client coordinates
  GUI_MSG_CREATE = 513,
  GUI_MSG_DESTROY = 514,         // children first
  GUI_MSG_MOVED = 515,           // P1, P2 new position
  GUI_MSG_RESIZED = 516,         // P1, P2 new size
  GUI_MSG_PAINT_RECT = 520,      // P1..P4 screen rectangle
  GUI_MSG_ZORDER_CHANGED = 536,  // P1 -1 top, 1 bottom, or the sibling now below
  GUI_MSG_ACTIVATE = 542,        // about to run modally
  GUI_MSG_CLOSE = 576,           // answers the status of destroying the window
  GUI_MSG_APPLY_THEME = 634,
  GUI_MSG_DIALOG_CLIENT_RECT = 635,
  GUI_MSG_REACTIVATE = 639,  // instead of opening a second window of its kind
  GUI_MSG_PAGE_DEACTIVATED = 644,
  GUI_MSG_PAGE_CHANGED = 1304,
  GUI_MSG_CLOSE_EVENT_OBJECT = 2311,  // P1 GUI_EVENT_OBJECT
  GUI_MSG_CLOSE_EVENT_OBJECT_ALT = 2312,
  GUI_MSG_RELOAD_FONT = 2313,  // P1 font, P2 size; size 0 means the receiver's own
  GUI_MSG_POST_CHILDREN = 2314,
  GUI_MSG_LANGUAGE_CHANGED = 2315,
  GUI_MSG_REFRESH = 2316,  // drop cached texts and repaint
  GUI_MSG_QUERY_MAIN_HIDDEN = 2319,

  // Window state.
  GUI_MSG_SET_TEXT = 521,       // P1 TextRef
  GUI_MSG_VALUE_CHANGED = 522,  // P1 new, P2 old
  GUI_MSG_DATA_CHANGED = 523,   // P1 new
  GUI_MSG_SET_FONT = 524,       // P1 size, P2 colour, P3 font
  GUI_MSG_ENABLE = 525,         // P1 enable
  GUI_MSG_GET_TEXT = 535,       // P1 buffer, P2 its size in characters
  GUI_MSG_GET_DATA = 572,
  GUI_MSG_SET_DATA_QUIET = 573,
  GUI_MSG_GET_VALUE = 574,
  GUI_MSG_SET_VALUE_QUIET = 575,
  GUI_MSG_GET_SCREEN_SIZE = 577,  // P1, P2 optional int32_t* width, height
  GUI_MSG_GET_POS = 602,          // P1, P2 optional int32_t* x, y
  GUI_MSG_MOVE_TO = 603,
  GUI_MSG_GET_SIZE = 604,  // P1, P2 optional int32_t* width, height
  GUI_MSG_SET_SIZE = 605,
  GUI_MSG_MOVE_BY = 606,
  GUI_MSG_RESIZE_BY = 607,
  GUI_MSG_GET_FLAGS = 612,
  GUI_MSG_SET_FLAGS = 613,  // P1 bits, P2 set or clear
  GUI_MSG_GET_TEXT_WORD = 615,
  GUI_MSG_GET_HINT = 616,
  GUI_MSG_SET_HINT = 617,           // P1 TextRef
  GUI_MSG_SET_POINTER_SHAPE = 621,  // answers the previous shape
  GUI_MSG_GET_POINTER_SHAPE = 622,
  GUI_MSG_SHOW_POINTER = 623,
  GUI_MSG_GUARD_ENTER = 628,  // P1 key
  GUI_MSG_GUARD_LEAVE = 629,
  GUI_MSG_SET_FOCUSABLE = 630,
  GUI_MSG_GET_ID = 631,              // P1 0 for the window id, else the class id
  GUI_MSG_GET_SPECIAL_WINDOW = 632,  // P1 GUI_SPECIAL_WINDOW

  // Looks. P1 is the GUI_STATE to change.
  GUI_MSG_GET_STATE_STYLE = 633,  // answers the GUI_STYLE_SLOT of the current state
  GUI_MSG_SET_STYLE_WORD0 = 640,  // P2 style index
  GUI_MSG_SET_STYLE_WORD1 = 641,
  GUI_MSG_SET_STYLE_WORD2 = 642,
  GUI_MSG_SET_STYLE_WORD3 = 643,
  GUI_MSG_SET_STATE_IMAGE = 1538,       // P2 image id, style index << 32, or 0; P3 variant, 0 keeps it
  GUI_MSG_SET_STATE_ICON = 1539,        // the same
  GUI_MSG_SET_STATE_TEXT_COLOR = 1540,  // P2 colour, style index << 32, or 0; P3 variant, 0 keeps it
  GUI_MSG_SET_STATE_BORDER = 1545,      // P2 thickness, P3 colour

  // Focus, keys and navigation.
  GUI_MSG_FOCUS_CHANGED = 517,  // P1 gained
  GUI_MSG_HOVER_CHANGED = 518,
  GUI_MSG_QUERY_FOCUS = 538,  // answer 0 with the window to focus in Out
  GUI_MSG_CLEAR_FOCUS_MARKS = 539,
  GUI_MSG_NAV_CANDIDATE = 540,  // pairs: P1 direction and flags, P2 x0 and x1, P3 y0 and y1, P4 best score; Out best
  GUI_MSG_KEY = 592,            // P1 GUI_KEY or character, P2 GUI_MODIFIER bits
  GUI_MSG_NAV_ACCEPT = 594,     // P1 direction; any answer but 0 cancels the move
  GUI_MSG_MODIFIER_KEY = 624,   // P1 GUI_MODIFIER bits
  GUI_MSG_UPDATE_TAB_ORDER = 625,
  GUI_MSG_NAV_QUERY = 636,         // P1 window, P2 direction; answer 0 with the root in Out and GUI_NAV_ flags in P4
  GUI_MSG_ASSIGN_TAB_ORDER = 637,  // P1 next number
  GUI_MSG_TAB_CANDIDATE = 638,     // P1 GUI_TAB_ flags, P2 reference number, P4 best distance; Out best
  GUI_MSG_GLOBAL_HELP = 2310,      // P1 id of the window that got F1

  // Pointer. But for enter and leave: P1, P2 client position, P3 GUI_BUTTON bits, P4 wheel.
  GUI_MSG_POINTER_MOVE = 768,
  GUI_MSG_POINTER_ENTER = 769,
  GUI_MSG_POINTER_LEAVE = 770,
  GUI_MSG_POINTER_WHEEL = 771,
  GUI_MSG_BUTTON0_DOWN = 784,
  GUI_MSG_BUTTON1_DOWN = 785,
  GUI_MSG_BUTTON2_DOWN = 786,
  GUI_MSG_BUTTON0_UP = 800,
  GUI_MSG_BUTTON1_UP = 801,
  GUI_MSG_BUTTON2_UP = 802,
  GUI_MSG_BUTTON0_DBLCLK = 816,
  GUI_MSG_BUTTON1_DBLCLK = 817,
  GUI_MSG_BUTTON2_DBLCLK = 818,
  GUI_MSG_HIT_TEST = 1020,  // P1, P2 screen position; answer GUI_RESULT_HIT with the window in Out
  GUI_MSG_HIT_TEST_ALT = 1021,

  // Caret.
  GUI_MSG_CARET_BLINK = 526,
  GUI_MSG_CARET_REDRAW = 527,
  GUI_MSG_HIDE_CARET = 528,
  GUI_MSG_SET_CARET_POS = 529,
  GUI_MSG_SET_CARET_SIZE = 530,
  GUI_MSG_SET_CARET_COLORS = 531,
  GUI_MSG_GET_CARET_POS = 532,
  GUI_MSG_GET_CARET_SIZE = 533,
  GUI_MSG_GET_CARET_COLORS = 534,

  // From a child to its parent, with the child's id in P1.
  GUI_MSG_NOTIFY_CLICKED = 1280,
  GUI_MSG_NOTIFY_ALT_CLICKED = 1281,
  GUI_MSG_NOTIFY_SELECTION = 1282,  // P2 new value
  GUI_MSG_NOTIFY_TEXT_CHANGED = 1283,
  GUI_MSG_NOTIFY_CHILD_DESTROYED = 1285,
  GUI_MSG_NOTIFY_MOUSE_ENTER = 1286,
  GUI_MSG_NOTIFY_MOUSE_LEAVE = 1287,
  GUI_MSG_NOTIFY_DRAG_BEGIN = 1288,
  GUI_MSG_NOTIFY_DRAG_MOVE = 1289,
  GUI_MSG_NOTIFY_DRAG_END = 1290,
  GUI_MSG_NOTIFY_ENTER = 1291,
  GUI_MSG_NOTIFY_DATA_CHANGED = 1292,   // P2 new data
  GUI_MSG_NOTIFY_CHILD_FOCUSED = 1293,  // P2 the window; climbs to the top
  GUI_MSG_NOTIFY_FOCUS = 1294,          // P2 gained
  GUI_MSG_NOTIFY_ESCAPE = 1295,
  GUI_MSG_NOTIFY_KEY = 1296,          // P2 key, P3 modifiers: the child had no use for it
  GUI_MSG_NOTIFY_BUTTON_DOWN = 1297,  // P2 button number; climbs until answered
  GUI_MSG_NOTIFY_DROPDOWN = 1298,
  GUI_MSG_NOTIFY_HOVER_CHANGED = 1299,  // P2 GUI_FLAG_HOVER or 0
  GUI_MSG_NOTIFY_SUBMENU = 1300,

  // From the setup engine to the desktop.
  GUI_MSG_ENGINE_SWITCH_MODE = 0x11001,  // P1 advanced
  GUI_MSG_ENGINE_MESSAGE_BOX = 0x11002,  // P1 text, P2 title
  GUI_MSG_ENGINE_ENTER = 0x11003,        // P1 current tab << 16 | tab count, P2 title ids
  GUI_MSG_ENGINE_LEAVE = 0x11004,
  GUI_MSG_ENGINE_RELOAD_SETTINGS = 0x11005,  // P1 mode, P2 quiet
  GUI_MSG_ENGINE_CAPTURE = 0x11006,
  GUI_MSG_ENGINE_SAVE_SETTINGS = 0x11008,
  GUI_MSG_ENGINE_SET_LOGO = 0x11009,           // P1 style index, P2 position, P3 size
  GUI_MSG_ENGINE_SET_HEADER_IMAGES = 0x1100B,  // style indexes: P1 easy, P2 other pages, P3 advanced
  GUI_MSG_ENGINE_EXIT = 0x1100D,               // P1 exit code
  GUI_MSG_ENGINE_TIMING = 0x1100F,             // P1 slot, P2 operation
  GUI_MSG_PENDING_ENGINE_NOTICE = 0x20805,

  // To the advanced screen and its page list.
  GUI_MSG_SELECT_TAB = 0x20A00,
  GUI_MSG_ENGINE_BACK_VISIBLE = 0x20A02,
  GUI_MSG_ENGINE_CONSOLE_REFRESH = 0x20A14,
  GUI_MSG_LOADLINE_HIDE = 0x20B18,
  GUI_MSG_LOADLINE_SHOW = 0x20B19,
  GUI_MSG_LOADLINE_LEVEL = 0x20B1A,

  // Commands that may be sent or posted to any window. A class can answer one before the default procedure does.
  GUI_CMD_OPEN_FAN_PAGE = 0x20B00,
  GUI_CMD_OPEN_RGB_PAGE = 0x20B02,     // P1 0 opens the page, 1 shows the stored colour
  GUI_CMD_OPEN_BIOS_UPDATE = 0x20B03,  // P1 path or image, P2 size of the image
  GUI_CMD_SCREEN_CAPTURE = 0x20B04,
  GUI_CMD_CLEAR_CONSOLE = 0x20B05,
  GUI_CMD_SET_HELP_TEXT = 0x20B06,  // P1 string id, P2 HII handle
  GUI_CMD_LOAD_PROFILE = 0x20B07,
  GUI_CMD_SAVE_PROFILE = 0x20B08,
  GUI_CMD_SHOW_NOTICE = 0x20B09,
  GUI_CMD_OPEN_SPD_INFO = 0x20B0A,
  GUI_CMD_OPEN_LANGUAGE_QUESTION = 0x20B0D,
  GUI_CMD_GET_SETTINGS_RECORD = 0x20B0F,
  GUI_CMD_GET_MILLISECONDS = 0x20B11,
  GUI_CMD_RESET_RESOLUTION = 0x20B12,
  GUI_CMD_GET_SEARCH_HISTORY = 0x20B13,  // P1 string list, P2 its size in characters
  GUI_CMD_SET_SEARCH_HISTORY = 0x20B14,
  GUI_CMD_OPEN_SPD_SETUP = 0x20B15,
  GUI_CMD_KEY_PROMPT = 0x20B16,
  GUI_CMD_OPTION_SEARCH = 0x20B17,
  GUI_CMD_POPUP_LIST_OPEN = 0x20B40,
  GUI_CMD_POPUP_LIST_LAYOUT = 0x20B41,
  GUI_CMD_POPUP_LIST_SET_TEXTS = 0x20B42,
  GUI_CMD_POPUP_LIST_CLOSE = 0x20B43,
  GUI_CMD_POPUP_LIST_SET_ROW = 0x20B44,
  GUI_CMD_POPUP_LIST_SELECT = 0x20B45,
  GUI_CMD_POPUP_LIST_SET_OWNER = 0x20B46,
  GUI_CMD_POPUP_LIST_SET_SCROLL = 0x20B47,
  GUI_MSG_POPUP_LIST_SCROLLED = 0x20B48,  // from the popup to its owner routine
  GUI_CMD_POPUP_LIST_PROBE = 0x20B49,     // answers 0 only while the popup is open
  GUI_MSG_POPUP_LIST_CLOSED = 0x20B4A,    // to every window
  GUI_CMD_POPUP_LIST_RUN = 0x20B4B,
  GUI_CMD_JOURNAL_RENDER = 0x20B80,
  GUI_CMD_JOURNAL_UNDO = 0x20B81,
  GUI_CMD_JOURNAL_CLEAR = 0x20B82,
  GUI_CMD_JOURNAL_ENABLE = 0x20B83,
  GUI_CMD_JOURNAL_TIME = 0x20B84,
  GUI_CMD_JOURNAL_POINTER = 0x20B85,
  GUI_CMD_UI_SETTING_CHANGED = 0x20B88,  // P1 kind, P2 value
};

// P1 of GUI_MSG_NOTIFY_CLICKED. The header commands are also the window ids of their buttons.
enum GUI_CLICK_COMMAND : uint32_t {
  GUI_CMD_SAVE_AND_EXIT = 8005,
  GUI_CMD_GENERAL_HELP = 8100,
  GUI_CMD_DISCARD_AND_EXIT = 8101,
  GUI_CMD_HEADER_CLOCK = 0xA0001000,
  GUI_CMD_HEADER_HELP = 0xA0001001,
  GUI_CMD_HEADER_CAPTURE = 0xA0001002,
  GUI_CMD_HEADER_SEARCH = 0xA0001003,
  GUI_CMD_HEADER_LANGUAGE = 0xA0001004,
  GUI_CMD_EASY_MODE_SWITCH = 0xA2000100,
  GUI_CMD_ADMINISTRATOR_PASSWORD = 0x576002,  // to the easy-mode screen
  GUI_CMD_USER_PASSWORD = 0x576003,           // likewise
};

// P1 of GUI_MSG_ENGINE_EXIT.
enum GUI_EXIT_CODE : uint32_t {
  GUI_EXIT_NONE = 0,
  GUI_EXIT_SAVE_AND_EXIT = 1,
  GUI_EXIT_DISCARD_AND_EXIT = 2,
  GUI_EXIT_SAVE_AND_STAY = 3,
};

enum GUI_SPECIAL_WINDOW : uint32_t {
  GUI_SPECIAL_DESKTOP = 0,
  GUI_SPECIAL_ADVANCED_SCREEN = 1,
  GUI_SPECIAL_EASY_SCREEN = 2,
  GUI_SPECIAL_MODAL = 3,
  GUI_SPECIAL_CURRENT_PAGE = 4,
  GUI_SPECIAL_PARENT = 0xFFFF,
};

inline constexpr uint32_t GUI_NAV_ACCEPT_DIAGONAL = 0x1;
inline constexpr uint32_t GUI_TAB_BACKWARDS = 0x1;
inline constexpr uint32_t GUI_TAB_WRAP = 0x1000;
