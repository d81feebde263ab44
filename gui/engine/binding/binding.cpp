/*
 * Fills gEngine, the shared record through which the driver reaches the setup engine, and wraps a
 * few firmware protocols. EngineExchangeTables comes first: it stores the host callback that
 * EngineRequest sends through, then the services that Fetch, EngineQuery and EngineItem
 * dereference without a check. EngineFetchItems depends on those services too and can be repeated
 * to refresh its pointers. The post code and the tuning delay use nothing from gEngine.
 */
#include "gui/engine/binding/binding.h"

#include <algorithm>
#include <iterator>

#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/util/helper_table.h"
#include "gui/engine/window/messages.h"
#include "lib/hardware.h"
#include "lib/protocols.h"
#include "protocol/setup_services.h"
#include "protocol/tune.h"

constinit ENGINE_BINDING gEngine{};

namespace {

constexpr uint16_t kDefaultTimerPort = 0x808;
constexpr uint8_t kDefaultTimerWidth = 24;

// A failed fetch sets the item to null instead of leaving the old pointer, so a repeated fetch
// cannot keep one that has gone stale.
template <typename T>
EFI_STATUS Fetch(ENGINE_NUMBER number, T*& item) {
  void* answer = nullptr;
  const EFI_STATUS status = gEngine.Services->GetItem(number, &answer);
  item = IsError(status) ? nullptr : static_cast<T*>(answer);
  return status;
}

void ChoosePmTimer() {
  // The defaults go in first, so they stand both when the hook protocol is missing and when the
  // hook gives no port.
  gEngine.TimerPort = kDefaultTimerPort;
  gEngine.TimerWidth = kDefaultTimerWidth;
  uint32_t port = 0;
  uint32_t width = 0;
  // The order matters: SetupHook is dereferenced only once the lookup has succeeded.
  if (IsError(LocateTimerPortService()) || !gEngine.SetupHook->GetTimerPort(&port, &width)) return;
  gEngine.TimerPort = static_cast<uint16_t>(port);
  gEngine.TimerWidth = static_cast<uint8_t>(width);
}

void EngineFetchStaticItems() {
  Fetch(ENGINE_ITEM_CONTROL_UTILITIES, gEngine.Utilities);
  Fetch(ENGINE_ITEM_DYNAMIC_HII_HANDLE, gEngine.DynamicHandle);
  Fetch(ENGINE_ITEM_ENGINE_HII_HANDLE, gEngine.EngineHandle);
  const auto* languageCount = EngineItem<const uint32_t>(ENGINE_ITEM_LANGUAGE_COUNT);
  const auto* languages = EngineItem<const ENGINE_LANGUAGE_RECORD>(ENGINE_ITEM_LANGUAGE_TABLE);
  // The span needs both the table and its length. If either is missing, Languages keeps what it
  // held.
  if (languageCount != nullptr && languages != nullptr) gEngine.Languages = {languages, *languageCount};
  Fetch(ENGINE_ITEM_CURRENT_LANGUAGE, gEngine.CurrentLanguage);
  Fetch(ENGINE_ITEM_VARSTORE_TABLE, gEngine.VarStores);
  Fetch(ENGINE_ITEM_CALLBACK_METHODS, gEngine.CallbackMethods);
  Fetch(ENGINE_ITEM_79, gEngine.Item79);

  // Only the low byte of this answer counts, so 0x100 would read as false. The two queries below
  // test all 64 bits.
  gEngine.Variant = static_cast<uint8_t>(EngineQuery(ENGINE_QUERY_VARIANT_FLAG)) != 0;
  const bool favorites = EngineQuery(ENGINE_QUERY_FAVORITES_ENABLED) != 0;
  gEngine.LobbyoMode = EngineQuery(ENGINE_QUERY_LOBBYO_MODE) != 0;
  gEngine.FavoritesAtEntry = favorites || gEngine.LobbyoMode;
}

void AskScreenLayout() {
  GUI_MESSAGE request = MakeMessage(nullptr, ENGINE_REQ_SCREEN_LAYOUT);
  // Without an answer Screen stays as it is, which after static initialisation means 127 columns
  // and 33 rows.
  if (!EngineRequest(request)) return;
  // The answer comes back in the request's own parameters, with the fifth number in Out.
  gEngine.Screen = {
      .Columns = request.P1.U32(),
      .Rows = request.P2.U32(),
      .RowsAboveText = request.P3.U32(),
      .Spare = {request.P4.U32(), GUI_WORD(request.Out).U32()},
  };
}

}  // namespace

bool EngineRequest(GUI_MESSAGE& request) {
  // Set beforehand, so that a missing callback, or a host that leaves the message alone, counts as
  // no answer.
  request.Result = ENGINE_RESULT_UNHANDLED;
  if (gEngine.HostCallback != nullptr) gEngine.HostCallback(&request);
  return request.Result == 0;
}

EFI_STATUS EngineExchangeTables(ENGINE_HOST_CALLBACK hostCallback) {
  ChoosePmTimer();
  gEngine.HostCallback = hostCallback;

  // The message works both ways: it carries the driver's tables out, and the host's reply
  // overwrites P1 with flags and P2 with the services.
  GUI_MESSAGE exchange =
      MakeMessage(nullptr, ENGINE_REQ_EXCHANGE_TABLES, &gGuiHelper, &gEngineHooks, gEngine.OptionHelper);
  if (!EngineRequest(exchange) || !exchange.P2.Bool()) return EFI_NOT_READY;
  // The flag is a negative one: when the bit is set, no backup is kept.
  gEngine.KeepSettingsBackup = (exchange.P1 & ENGINE_EXCHANGE_NO_BACKUP) == 0;
  // Must precede EngineFetchStaticItems, whose every fetch and query goes through Services.
  gEngine.Services = exchange.P2.As<ENGINE_SERVICES*>();
  EngineFetchStaticItems();
  AskScreenLayout();
  return EFI_SUCCESS;
}

EFI_STATUS EngineFetchItems() {
  Fetch(ENGINE_ITEM_APP_STATE, gEngine.App);
  Fetch(ENGINE_ITEM_PAGE_DATA, gEngine.PageData);
  Fetch(ENGINE_ITEM_PAGE_OFFSETS, gEngine.PageOffsets);
  Fetch(ENGINE_ITEM_PAGE_METHODS, gEngine.PageMethods);
  Fetch(ENGINE_ITEM_CONTROL_DATA, gEngine.ControlData);
  Fetch(ENGINE_ITEM_FRAME_METHODS, gEngine.FrameMethods);
  Fetch(ENGINE_ITEM_METHODS_13, gEngine.Methods13);
  Fetch(ENGINE_ITEM_METHODS_15, gEngine.Methods15);
  // The item numbers of the control classes are consecutive, so slot i holds item
  // ENGINE_ITEM_CONTROL_METHODS + i. ENGINE_BINDING::Methods subtracts the same base to find it.
  for (uint64_t i = 0; i < kEngineControlClassCount; ++i) {
    Fetch(static_cast<ENGINE_NUMBER>(ENGINE_ITEM_CONTROL_METHODS + i), gEngine.ControlMethods[i]);
  }
  Fetch(ENGINE_ITEM_WEEKDAY_NAMES, gEngine.WeekdayNames);
  Fetch(ENGINE_ITEM_DATE_EDIT_TEXT, gEngine.DateEditText);
  // The caller gets the status of this last fetch alone; an earlier item that failed shows only as
  // a null pointer.
  return Fetch(ENGINE_ITEM_TIME_EDIT_TEXT, gEngine.TimeEditText);
}

EFI_STATUS LocateTimerPortService() {
  // TRY leaves the function on failure with SetupHook still null, so a later call searches again.
  if (gEngine.SetupHook == nullptr)
    gEngine.SetupHook = TRY(LocateProtocol<SETUP_HOOK_PROTOCOL>(gSetupHookProtocolGuid));
  return EFI_SUCCESS;
}

// The progress codes that the setup may show: a range of its own, and two more.
constexpr uint64_t kFirstSetupPostCode = 0xA0;
constexpr uint64_t kLastSetupPostCode = 0xAF;
constexpr uint64_t kOtherSetupPostCodes[] = {0xD0, 0xD1};

EFI_STATUS GuiPostCode(uint64_t code) {
  // For example, 0xA5 passes by the range and 0xD1 by the list, while 0xB0 is refused.
  const bool belongsToSetup = (code >= kFirstSetupPostCode && code <= kLastSetupPostCode) ||
                              std::ranges::find(kOtherSetupPostCodes, code) != std::end(kOtherSetupPostCodes);
  if (!belongsToSetup) return EFI_UNSUPPORTED;
  // The cast loses nothing, since no accepted code is above 0xD1.
  PostCode(static_cast<uint8_t>(code));
  return EFI_SUCCESS;
}

EFI_STATUS GuiTuneDelay(uint32_t delay) {
  TUNE_PROTOCOL* tune = TRY(LocateProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid));
  void* part = nullptr;
  RETURN_IF_ERROR(tune->GetInterface(tune, &part, TUNE_INTERFACE_GUARD));
  const auto* guard = static_cast<TUNE_GUARD_INTERFACE*>(part);
  const TUNE_GUARD_REQUEST request = {TUNE_GUARD_WAIT, delay};
  return guard->Start(guard->Context, &request);
}
