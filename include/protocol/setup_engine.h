// The boundary between the setup engine, which owns the forms and their values, and the graphical setup, which shows
// them. The two exchange the tables declared here once, through the engine's host callback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine/methods.h"
#include "protocol/setup_engine/numbers.h"
#include "protocol/setup_engine/records.h"
#include "uefi/base.h"

struct GUI_MESSAGE;
struct EFI_KEY_DATA;

// Answers a request in place. Unless noted below, an answered request has Result 0.
using ENGINE_HOST_CALLBACK = void (*)(GUI_MESSAGE* request);

inline constexpr uint64_t ENGINE_RESULT_UNHANDLED = 0x7FFFFFFFFFFFFF80;

// In: helper table, hook table, option helper. Out: flags, ENGINE_SERVICES.
inline constexpr uint32_t ENGINE_REQ_EXCHANGE_TABLES = 0x20802;
// Out: text columns, text rows, rows above the text area, two spare numbers.
inline constexpr uint32_t ENGINE_REQ_SCREEN_LAYOUT = 0x20803;
// Out: count of default favorites, pointer to their 32-bit keys.
inline constexpr uint32_t ENGINE_REQ_SETTINGS_BLOCK = 0x20804;
inline constexpr uint32_t ENGINE_REQ_BUTTON_COMMAND = 0x20A01;  // in: button id
inline constexpr uint32_t ENGINE_REQ_UPDATE_PAGE_CLOSED = 0x20A08;
inline constexpr uint32_t ENGINE_REQ_SETTING_CHANGED = 0x20A0A;  // in: value
inline constexpr uint32_t ENGINE_REQ_START_MODE = 0x20A0B;       // Result: ENGINE_START_MODE
inline constexpr uint32_t ENGINE_REQ_SETTINGS_NOTICE = 0x20A0D;  // in: ENGINE_SETTINGS_NOTICE, pending value
inline constexpr uint32_t ENGINE_REQ_RELOAD_PAGES = 0x20A0E;
// In: `uint16_t*` and `const char16_t* const**` that receive the pre-defined names. Result: the PAGE_DESCRIPTOR table.
inline constexpr uint32_t ENGINE_REQ_PAGE_DESCRIPTORS = 0x20B10;

// Flag of the table exchange: keep no copy of the UI settings in the blob store.
inline constexpr uint32_t ENGINE_EXCHANGE_NO_BACKUP = 1u << 3;

enum ENGINE_START_MODE : uint64_t {
  ENGINE_START_SAVED = 0,
  ENGINE_START_EASY = 1,
  ENGINE_START_ADVANCED = 2,
};

enum ENGINE_SETTINGS_NOTICE : uint64_t {
  ENGINE_NOTICE_BEFORE_RELOAD = 0,
  ENGINE_NOTICE_AFTER_RELOAD = 1,
  ENGINE_NOTICE_PENDING_VALUE = 2,
};

inline constexpr char16_t kEngineEnglish[] = u"en-US";
// The pseudo-language in which a string carries its keyword or statement attribute.
inline constexpr char16_t kEngineKeywordLanguage[] = u"x-Oxu";
// Separates the columns of an engine text.
inline constexpr char16_t kEngineColumnSeparator = 0x7F;
// A string id with this bit names a string of the engine's own package.
inline constexpr uint32_t kEngineOwnStringBit = 0x8000;

// Accepted by GetString in place of the dynamic package's handle.
inline EFI_HII_HANDLE EngineAnyHandle() { return reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0}); }

using ENGINE_COMPARE = intptr_t (*)(const void* left, const void* right);

struct ENGINE_SERVICES {
  bool (*QueryFeature)(uint64_t feature);
  void (*Sort)(void* array, size_t count, size_t elementSize, ENGINE_COMPARE compare);
  void* Reserved2[2];
  // A pool copy that the caller frees, or null. A null language means the current one.
  char16_t* (*GetString)(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language);
  EFI_STATUS (*SetString)(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language, const char16_t* text);
  uint16_t (*NewString)(EFI_HII_HANDLE handle, const char16_t* text);  // 0 on failure
  EFI_STATUS (*GetItem)(ENGINE_NUMBER number, void** item);
  uint64_t (*GetValue)(ENGINE_NUMBER number, uint64_t first, uint64_t second, uint64_t third);
  uint64_t (*SetValue)(ENGINE_NUMBER number, uint64_t value, uint64_t first, uint64_t second);
  void* Reserved10;
  // ENGINE_RESULT_UNHANDLED for a key that means nothing to the engine.
  uint64_t (*HandleHotKey)(char16_t character, uint16_t scanCode, uint32_t shiftState);
  void* Reserved12;

  // GetItem, GetValue and SetValue for callers that have no use for the status or the extra arguments.
  template <typename T>
  T* Item(ENGINE_NUMBER number) const {
    void* item = nullptr;
    return GetItem(number, &item) == EFI_SUCCESS ? static_cast<T*>(item) : nullptr;
  }
  uint64_t Query(ENGINE_NUMBER number, uint64_t first = 0, uint64_t second = 0, uint64_t third = 0) const {
    return GetValue(number, first, second, third);
  }
  uint64_t Check(ENGINE_NUMBER number, uint64_t value, uint64_t first = 0, uint64_t second = 0) const {
    return SetValue(number, value, first, second);
  }
};
static_assert(sizeof(ENGINE_SERVICES) == 104);
static_assert(offsetof(ENGINE_SERVICES, GetString) == 4 * sizeof(void*));
static_assert(offsetof(ENGINE_SERVICES, HandleHotKey) == 11 * sizeof(void*));

// The low half of a message box's type; the high half is its default button.
enum ENGINE_BOX_TYPE : uint8_t {
  ENGINE_BOX_PLAIN = 0,
  ENGINE_BOX_OK = 1,
  ENGINE_BOX_OK_CANCEL = 2,
  ENGINE_BOX_YES_NO = 3,
  ENGINE_BOX_YES_NO_CANCEL = 4,
  ENGINE_BOX_NOTICE = 5,
  ENGINE_BOX_PROCEED_DISCARD = 7,
};
inline constexpr uint8_t ENGINE_BOX_TYPE_MASK = 0x0F;
inline constexpr unsigned ENGINE_BOX_DEFAULT_BUTTON_SHIFT = 4;

struct ENGINE_MESSAGE_BOX {
  EFI_HII_HANDLE Handle;
  uint16_t TitleId;
  uint16_t TextId;
};
static_assert(offsetof(ENGINE_MESSAGE_BOX, TitleId) == 8);
static_assert(offsetof(ENGINE_MESSAGE_BOX, TextId) == 10);

enum ENGINE_MENU_MODE : uint8_t {
  ENGINE_MENU_PASSWORD = 0,
  ENGINE_MENU_READ_ONLY = 1,
  ENGINE_MENU_PLAIN = 2,
};

// One labelled text of MenuDialogHook.
struct ENGINE_MENU_ENTRY {
  uint16_t StringId;
  uint8_t MaxLength;  // in characters, without the terminator
  ENGINE_MENU_MODE Mode;
  char16_t* Text;
};
static_assert(offsetof(ENGINE_MENU_ENTRY, Mode) == 3);
static_assert(offsetof(ENGINE_MENU_ENTRY, Text) == 8);
static_assert(sizeof(ENGINE_MENU_ENTRY) == 16);

// The routines of the graphical setup that the engine calls from its own processing.
struct ENGINE_HOOK_TABLE {
  void (*MapFavoriteToSourcePage)(ENGINE_CONTROL_RECORD* record);
  void (*ClearFavoritesPage)();
  void (*RefreshFavoritesPage)(ENGINE_ITEM_LIST* page);
  // Called before the store changes, so that the old value can still be read.
  EFI_STATUS (*JournalSettingChange)(uint32_t store, uint32_t offset, size_t width, const void* data);
  EFI_STATUS (*JournalUndoLast)();
  EFI_STATUS (*JournalRenderText)(char16_t** text, size_t* size, size_t lineLimit);
  EFI_STATUS (*JournalClear)(bool keepBuffers);
  int64_t (*JournalEnable)(bool on);
  EFI_STATUS (*JournalTimeChange)(const EFI_TIME* time);
  EFI_STATUS (*JournalPointerChange)(uint32_t formId, size_t width, const void* oldValue, const void* newValue);
  EFI_STATUS (*ListSelectHook)(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t footerId,
                               const ENGINE_OPTION_RECORD* options, uint16_t count, uint16_t* selected);
  EFI_STATUS (*ReadKeyHook)(EFI_KEY_DATA* key);
  // False when the user chose Ok or Yes.
  bool (*MessageBoxHook)(const ENGINE_MESSAGE_BOX* box, uint8_t type);
  // The last three arguments are for ENGINE_CONTROL_UTILITIES::Inspect.
  EFI_STATUS (*OpenEnginePopupList)(ENGINE_LIST* list, ENGINE_INSPECTION what, size_t offset, size_t width);
  EFI_STATUS (*PopupListNavigate)(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION navigation,
                                  uint64_t argument);
  EFI_STATUS (*OptionPopupHook)(ENGINE_CONTROL_OBJECT* control);
  // The last three arguments are for ENGINE_CONTROL_METHODS::CloseList.
  EFI_STATUS (*CloseEnginePopupList)(ENGINE_CONTROL_OBJECT* control, uint64_t first, uint64_t second, uint64_t third);
  // Returns the number of parts. Every output is optional.
  size_t (*GetControlTextLines)(ENGINE_CONTROL_OBJECT* control, char16_t** text, char16_t* separator,
                                const uint32_t** layout, uint32_t* columnCount, uint32_t* lineCount,
                                uint32_t* columnsPerLine);
  EFI_STATUS (*TextInputHook)(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);
  EFI_STATUS (*TextInputExHook)(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);
  EFI_STATUS (*MenuDialogHook)(EFI_HII_HANDLE handle, uint16_t titleId, const ENGINE_MENU_ENTRY* entries,
                               uint16_t count, uint64_t mustBeZero);
  EFI_STATUS (*GuiPostCode)(uint64_t code);
};
static_assert(sizeof(ENGINE_HOOK_TABLE) == 22 * sizeof(void*));

// ENGINE_ITEM_PROFILE_SERVICE: named snapshots of all settings.
struct ENGINE_PROFILE_SERVICE {
  void (*GetSlotRange)(bool forLoading, uint32_t* firstSlot, uint32_t* lastSlot, uint32_t* maxNameLength);
  // `text` holds textLength characters and a terminator, and is left empty for a slot that is not offered. `name`
  // holds the maximum name length and a terminator.
  void (*DescribeSlot)(bool forLoading, uint32_t slot, char16_t* text, size_t textLength, char16_t* name);
  bool (*LoadSlot)(uint32_t slot);
  bool (*SaveSlot)(uint32_t slot, const char16_t* name);
  // Answers the size of the blob, and fills a buffer that is large enough.
  void (*ExportSettings)(void* buffer, size_t* size);
  // 0, or the id of the string in the engine's own package that says what is wrong with the blob.
  uint32_t (*ImportSettings)(const void* blob, size_t size);
};

inline constexpr EFI_GUID gEngineDataProtocolGuid = Guid("DD908379-8E2D-4D65-805B-CCD05DA4235F");

// The owner's saved profiles, "SetupProfile1" to "SetupProfile8", each the settings of every store.
inline constexpr EFI_GUID gSetupProfileVariableGuid = Guid("3E8C7A14-D2B9-4C65-A0F3-95E1B7462D08");

struct ENGINE_DATA_PROTOCOL {
  uint64_t Revision;
  const ENGINE_SERVICES* Services;
  const uint32_t* PageCount;
  EFI_HII_HANDLE EngineHandle;
};
