// The setup engine's method and utility tables. All of them are writable: a plug-in may hook their slots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine/records.h"
#include "uefi/base.h"

enum ENGINE_NAVIGATION : uint32_t {
  ENGINE_NAVIGATE_UP = 1,
  ENGINE_NAVIGATE_DOWN = 2,
  ENGINE_NAVIGATE_NEXT = 10,      // the next value, or the next page of a list
  ENGINE_NAVIGATE_PREVIOUS = 11,  // likewise
  ENGINE_NAVIGATE_DIGIT = 12,
  ENGINE_NAVIGATE_LETTER = 14,
  ENGINE_NAVIGATE_POINT = 15,
  ENGINE_NAVIGATE_SPACE = 16,
  ENGINE_NAVIGATE_SIGN = 17,
  ENGINE_NAVIGATE_BACKSPACE = 18,
  ENGINE_NAVIGATE_HOME = 21,
  ENGINE_NAVIGATE_END = 22,
};

// One control class. The slots that take a list are filled only in ENGINE_ITEM_LIST_METHODS.
struct ENGINE_CONTROL_METHODS {
  // Makes `index` the current row and scrolls it into view; a null list is created first. Returns the list or null.
  ENGINE_LIST* (*CreateOrScrollList)(ENGINE_LIST* list, uint32_t index);
  // Takes a control object, or a list in ENGINE_ITEM_LIST_METHODS. The caller removes it from its item list.
  EFI_STATUS (*Release)(void* object, bool freeMemory);
  EFI_STATUS (*InitializeList)(ENGINE_LIST* list, const ENGINE_LIST_DESCRIPTION* description);
  EFI_STATUS (*Draw)(ENGINE_CONTROL_OBJECT* control);
  // An error means that the control has no use for the key.
  EFI_STATUS (*Action)(ENGINE_CONTROL_OBJECT* control, const ENGINE_ACTION_RECORD* action);
  EFI_STATUS (*SetListCallback)(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_LIST_CALLBACK callback,
                                uint64_t argument);
  // Fails for a control that cannot take the focus.
  EFI_STATUS (*SetFocus)(ENGINE_CONTROL_OBJECT* control, bool focused);
  EFI_STATUS (*SetPosition)(ENGINE_CONTROL_OBJECT* control, uint16_t column, uint16_t row);
  EFI_STATUS (*SetSize)(ENGINE_CONTROL_OBJECT* control, uint16_t columns, uint16_t rows);
  // Opens the popup through OpenEnginePopupList, sends it the rows and returns. Keys then arrive through the Action
  // of the list's control; on Enter or Esc the engine calls the list's callback and then CloseEnginePopupList.
  EFI_STATUS (*RunList)(ENGINE_LIST* list);
  EFI_STATUS (*CloseList)(ENGINE_LIST* list, uint64_t first, uint64_t second, uint64_t third);
};
static_assert(offsetof(ENGINE_CONTROL_METHODS, Draw) == 3 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_METHODS, Action) == 4 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_METHODS, SetFocus) == 6 * sizeof(void*));

struct ENGINE_PAGE_METHODS {
  void* Reserved[6];
  // Appends an empty page object made from the record to the application state, whose page array may move.
  EFI_STATUS (*AddPage)(ENGINE_APP_STATE* state, const ENGINE_PAGE_RECORD* record);
};
static_assert(offsetof(ENGINE_PAGE_METHODS, AddPage) == 6 * sizeof(void*));

struct ENGINE_FRAME_METHODS {
  // Appends a new control object made from a copy of the record; the list's control array may move.
  EFI_STATUS (*AddControl)(ENGINE_ITEM_LIST* list, const ENGINE_CONTROL_RECORD* record);
  // Frees what a control object owns, and builds it up again from its record.
  EFI_STATUS (*ResetControl)(ENGINE_CONTROL_OBJECT* control);
  EFI_STATUS (*InitializeControl)(ENGINE_CONTROL_OBJECT* control);
};

// The `action` of a question's callback.
inline constexpr uint32_t ENGINE_CALLBACK_CHANGED = 0;
inline constexpr uint32_t ENGINE_CALLBACK_RETRIEVE = 1;

struct ENGINE_CALLBACK_METHODS {
  void* Reserved0[3];
  void* Context;
  void* Reserved4[5];
  void (*LanguageChanged)(void* context);
  void* Reserved10;
  EFI_STATUS (*RunCallback)(EFI_HII_HANDLE handle, uint32_t action, uint64_t reserved, uint16_t questionId);
};
static_assert(offsetof(ENGINE_CALLBACK_METHODS, Context) == 3 * sizeof(void*));
static_assert(offsetof(ENGINE_CALLBACK_METHODS, LanguageChanged) == 9 * sizeof(void*));
static_assert(offsetof(ENGINE_CALLBACK_METHODS, RunCallback) == 11 * sizeof(void*));

enum ENGINE_INSPECTION : uint32_t {
  ENGINE_INSPECT_TITLE = 0,      // the id of the control's title string
  ENGINE_INSPECT_RAW_VALUE = 1,  // the stored bytes at an offset and width
};

enum ENGINE_CONTROL_KIND : uint32_t {
  ENGINE_KIND_ORDINARY = 0,
  ENGINE_KIND_PAGE_MENU = 4,  // has to be rebuilt when the page links change
  ENGINE_KIND_NOT_CLONABLE = 14,
};

enum ENGINE_DATE_ORDER : uint32_t {
  ENGINE_DATE_MONTH_DAY_YEAR = 0,
  ENGINE_DATE_YEAR_DAY_MONTH = 1,
  ENGINE_DATE_DAY_MONTH_YEAR = 2,
  ENGINE_DATE_YEAR_MONTH_DAY = 3,
};

// The mode word of GetLookupMode, and the flags of a lookup.
inline constexpr uint32_t ENGINE_LOOKUP_TRANSLATED = 1u << 1;  // the stored number stands for another value
inline constexpr uint32_t ENGINE_LOOKUP_PACKED = 1u << 4;      // with ENGINE_LOOKUP_PAIRED: the value is the high half
inline constexpr uint32_t ENGINE_LOOKUP_ACTIVE = 1u << 16;
inline constexpr uint32_t ENGINE_LOOKUP_PAIRED = 1u << 17;
inline constexpr uint32_t ENGINE_LOOKUP_IS_DEFAULT = 1u << 20;

struct ENGINE_VALUE_LOOKUP {
  uint64_t Value;
  uint32_t Result;
  uint32_t Flags;
};

// What an action submenu acts on.
struct ENGINE_ACTION_TARGET {
  static constexpr uint16_t kNone = 0xFFFE;

  uint32_t Reserved[25];
  uint32_t Pinned;  // 1: the submenu cannot become a favorite
};
static_assert(offsetof(ENGINE_ACTION_TARGET, Pinned) == 100);

// Everything that depends on a control's opcode or on the variable stores. Numbers in comments are slot numbers.
struct ENGINE_CONTROL_UTILITIES {
  // 0
  uint64_t (*Inspect)(const ENGINE_CONTROL_RECORD* record, ENGINE_INSPECTION what, size_t offset, size_t width);
  EFI_STATUS (*WriteValue)(uint32_t store, size_t offset, size_t width, const void* data);
  EFI_STATUS (*ReadValue)(uint32_t store, size_t offset, size_t width, void* data);
  // Appends a copy of the record to the control blob.
  EFI_STATUS (*CreateControlRecord)(const ENGINE_CONTROL_RECORD* record, uint32_t* offset);
  ENGINE_CONTROL_KIND (*GetControlKind)(const ENGINE_CONTROL_RECORD* record);
  // Lets the engine place a control of ENGINE_KIND_NOT_CLONABLE on a list in its own way.
  EFI_STATUS (*AdoptControl)(ENGINE_ITEM_LIST* list, ENGINE_CONTROL_OBJECT* control);
  EFI_STATUS (*WriteVariable)(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes, const void* data,
                              size_t size);
  uint32_t (*GetWeekday)(const EFI_TIME* date);  // 0 = Sunday
  // The stored form of a password, in pool memory; null on failure.
  void* (*EncodePassword)(const char16_t* text, size_t size);
  void (*ReloadControl)(ENGINE_CONTROL_OBJECT* control, const ENGINE_PAGE_RECORD* page);
  // 10: a date or time field, zero-padded to `digits`, into a buffer of `size` characters.
  void (*FormatField)(uint32_t value, uint32_t digits, char16_t* text, size_t size);
  // The value that a selection or numeric control shows. Selecting one does not store it; the next Enter does.
  uint64_t (*GetSelectedValue)(ENGINE_CONTROL_OBJECT* control);
  EFI_STATUS (*SelectValue)(ENGINE_CONTROL_OBJECT* control, uint64_t value);
  size_t (*GetValueWidth)(const ENGINE_CONTROL_RECORD* record);  // 0: no stored value
  ENGINE_CONDITION (*GetCondition)(const ENGINE_CONTROL_RECORD* record);
  // Points the object's current option at the stored value.
  void (*SyncCurrentOption)(ENGINE_CONTROL_OBJECT* control);
  // Stores the value of the object's current option; with `notify` the question's callback runs.
  EFI_STATUS (*ApplyCurrentOption)(ENGINE_CONTROL_OBJECT* control, const ENGINE_OPTION_ENTRY* options, bool notify);
  uint16_t (*GetPromptId)(const EFI_IFR_OP_HEADER* opcode);
  uint32_t (*GetMinimum)(const EFI_IFR_OP_HEADER* opcode);
  uint32_t (*GetMaximum)(const EFI_IFR_OP_HEADER* opcode);  // of a string or password: its length in characters
  // 20
  uint32_t (*GetStep)(const EFI_IFR_OP_HEADER* opcode);
  EFI_STATUS (*GetOptionRecords)(const ENGINE_CONTROL_RECORD* record, ENGINE_OPTION_RECORD* options, size_t count);
  uint16_t (*GetQuestionId)(const ENGINE_CONTROL_RECORD* record);
  uint16_t (*GetHelpId)(const EFI_IFR_OP_HEADER* opcode);
  uint16_t (*GetMemoPromptId)(const EFI_IFR_OP_HEADER* opcode);
  uint16_t (*GetTextValueId)(const EFI_IFR_OP_HEADER* opcode);
  uint16_t (*GetTextPromptId)(const EFI_IFR_OP_HEADER* opcode);
  // The caller frees both arrays. The handle and the two default indexes are optional.
  EFI_STATUS (*GetOptions)(const ENGINE_CONTROL_RECORD* record, EFI_HII_HANDLE* handle, uint16_t** stringIds,
                           uint64_t** values, uint16_t* count, uint16_t* defaultIndex, uint16_t* factoryIndex);
  // ENGINE_ACTION_TARGET::kNone when the submenu acts on nothing.
  uint16_t (*GetActionTarget)(const ENGINE_CONTROL_RECORD* record, const ENGINE_ACTION_TARGET** target);
  bool (*HasCallback)(const ENGINE_CONTROL_RECORD* record);
  // 30
  uint16_t (*GetValueOffset)(const EFI_IFR_OP_HEADER* opcode);
  uint16_t (*GetOpcodeWidth)(const EFI_IFR_OP_HEADER* opcode);
  EFI_STATUS (*ReadTime)(const ENGINE_CONTROL_RECORD* record, EFI_TIME* time);
  // How many values a selection or numeric control offers, and the first of them.
  size_t (*CountValues)(ENGINE_CONTROL_OBJECT* control, uint64_t* first);
  // Writes at most kEngineValueTextSize characters to the object's Text.
  void (*FormatValue)(ENGINE_CONTROL_OBJECT* control, uint64_t value, bool withUnit);
  // The value after or before `value`. At the end of the range `more` (optional) turns false and `value` comes back.
  uint64_t (*StepValue)(uint64_t value, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION direction, bool* more);
  // The position that a search from `position` settles on (direction 0 upwards, 1 downwards), or -1. The second
  // routine is for controls with ENGINE_LOOKUP_TRANSLATED.
  int64_t (*FindDefaultPosition)(ENGINE_CONTROL_OBJECT* control, uint64_t position, uint32_t direction,
                                 uint64_t argument);
  int64_t (*FindTranslatedDefaultPosition)(ENGINE_CONTROL_OBJECT* control, uint64_t position, uint32_t direction,
                                           uint64_t argument);
  bool (*NeedsConversion)(const ENGINE_CONTROL_RECORD* record);
  uint32_t (*GetListStyle)(const ENGINE_CONTROL_RECORD* record);
  // 40
  uint64_t (*ConvertValue)(const ENGINE_CONTROL_RECORD* record, uint64_t rawValue);
  // Makes GetLookupMode speak of this control.
  void (*PrepareLookup)(const ENGINE_CONTROL_RECORD* record);
  EFI_STATUS (*NotifyChanged)(const ENGINE_CONTROL_RECORD* record, uint16_t questionId, uint32_t action, bool redraw);
  // Makes the row with this value the list's current one.
  EFI_STATUS (*SelectListValue)(ENGINE_LIST* list, uint64_t value);
  void* Reserved44[5];
  ENGINE_DATE_ORDER (*GetDateOrder)();
  // 50
  bool (*IsWeekdayShown)();
  void* Reserved51[5];
  void (*MoveListRow)(ENGINE_LIST* list, ENGINE_NAVIGATION upOrDown);
  EFI_STATUS (*LookupValue)(const ENGINE_CONTROL_RECORD* record, ENGINE_VALUE_LOOKUP* lookup, uint64_t reserved);
  uint32_t (*GetLookupMode)();
  void* Reserved59[3];
  // 62
  void (*PrepareSave)(uint64_t reserved);
  void* Reserved63;
  void (*OpenPage)(uint32_t pageIndex);
  void* Reserved65;
  void (*RefreshControl)(const ENGINE_CONTROL_RECORD* record);
  void* Reserved67;
  // Masks of ENGINE_PASSWORD_USER and ENGINE_PASSWORD_ADMINISTRATOR.
  uint32_t (*GetInstalledPasswords)();
  uint32_t (*MatchPassword)(const char16_t* text);
};
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, WriteVariable) == 6 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, FormatField) == 10 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetValueWidth) == 13 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetPromptId) == 17 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetStep) == 20 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetOptions) == 27 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetValueOffset) == 30 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, FormatValue) == 34 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, ConvertValue) == 40 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, NotifyChanged) == 42 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetDateOrder) == 49 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, IsWeekdayShown) == 50 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, MoveListRow) == 56 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, GetLookupMode) == 58 * sizeof(void*));
static_assert(offsetof(ENGINE_CONTROL_UTILITIES, PrepareSave) == 62 * sizeof(void*));
static_assert(sizeof(ENGINE_CONTROL_UTILITIES) == 70 * sizeof(void*));
