// The driver's side of the boundary to the setup engine: the host callback, the engine's services and its items.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/setup_engine.h"
#include "uefi/base.h"

struct SETUP_HOOK_PROTOCOL;
struct SETUP_OPTION_HELPER_PROTOCOL;

// The engine's text screen, in characters.
struct ENGINE_SCREEN_LAYOUT {
  uint32_t Columns = 127;
  uint32_t Rows = 33;
  uint32_t RowsAboveText = 3;
  uint32_t Spare[2] = {};
};

struct ENGINE_BINDING {
  ENGINE_HOST_CALLBACK HostCallback;
  ENGINE_SERVICES* Services;  // never null during a run
  SETUP_OPTION_HELPER_PROTOCOL* OptionHelper;
  SETUP_HOOK_PROTOCOL* SetupHook;  // null when the board has none
  ENGINE_SCREEN_LAYOUT Screen;
  uint16_t TimerPort;
  uint8_t TimerWidth;

  // Read once, when the tables are exchanged.
  bool KeepSettingsBackup;
  bool Variant;  // ENGINE_QUERY_VARIANT_FLAG
  bool LobbyoMode;
  bool FavoritesAtEntry;
  ENGINE_CONTROL_UTILITIES* Utilities;
  ENGINE_CALLBACK_METHODS* CallbackMethods;
  EFI_HII_HANDLE DynamicHandle;
  EFI_HII_HANDLE EngineHandle;
  std::span<const ENGINE_LANGUAGE_RECORD> Languages;
  char* CurrentLanguage;  // ASCII, kEngineLanguageCodeSize bytes
  ENGINE_OFFSET_TABLE* VarStores;
  void* Item79;  // taken along with the others, though nothing here looks into it

  // Read again by every EngineFetchItems, since composing pages moves them.
  ENGINE_APP_STATE* App;
  uint8_t* PageData;
  ENGINE_OFFSET_TABLE* PageOffsets;
  uint8_t* ControlData;
  ENGINE_PAGE_METHODS* PageMethods;
  ENGINE_FRAME_METHODS* FrameMethods;
  void* Methods13;  // likewise
  void* Methods15;
  ENGINE_CONTROL_METHODS* ControlMethods[kEngineControlClassCount];
  const uint16_t* WeekdayNames;
  char16_t* DateEditText;
  char16_t* TimeEditText;

  // By item number, such as ENGINE_ITEM_LIST_METHODS.
  ENGINE_CONTROL_METHODS* Methods(ENGINE_NUMBER item) const {
    return ControlMethods[item - ENGINE_ITEM_CONTROL_METHODS];
  }
};

// Holds nothing outside a run.
extern constinit ENGINE_BINDING gEngine;

inline uint64_t EngineQuery(ENGINE_NUMBER number, uint64_t first = 0, uint64_t second = 0, uint64_t third = 0) {
  return gEngine.Services->Query(number, first, second, third);
}

inline uint64_t EngineCheck(ENGINE_NUMBER number, uint64_t value, uint64_t first = 0, uint64_t second = 0) {
  return gEngine.Services->Check(number, value, first, second);
}

// Null when the engine does not have the item.
template <typename T>
T* EngineItem(ENGINE_NUMBER number) {
  return gEngine.Services->Item<T>(number);
}

// Sends a request of the driver's own through the host callback. True when the engine answered it.
bool EngineRequest(GUI_MESSAGE& request);

// Chooses the PM timer and swaps tables with the engine. EFI_NOT_READY when the engine offers no services.
EFI_STATUS EngineExchangeTables(ENGINE_HOST_CALLBACK hostCallback);
EFI_STATUS EngineFetchItems();

// Finds SETUP_HOOK_PROTOCOL, unless gEngine.SetupHook already has it.
EFI_STATUS LocateTimerPortService();

// Shows one of the setup's own progress codes on the POST display; any other is EFI_UNSUPPORTED.
EFI_STATUS GuiPostCode(uint64_t code);

// Has the tuning back end wait for that many milliseconds, or microseconds when bit 31 is set.
EFI_STATUS GuiTuneDelay(uint32_t delay);
