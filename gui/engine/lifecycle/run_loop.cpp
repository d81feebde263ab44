// Entering the setup with the engine's current data, and running it until the user leaves.
#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/window.h"
#include "lib/pool.h"

namespace {

// The form from which the engine continues a signed update after the restart.
constexpr uint16_t kSignedUpdateForm = 1;

void Prefetch(EFI_HII_HANDLE handle, uint16_t id) {
  if (id != 0) FreePool(gEngine.Services->GetString(handle, id, kEngineEnglish));
}

// Takes the place of the engine's own drawing, which would otherwise be what loads these strings.
EFI_STATUS PrefetchControlStrings(ENGINE_CONTROL_OBJECT* control) {
  Prefetch(control->Record.Handle, ControlValueId(&control->Record));
  if (const ENGINE_PAGE_RECORD* page = FormPageRecord(control->Record.PageIndex)) Prefetch(page->Handle, page->TitleId);
  return EFI_SUCCESS;
}

// Keeps the engine's controls from drawing themselves for as long as it lives.
class SuppressedDrawing {
 public:
  SuppressedDrawing() {
    for (size_t i = 0; i < kEngineControlClassCount; ++i) {
      ENGINE_CONTROL_METHODS* methods = gEngine.ControlMethods[i];
      if (methods != nullptr) hooks_[i] = {methods, std::exchange(methods->Draw, PrefetchControlStrings)};
    }
  }

  // Backwards, since two classes may share a table.
  ~SuppressedDrawing() {
    for (size_t i = kEngineControlClassCount; i-- > 0;) {
      if (hooks_[i].Methods != nullptr) hooks_[i].Methods->Draw = hooks_[i].Draw;
    }
  }

  SuppressedDrawing(const SuppressedDrawing&) = delete;
  SuppressedDrawing& operator=(const SuppressedDrawing&) = delete;

 private:
  struct Hook {
    ENGINE_CONTROL_METHODS* Methods;
    decltype(ENGINE_CONTROL_METHODS::Draw) Draw;
  };

  Hook hooks_[kEngineControlClassCount] = {};
};

void EndRun(bool save, bool leaveSetup) {
  EngineCheck(ENGINE_CHECK_SAVE_CHANGES, save ? 1 : 0);
  gEngine.App->Exit = true;
  EngineCheck(ENGINE_CHECK_EXIT_SETUP, leaveSetup ? 1 : 0);
}

void ReportToEngine(EFI_STATUS outcome) {
  switch (outcome) {
    case EFI_VOLUME_CORRUPTED:
      gEngine.App->Redraw = true;
      gEngine.App->ClearBuffer = true;
      break;
    case EFI_NOT_STARTED:
      gEngine.Utilities->PrepareSave(0);
      EndRun(/*save=*/true, /*leaveSetup=*/true);
      break;
    case EFI_ALREADY_STARTED: EndRun(/*save=*/false, /*leaveSetup=*/true); break;
    case EFI_ABORTED: EndRun(/*save=*/true, /*leaveSetup=*/false); break;
    default: break;
  }
}

void EnterWithTabs(const ENGINE_TAB_LIST& tabs) {
  uint16_t titles[ENGINE_TAB_LIST::kMaxTabs] = {};
  uint32_t count = 0;
  uint32_t current = 0;
  for (; count < tabs.Count && count < ENGINE_TAB_LIST::kMaxTabs; ++count) {
    titles[count] = tabs.Entries[count].TitleId;
    if (tabs.Entries[count].PageIndex == gEngine.App->CurrentPage) current = count;
  }
  EngineCheck(ENGINE_QUERY_CURRENT_TAB, current);
  WndSendMessage(gWindows.Desktop, GUI_MSG_ENGINE_ENTER, current << 16 | count, &titles[0]);
}

bool IsRunning() { return gWindows.Desktop != nullptr && gEngine.App != nullptr && !gEngine.App->Exit; }

}  // namespace

void GuiRunEngineLoop() {
  JournalEnable(true);
  {
    const SuppressedDrawing suppressed;
    while (IsRunning()) ReportToEngine(WndRunMessageLoop());
  }
  JournalEnable(false);
}

void GuiRefreshFromEngine(bool reloadSettings) {
  if (gWindows.Desktop == nullptr) return;
  EngineFetchItems();
  if (!IsRunning()) return;

  const uint32_t entryPage = gEngine.App->CurrentPage;
  const ENGINE_PAGE_OBJECT* page = FormPageObject(entryPage);
  const bool continueUpdate =
      EngineQuery(ENGINE_QUERY_SIGNED_UPDATE) != 0 && page != nullptr && page->Record.FormId == kSignedUpdateForm;

  if (EngineQuery(ENGINE_QUERY_DYNAMIC_PAGES) != 0) gPageServices.BuildDynamicPages();
  if (reloadSettings) WndSendMessage(gWindows.Desktop, GUI_MSG_ENGINE_RELOAD_SETTINGS, GUI_RELOAD_ALL, /*p2=*/true);
  if (gEngine.FavoritesAtEntry) gEngineHooks.RefreshFavoritesPage(nullptr);
  // Only now, since composing pages can replace the tab list.
  if (const auto* tabs = PointerAt<const ENGINE_TAB_LIST>(EngineQuery(ENGINE_QUERY_TAB_BAR))) EnterWithTabs(*tabs);

  if (continueUpdate) {
    gEngine.App->CurrentPage = entryPage;
    WndPostMessage(gWindows.Desktop, GUI_MSG_ENGINE_SWITCH_MODE, /*p1=*/true);
  }
}
