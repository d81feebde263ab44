// The one number space of the setup engine's GetItem, GetValue and SetValue services.
#pragma once

#include <cstdint>

// A "prompt" is a prompt string id; a "form key" is form id << 16 | prompt.
enum ENGINE_NUMBER : uint64_t {
  // Items. The comment names what the answer points to.
  ENGINE_ITEM_APP_STATE = 0,          // ENGINE_APP_STATE
  ENGINE_ITEM_PAGE_DATA = 1,          // the page blob, in pool memory; can be set
  ENGINE_ITEM_PAGE_OFFSETS = 2,       // ENGINE_OFFSET_TABLE at the head of the page blob; can be set
  ENGINE_ITEM_CONTROL_DATA = 3,       // the blob of ENGINE_CONTROL_RECORDs
  ENGINE_ITEM_LANGUAGE_TABLE = 8,     // ENGINE_LANGUAGE_RECORD array
  ENGINE_ITEM_LANGUAGE_COUNT = 9,     // uint32_t
  ENGINE_ITEM_CURRENT_LANGUAGE = 10,  // writable ASCII code, kEngineLanguageCodeSize bytes
  ENGINE_ITEM_PAGE_METHODS = 12,      // ENGINE_PAGE_METHODS
  ENGINE_ITEM_METHODS_13 = 13,
  ENGINE_ITEM_FRAME_METHODS = 14,  // ENGINE_FRAME_METHODS
  ENGINE_ITEM_METHODS_15 = 15,
  ENGINE_ITEM_CONTROL_METHODS = 16,  // 16 to 34: one writable ENGINE_CONTROL_METHODS for each control class
  ENGINE_ITEM_STRING_METHODS = 18,
  ENGINE_ITEM_LIST_METHODS = 20,
  ENGINE_ITEM_NUMERIC_METHODS = 23,
  ENGINE_ITEM_SELECTION_METHODS = 27,
  ENGINE_ITEM_PASSWORD_METHODS = 28,
  ENGINE_ITEM_SUBMENU_METHODS = 31,
  ENGINE_ITEM_ACTION_METHODS = 34,
  ENGINE_ITEM_VARSTORE_TABLE = 35,      // ENGINE_OFFSET_TABLE of ENGINE_STORE_RECORDs, counted from the table
  ENGINE_ITEM_DYNAMIC_HII_HANDLE = 43,  // the answer is the handle itself
  ENGINE_ITEM_ENGINE_HII_HANDLE = 44,   // likewise
  ENGINE_ITEM_CALLBACK_METHODS = 45,    // ENGINE_CALLBACK_METHODS
  ENGINE_ITEM_CONTROL_UTILITIES = 46,   // ENGINE_CONTROL_UTILITIES
  ENGINE_ITEM_WEEKDAY_NAMES = 58,       // seven uint16_t ids in the engine's own package, from Sunday
  ENGINE_ITEM_DATE_EDIT_TEXT = 59,      // the char16_t digits typed into a date field so far
  ENGINE_ITEM_TIME_EDIT_TEXT = 60,      // the same for a time field
  ENGINE_ITEM_SPD_SERVICE = 71,         // ENGINE_SPD_SERVICE
  ENGINE_ITEM_PROFILE_SERVICE = 72,     // ENGINE_PROFILE_SERVICE
  ENGINE_ITEM_ACTION_LIST = 73,         // ENGINE_EXEC_ACTION array, ended by id 0
  ENGINE_ITEM_QUICK_ACCESS_KEYS = 76,   // uint32_t groups {group key, form keys..., 0}, ended by 0
  ENGINE_ITEM_MEMORY_PANEL_INFO = 77,   // zero-terminated uint32_t entries
  ENGINE_ITEM_MEMORY_PANEL_KEYS = 78,   // zero-terminated uint32_t entries
  ENGINE_ITEM_79 = 79,
  ENGINE_ITEM_GRAPHICS_OUTPUT = 81,
  ENGINE_ITEM_FLASH_SERVICE = 87,

  // Values.
  ENGINE_QUERY_TAB_BAR = 4,  // ENGINE_TAB_LIST*; setting it makes the engine build the list anew
  ENGINE_QUERY_PAGE_LINK_FLAG = 5,
  ENGINE_QUERY_PAGE_LINK_TABLE = 6,  // ENGINE_PAGE_LINK* in pool memory, or null
  ENGINE_QUERY_PAGE_LINK_COUNT = 7,
  ENGINE_QUERY_CALLBACK_ACTIVE = 41,
  ENGINE_QUERY_SKIP_HIDDEN_BOOT = 42,
  ENGINE_QUERY_PAGE_BLOB_PART2_SIZE = 47,  // the page blob is: offset table, second part, page records
  ENGINE_QUERY_PAGE_TABLE_CAPACITY = 48,
  ENGINE_QUERY_PAGE_TABLE_SIZE = 49,
  ENGINE_QUERY_PAGE_RECORDS_CAPACITY = 50,
  ENGINE_QUERY_PAGE_RECORDS_SIZE = 51,
  ENGINE_QUERY_SCREEN_ROWS = 52,
  ENGINE_QUERY_CURRENT_TAB = 53,
  ENGINE_QUERY_DRAW_BUFFER = 54,      // kEngineDrawBufferSize bytes, or null
  ENGINE_QUERY_HEADER_ROW_FORM = 57,  // form id of the page with a key-hint row
  ENGINE_QUERY_CAPTURE_KEY_ALLOWED = 62,
  ENGINE_QUERY_FAVORITES_ENABLED = 63,
  ENGINE_QUERY_DYNAMIC_PAGES = 64,
  ENGINE_QUERY_SEARCH_ENABLED = 65,
  ENGINE_QUERY_KEEP_CLONES = 66,
  ENGINE_QUERY_MARK_DEFAULTS = 67,
  ENGINE_QUERY_VARIANT_FLAG = 68,
  ENGINE_QUERY_NOTICE_PENDING = 69,
  ENGINE_QUERY_BOOST_TEXT_ENABLED = 70,
  ENGINE_QUERY_QUICK_ACCESS_DEFAULTS = 75,  // zero-terminated uint32_t form keys
  ENGINE_QUERY_CPU_MODE_FLAG = 80,
  ENGINE_QUERY_BOOST_TEXT_ID = 82,
  ENGINE_QUERY_SIGNED_UPDATE = 84,
  ENGINE_QUERY_SIGNED_UPDATE_KIND = 85,
  ENGINE_QUERY_UPDATE_CHECK = 86,
  ENGINE_QUERY_TILE_QUESTION = 88,  // the status tile's main question; its three rows follow
  ENGINE_QUERY_TILE_ROW_1 = 89,
  ENGINE_QUERY_TILE_ROW_2 = 90,
  ENGINE_QUERY_TILE_ROW_3 = 91,
  ENGINE_QUERY_KEEP_DMI_DEFAULT = 93,
  ENGINE_QUERY_FAN_READOUT = 94,
  ENGINE_QUERY_ADVANCED_ONLY = 95,
  ENGINE_QUERY_SPD_INFO = 96,  // prompt << 16 | form id
  ENGINE_QUERY_RESOLUTION_RESET_ALLOWED = 98,
  ENGINE_QUERY_FAN_PAGE_AVAILABLE = 99,
  ENGINE_QUERY_CPU_MODE_STATE = 101,
  ENGINE_QUERY_CPU_MODE_QUESTION_A = 102,
  ENGINE_QUERY_CPU_MODE_QUESTION_B = 103,
  ENGINE_QUERY_LOBBYO_MODE = 104,
  ENGINE_QUERY_KEY_HINTS = 105,       // null-terminated array of texts
  ENGINE_QUERY_LOADLINE_NAMES = 106,  // array of nine texts
  ENGINE_QUERY_CPU_MODE_QUESTION = 108,
  ENGINE_QUERY_ROW_LAYOUT_KEY = 110,  // form id of the page with six-column memos
  ENGINE_QUERY_PROFILE_ACTIVE = 114,
  ENGINE_QUERY_PROFILE_NUMBER = 116,
  ENGINE_QUERY_MEMORY_PANEL_FORM = 119,
  ENGINE_QUERY_MEMORY_PANEL_FLAGS = 120,
  ENGINE_QUERY_LANGUAGE_QUESTION = 121,  // form key
  ENGINE_QUERY_MOUSE_SPEED = 122,
  ENGINE_QUERY_THEME_NUMBER = 123,
  ENGINE_QUERY_LANGUAGE_INDEX = 124,  // setting it changes the language
  ENGINE_QUERY_CPU_MODE_SUPPORTED = 125,
  ENGINE_QUERY_START_EASY = 127,
  ENGINE_QUERY_SEARCH_KEYWORDS = 128,  // double-zero-terminated word list
  ENGINE_QUERY_HIDE_LOGO = 132,

  // Settable values, and checks, whose answer is SetValue's result. The comment names the argument.
  ENGINE_CHECK_SAVE_CHANGES = 55,
  ENGINE_CHECK_EXIT_SETUP = 56,
  ENGINE_CHECK_STATUS_TEXT = 61,
  ENGINE_CHECK_ROW_LINES = 83,           // text id << 16 | form id; negative = no
  ENGINE_CHECK_UI_SETTING_KIND = 92,     // offset << 16 | store, width, data; answers an ENGINE_UI_SETTING
  ENGINE_CHECK_LOADLINE_OPTION = 107,    // prompt; non-zero = yes
  ENGINE_CHECK_QUICK_ACCESS_ITEM = 109,  // prompt; non-negative = a fan question
  ENGINE_CHECK_ROW_LINES_ALT = 111,      // text id << 16 | form id; negative = no, else the layout
  ENGINE_CHECK_STRING_FLAG_A = 112,      // form id; non-zero = wide text table
  ENGINE_CHECK_STRING_FLAG_B = 113,      // form id; non-zero = texts are tables
  ENGINE_CHECK_PROFILE_TEXT = 115,       // memory profile; answers a string id
  ENGINE_CHECK_SEARCH_ITEM = 126,        // prompt; EFI_UNSUPPORTED = leave it out
  ENGINE_CHECK_SEARCH_FORM = 129,        // form id; non-zero = leave it out
  ENGINE_CHECK_QUESTION_KEY = 130,       // a prompt answers an image id, a question key a fan selector's window id
  ENGINE_CHECK_FILE_SIZE = 131,          // size; 0 = acceptable
};

inline constexpr uint64_t kEngineNumberCount = 133;
inline constexpr uint64_t kEngineControlClassCount = 19;

// The "negative" answer of values and checks.
inline constexpr uint64_t kEngineNoAnswer = ~uint64_t{0};

// What ENGINE_CHECK_QUESTION_KEY answers for two questions of a fan's form: the ids of their windows on the fan page.
inline constexpr uint32_t ENGINE_FAN_POWER_SELECTOR = 0xB0005100;
inline constexpr uint32_t ENGINE_FAN_STEP_SELECTOR = 0xB0005101;

enum ENGINE_UI_SETTING : uint64_t {
  ENGINE_UI_SETTING_LANGUAGE = 0,
  ENGINE_UI_SETTING_MOUSE_SPEED = 1,
  ENGINE_UI_SETTING_THEME = 2,
  ENGINE_UI_SETTING_NONE = kEngineNoAnswer,
};
