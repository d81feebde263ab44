// The setup engine's model of the forms. Records describe pages and controls and live in blobs; objects are their
// run-time counterparts, reached through the application state. The graphical setup uses both in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "uefi/base.h"
#include "uefi/ifr.h"
#include "uefi/system_table.h"

struct ENGINE_CONTROL_METHODS;
struct ENGINE_CONTROL_OBJECT;
struct ENGINE_LIST;

inline constexpr uint16_t kEngineFavoritesFormId = 0x2808;
inline constexpr size_t kEngineDrawBufferSize = 12'000'004;
inline constexpr size_t kEngineLanguageCodeSize = 16;
// FormatValue writes at most this many characters, the terminator included.
inline constexpr size_t kEngineValueTextSize = 32;

// Variable stores whose index has a meaning outside the engine.
enum ENGINE_STORE : uint32_t {
  ENGINE_STORE_SETUP = 0,
  ENGINE_STORE_LANGUAGE = 1,
  ENGINE_STORE_PASSWORDS = 5,  // the user's stored form, then the administrator's
  ENGINE_STORE_BOOT_ORDER = 7,
};

inline constexpr uint32_t ENGINE_PASSWORD_USER = 1;
inline constexpr uint32_t ENGINE_PASSWORD_ADMINISTRATOR = 2;
inline constexpr size_t kEnginePasswordSize = 40;  // bytes of a password's text, and of its stored form

// A count followed by that many offsets.
struct ENGINE_OFFSET_TABLE {
  uint32_t Count;

  std::span<uint32_t> Offsets() { return {reinterpret_cast<uint32_t*>(this + 1), Count}; }
  std::span<const uint32_t> Offsets() const { return {reinterpret_cast<const uint32_t*>(this + 1), Count}; }
};

struct ENGINE_STORE_RECORD {
  EFI_GUID VendorGuid;
  char16_t Name[50];
  uint32_t Attributes;
  uint16_t Size;
  uint16_t Reserved[3];
};
static_assert(offsetof(ENGINE_STORE_RECORD, Size) == 120);

struct ENGINE_LANGUAGE_RECORD {
  const char* AsciiCode;
  const char16_t* Code;
  const char16_t* Name;
  uint64_t Reserved;
};
static_assert(sizeof(ENGINE_LANGUAGE_RECORD) == 32);

// Page records follow a table of 32-bit offsets in their blob, so they are aligned to no more than that.
#pragma pack(push, 4)
struct ENGINE_PAGE_RECORD {
  EFI_HII_HANDLE Handle;
  uint16_t FormSetIndex;
  uint16_t FormId;
  uint16_t Reserved12;
  uint16_t TitleId;
  uint16_t PageIndex;
  uint16_t Reserved18;
  uint32_t Hidden;
  uint32_t Reserved24;
  uint32_t ControlCount;

  // Offsets into ENGINE_ITEM_CONTROL_DATA. They follow the record in the page blob, but not in a page object.
  std::span<uint32_t> ControlOffsets() { return {reinterpret_cast<uint32_t*>(this + 1), ControlCount}; }
  std::span<const uint32_t> ControlOffsets() const {
    return {reinterpret_cast<const uint32_t*>(this + 1), ControlCount};
  }
};
#pragma pack(pop)
static_assert(offsetof(ENGINE_PAGE_RECORD, FormId) == 10);
static_assert(offsetof(ENGINE_PAGE_RECORD, Handle) == 0);
static_assert(offsetof(ENGINE_PAGE_RECORD, TitleId) == 14);
static_assert(offsetof(ENGINE_PAGE_RECORD, ControlCount) == 28);
static_assert(sizeof(ENGINE_PAGE_RECORD) == 32);

// A page record made at run time, with room to grow.
struct ENGINE_COMPOSED_PAGE_RECORD {
  static constexpr size_t kMaxControls = 514;

  ENGINE_PAGE_RECORD Page;
  uint32_t ControlOffsets[kMaxControls];
};
static_assert(sizeof(ENGINE_COMPOSED_PAGE_RECORD) == 2088);

enum ENGINE_CONTROL_TYPE : uint16_t {
  ENGINE_CONTROL_NONE = 0,
  ENGINE_CONTROL_SUBMENU = 1,
  ENGINE_CONTROL_LABEL = 2,
  ENGINE_CONTROL_TEXT = 3,  // followed by a partner record that holds its question id
  ENGINE_CONTROL_DATE = 4,
  ENGINE_CONTROL_TIME = 5,
  ENGINE_CONTROL_ONE_OF = 6,
  ENGINE_CONTROL_MEMO = 8,
  ENGINE_CONTROL_TEXT_PARTNER = 9,
  ENGINE_CONTROL_CHECK_BOX = 10,
  ENGINE_CONTROL_NUMERIC = 11,
  ENGINE_CONTROL_STRING = 12,
  ENGINE_CONTROL_PASSWORD = 13,
  ENGINE_CONTROL_ORDERED_LIST = 14,
  ENGINE_CONTROL_POPUP_STRING = 15,
  ENGINE_CONTROL_POPUP_EDIT = 16,
  ENGINE_CONTROL_STORED_TEXT = 19,
  ENGINE_CONTROL_ACTION = 27,
};

enum ENGINE_CONDITION : uint8_t {
  ENGINE_CONDITION_NORMAL = 0,
  ENGINE_CONDITION_SUPPRESSED = 1,
  ENGINE_CONDITION_LOCKED = 2,
  ENGINE_CONDITION_GRAYED = 3,
};

// ENGINE_CONTROL_RECORD::Flags.
inline constexpr uint8_t ENGINE_RECORD_SHOWN = 0x01;
inline constexpr uint8_t ENGINE_RECORD_FIX_TARGET = 0x80;  // a submenu whose target page does not exist yet

struct ENGINE_CONTROL_RECORD {
  EFI_HII_HANDLE Handle;
  uint32_t StoreIndex;
  uint16_t QuestionId;  // 0: no callback
  uint16_t Reserved14[3];
  ENGINE_CONTROL_TYPE Type;
  uint16_t PageIndex;
  uint16_t TargetPageIndex;
  uint16_t Reserved26;
  uint8_t Flags;
  uint8_t RefreshInterval;  // in 100 ms; non-zero for a live control
  uint16_t Reserved30;
  uint16_t HelpId;
  uint16_t Reserved34[3];
  const EFI_IFR_OP_HEADER* Opcode;
  const void* Origin;  // the engine's own; null in records made by others
  uint16_t Reserved56;
  uint16_t ValueWidth;
  uint32_t Reserved60;
};
static_assert(offsetof(ENGINE_CONTROL_RECORD, Type) == 20);
static_assert(offsetof(ENGINE_CONTROL_RECORD, StoreIndex) == 8);
static_assert(offsetof(ENGINE_CONTROL_RECORD, QuestionId) == 12);
static_assert(offsetof(ENGINE_CONTROL_RECORD, PageIndex) == 22);
static_assert(offsetof(ENGINE_CONTROL_RECORD, TargetPageIndex) == 24);
static_assert(offsetof(ENGINE_CONTROL_RECORD, Flags) == 28);
static_assert(offsetof(ENGINE_CONTROL_RECORD, RefreshInterval) == 29);
static_assert(offsetof(ENGINE_CONTROL_RECORD, HelpId) == 32);
static_assert(offsetof(ENGINE_CONTROL_RECORD, Opcode) == 40);
static_assert(offsetof(ENGINE_CONTROL_RECORD, ValueWidth) == 58);
static_assert(sizeof(ENGINE_CONTROL_RECORD) == 64);

// ENGINE_CONTROL_OBJECT::UserWord belongs to the graphical setup.
inline constexpr uint64_t ENGINE_USER_LOADLINE = 0x1;
inline constexpr uint64_t ENGINE_USER_FAVORITE = 0x2;
inline constexpr uint64_t ENGINE_USER_EXCLUDED = 0x4;
inline constexpr uint64_t ENGINE_USER_COMPOSED = 0x8;
inline constexpr unsigned ENGINE_USER_SOURCE_PAGE_SHIFT = 8;
inline constexpr uint64_t ENGINE_USER_SOURCE_PAGE_MASK = uint64_t{0x3FF} << ENGINE_USER_SOURCE_PAGE_SHIFT;
inline constexpr unsigned ENGINE_USER_POSITION_SHIFT = 20;

enum ENGINE_SUBMENU_STYLE : uint8_t {
  ENGINE_SUBMENU_MARKED = 0,     // shown with a "+"
  ENGINE_SUBMENU_WITH_TEXT = 1,  // shown with kEngineSubmenuTextId
  ENGINE_SUBMENU_EXEC = 2,       // runs the object's Routine instead of opening a page
};
inline constexpr uint16_t kEngineSubmenuTextId = 59;  // in the engine's own package

struct ENGINE_OPTION_ENTRY {
  uint16_t StringId;
  uint64_t Value;
};
static_assert(sizeof(ENGINE_OPTION_ENTRY) == 16);
static_assert(offsetof(ENGINE_OPTION_ENTRY, Value) == 8);

struct ENGINE_OPTION_RECORD {
  static constexpr uint16_t kNoString = 0xFFFF;  // the engine formats the value itself

  uint16_t StringId;
  uint64_t Value;
  uint64_t Reserved[2];
  uint8_t Marked;  // a marked option cannot be chosen
};
static_assert(offsetof(ENGINE_OPTION_RECORD, Marked) == 32);
static_assert(offsetof(ENGINE_OPTION_RECORD, Value) == 8);
static_assert(sizeof(ENGINE_OPTION_RECORD) == 40);

// One-of and check box.
struct ENGINE_SELECTION_STATE {
  EFI_HII_HANDLE OptionHandle;
  uint16_t CurrentIndex;
  uint16_t OptionCount;
  ENGINE_OPTION_ENTRY* Options;  // pool memory; whoever replaces the list frees the old one
};

struct ENGINE_NUMERIC_STATE {
  char16_t MaskCharacter;
  uint64_t Minimum;
  uint64_t Maximum;
  uint64_t Current;
  uint64_t Step;
};

struct ENGINE_STRING_STATE {
  char16_t MaskCharacter;  // 0: the text is shown as it is
};

using ENGINE_EXEC_ROUTINE = void (*)(ENGINE_CONTROL_OBJECT* control, uint64_t argument);

struct ENGINE_CONTROL_OBJECT {
  ENGINE_CONTROL_METHODS* Methods;
  ENGINE_EXEC_ROUTINE Routine;
  void* Reserved16;
  uint64_t RoutineArgument;
  ENGINE_CONTROL_RECORD Record;
  uint64_t UserWord;
  uint16_t Column;
  uint16_t Row;
  uint16_t Width;
  uint16_t Height;
  uint8_t Attribute;  // display attribute; the page view keeps its "animated" mark here
  uint8_t Reserved113;
  bool Active;   // has the focus, or is busy with an action
  bool Editing;  // digits are being typed into it
  bool Hidden;   // a memo that is not to be shown
  uint8_t Reserved117[3];
  uint8_t FocusAttribute;
  uint8_t Reserved121[2];
  union {
    ENGINE_SUBMENU_STYLE SubmenuStyle;
    uint8_t SelectedField;  // date and time: 0 to 2
  };
  char16_t* Text;  // numeric, string and stored text; a caller of FormatValue may lend its own buffer
  EFI_TIME Time;   // date and time
  union {
    ENGINE_NUMERIC_STATE Numeric;
    ENGINE_SELECTION_STATE Selection;
    ENGINE_STRING_STATE String;
  };
};
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Record) == 32);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, UserWord) == 96);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Row) == 106);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Active) == 114);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, FocusAttribute) == 120);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, SubmenuStyle) == 123);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Text) == 128);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Time) == 136);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Selection.OptionHandle) == 152);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Selection.CurrentIndex) == 160);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Selection.OptionCount) == 162);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Selection.Options) == 168);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Numeric.Minimum) == 160);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Numeric.Maximum) == 168);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Record.ValueWidth) == 90);
static_assert(offsetof(ENGINE_CONTROL_OBJECT, Numeric.Current) == 176);

struct ENGINE_CELL_POSITION {
  uint16_t Column;
  uint16_t Row;
};

// The controls of a page, in order.
struct ENGINE_ITEM_LIST {
  uint64_t Reserved0[4];
  uint32_t Owner;  // 0: the page's own list; otherwise one that the engine draws around it
  uint32_t Reserved36[6];
  uint32_t ControlCount;
  uint32_t Capacity;
  int32_t SelectedRow;  // -1: none
  ENGINE_CONTROL_OBJECT** Controls;
  uint32_t PageIndex;
  uint32_t Reserved84[2];
  uint32_t FirstVisibleRow;
  uint64_t Reserved96;
  ENGINE_CELL_POSITION* Origin;
  ENGINE_CELL_POSITION* Extent;

  std::span<ENGINE_CONTROL_OBJECT*> All() const { return {Controls, ControlCount}; }
};
static_assert(offsetof(ENGINE_ITEM_LIST, Owner) == 32);
static_assert(offsetof(ENGINE_ITEM_LIST, ControlCount) == 60);
static_assert(offsetof(ENGINE_ITEM_LIST, Controls) == 72);
static_assert(offsetof(ENGINE_ITEM_LIST, FirstVisibleRow) == 92);
static_assert(offsetof(ENGINE_ITEM_LIST, Origin) == 104);

struct ENGINE_PAGE_OBJECT {
  uint64_t Reserved0[4];
  ENGINE_PAGE_RECORD Record;
  uint32_t Reserved64[3];
  uint32_t ListCount;
  ENGINE_ITEM_LIST** Lists;
};
static_assert(offsetof(ENGINE_PAGE_OBJECT, Record) == 32);
static_assert(offsetof(ENGINE_PAGE_OBJECT, ListCount) == 76);
static_assert(offsetof(ENGINE_PAGE_OBJECT, Lists) == 80);

enum ENGINE_ACTION_KIND : uint16_t {
  ENGINE_ACTION_NONE = 0,
  ENGINE_ACTION_KEY = 1,
  ENGINE_ACTION_TIMER = 2,
};

struct ENGINE_ACTION_RECORD {
  uint64_t Reserved0;
  ENGINE_ACTION_KIND Kind;
  uint16_t Reserved10;
  uint16_t ScanCode;
  char16_t Character;
  uint32_t ShiftState;
  uint32_t Reserved20[7];
};
static_assert(offsetof(ENGINE_ACTION_RECORD, ScanCode) == 12);
static_assert(offsetof(ENGINE_ACTION_RECORD, Kind) == 8);
static_assert(offsetof(ENGINE_ACTION_RECORD, Character) == 14);
static_assert(sizeof(ENGINE_ACTION_RECORD) == 48);

struct ENGINE_APP_STATE {
  uint64_t Reserved0[4];
  ENGINE_ACTION_RECORD* CurrentAction;
  uint32_t CurrentPage;  // may name no page: the option search parks it out of range
  uint32_t PageCount;
  ENGINE_PAGE_OBJECT** Pages;
  uint64_t Reserved56[4];
  bool Redraw;
  bool ClearBuffer;
  bool Exit;

  std::span<ENGINE_PAGE_OBJECT*> AllPages() const { return {Pages, PageCount}; }
};
static_assert(offsetof(ENGINE_APP_STATE, CurrentAction) == 32);
static_assert(offsetof(ENGINE_APP_STATE, CurrentPage) == 40);
static_assert(offsetof(ENGINE_APP_STATE, PageCount) == 44);
static_assert(offsetof(ENGINE_APP_STATE, Pages) == 48);
static_assert(offsetof(ENGINE_APP_STATE, Redraw) == 88);
static_assert(offsetof(ENGINE_APP_STATE, ClearBuffer) == 89);
static_assert(offsetof(ENGINE_APP_STATE, Exit) == 90);

struct ENGINE_TAB_ENTRY {
  uint64_t Reserved0;
  uint16_t PageIndex;
  uint16_t TitleId;
};
static_assert(sizeof(ENGINE_TAB_ENTRY) == 16);
static_assert(offsetof(ENGINE_TAB_ENTRY, PageIndex) == 8);
static_assert(offsetof(ENGINE_TAB_ENTRY, TitleId) == 10);

struct ENGINE_TAB_REQUEST {
  uint64_t Reserved0;
  uint16_t PageIndex;
};
static_assert(offsetof(ENGINE_TAB_REQUEST, PageIndex) == 8);

struct ENGINE_TAB_LIST {
  static constexpr size_t kMaxTabs = 8;

  uint64_t Reserved0;
  void (*Callback)(void* context, ENGINE_TAB_LIST* tabs, ENGINE_TAB_REQUEST* request);
  void* CallbackContext;
  ENGINE_TAB_REQUEST* Request;
  uint16_t Reserved32[45];
  uint16_t Count;
  uint32_t Reserved124[3];
  ENGINE_TAB_ENTRY* Entries;
};
static_assert(offsetof(ENGINE_TAB_LIST, Count) == 122);
static_assert(offsetof(ENGINE_TAB_LIST, Entries) == 136);

// Once page links are set, they name the tabs.
struct ENGINE_PAGE_LINK {
  EFI_GUID FormSetGuid;
  uint16_t FormId;
  EFI_HII_HANDLE Handle;
};
static_assert(offsetof(ENGINE_PAGE_LINK, Handle) == 24);
static_assert(offsetof(ENGINE_PAGE_LINK, FormId) == 16);
static_assert(sizeof(ENGINE_PAGE_LINK) == 32);

struct ENGINE_EXEC_ACTION {
  uint16_t Id;
  ENGINE_EXEC_ROUTINE Routine;
  uint64_t Argument;
};
static_assert(offsetof(ENGINE_EXEC_ACTION, Routine) == 8);
static_assert(sizeof(ENGINE_EXEC_ACTION) == 24);

// The opcode of a composed submenu that runs a routine.
struct [[gnu::packed]] ENGINE_EXEC_REF {
  static constexpr uint32_t kTag = 0x43455845;  // "EXEC"

  EFI_IFR_REF Ref;
  uint8_t Reserved15;
  uint32_t Tag;
  uint32_t Reserved20;
  ENGINE_EXEC_ROUTINE Routine;
  uint64_t Argument;
};
static_assert(offsetof(ENGINE_EXEC_REF, Tag) == 16);
static_assert(offsetof(ENGINE_EXEC_REF, Routine) == 24);
static_assert(offsetof(ENGINE_EXEC_REF, Argument) == 32);
static_assert(sizeof(ENGINE_EXEC_REF) == 40);

// Form ids and prompts from this number on stand for the engine's pre-defined names.
inline constexpr uint16_t kEnginePredefinedIdBase = 0xFE00;

enum PAGE_DESCRIPTOR_KIND : int16_t {
  PAGE_DESC_SELECT_PAGE = 0,  // form id, title (0: an existing page), kMakeCurrent
  PAGE_DESC_COMMIT = -1,
  PAGE_DESC_DYNAMIC_ONE_OF = -4,    // value width, prompt, help
  PAGE_DESC_COPY_BEFORE_END = -5,   // form id, start key, end key
  PAGE_DESC_COPY_AFTER_START = -6,  // form id, start key, end key
  PAGE_DESC_COPY_INCLUSIVE = -7,    // form id, start key, end key
  PAGE_DESC_ACTION = -8,            // action id, prompt, help
  PAGE_DESC_PAGE_LINK = -9,         // form id
  PAGE_DESC_TEXT = -10,             // -, prompt, second text
  PAGE_DESC_EXCLUDE = -11,          // form id, key
  PAGE_DESC_REF = -12,              // target form id, prompt, help
  PAGE_DESC_STATEMENT = -13,
  PAGE_DESC_SUBTITLE = -14,       // -, prompt
  PAGE_DESC_COPY_QUESTION = -15,  // form id, index or key or kAllControls, count or 0 (by key) or kByKeyAndExclude
};

// One step in composing pages at setup entry. The words hold ids up to 0xFFFF, hence unsigned.
struct PAGE_DESCRIPTOR {
  static constexpr uint16_t kMakeCurrent = 0xFFFF;
  static constexpr uint16_t kAllControls = 0xFFFF;
  static constexpr uint16_t kByKeyAndExclude = static_cast<uint16_t>(PAGE_DESC_EXCLUDE);

  PAGE_DESCRIPTOR_KIND Kind;
  uint16_t W1;
  uint16_t W2;
  uint16_t W3;
};
static_assert(sizeof(PAGE_DESCRIPTOR) == 8);
static_assert(offsetof(PAGE_DESCRIPTOR, W3) == 6);

enum ENGINE_LIST_KIND : uint32_t {
  ENGINE_LIST_PLAIN = 0,
  ENGINE_LIST_PASSIVE = 1,  // only displayed, never run modally
  ENGINE_LIST_OPTIONS = 2,
};

struct ENGINE_LIST_DESCRIPTION {
  uint32_t Style;
  uint16_t TitleId;
  const ENGINE_OPTION_RECORD* Rows;  // copied by the engine
  size_t RowCount;
  uint64_t Reserved[2];
};
static_assert(sizeof(ENGINE_LIST_DESCRIPTION) == 40);
static_assert(offsetof(ENGINE_LIST_DESCRIPTION, Rows) == 8);
static_assert(offsetof(ENGINE_LIST_DESCRIPTION, RowCount) == 16);

// `value` is null when the user left the list without choosing.
using ENGINE_LIST_CALLBACK = void (*)(ENGINE_CONTROL_OBJECT* control, ENGINE_LIST* list, const uint64_t* value,
                                      uint64_t argument);

// A selection list that the engine runs and the graphical setup shows.
struct ENGINE_LIST {
  ENGINE_CONTROL_OBJECT* Control;  // the question that it edits, or null
  ENGINE_CONTROL_RECORD Record;
  uint64_t Owner;
  ENGINE_LIST_KIND Kind;
  uint16_t RowHeight;
  uint16_t WidthInColumns;
  uint16_t HeightInRows;
  uint16_t CurrentIndex;
  uint16_t FirstVisible;
  uint16_t LastVisible;
  uint16_t RowCount;
  ENGINE_OPTION_RECORD* Rows;
  uintptr_t Text;        // a string id or a pointer to a text
  uintptr_t SecondText;  // likewise
  const char16_t* HeaderText;
  const char16_t* HeaderLabel;
  ENGINE_LIST_CALLBACK Callback;
  uint64_t CallbackArgument;
};
static_assert(offsetof(ENGINE_LIST, Record) == 8);
static_assert(offsetof(ENGINE_LIST, Owner) == 72);
static_assert(offsetof(ENGINE_LIST, Kind) == 80);
static_assert(offsetof(ENGINE_LIST, RowHeight) == 84);
static_assert(offsetof(ENGINE_LIST, CurrentIndex) == 90);
static_assert(offsetof(ENGINE_LIST, FirstVisible) == 92);
static_assert(offsetof(ENGINE_LIST, LastVisible) == 94);
static_assert(offsetof(ENGINE_LIST, RowCount) == 96);
static_assert(offsetof(ENGINE_LIST, Rows) == 104);
static_assert(offsetof(ENGINE_LIST, Text) == 112);
static_assert(offsetof(ENGINE_LIST, HeaderText) == 128);
static_assert(offsetof(ENGINE_LIST, Callback) == 144);
static_assert(sizeof(ENGINE_LIST) == 160);
