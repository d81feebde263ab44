#include "platform/engine/setup_run.h"

#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/languages.h"
#include "platform/engine/pages.h"
#include "platform/engine/passwords.h"
#include "platform/engine/stores.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"

namespace engine {
namespace {

constexpr uint32_t kNormalStartMode = 0;

void JournalUnsavedChangesCall(uint64_t /*unused*/, uint64_t /*unused*/, uint64_t /*unused*/, GUI_WINDOW* /*unused*/) {
  JournalUnsavedChanges();
}

// Runs the graphical setup until the user leaves it. True when they saved on the way out.
bool RunUntilExit(const GUI_TOOLKIT_PROTOCOL& toolkit) {
  uint64_t& wantsSave = gSession.Values[ENGINE_CHECK_SAVE_CHANGES];
  uint64_t& wantsExit = gSession.Values[ENGINE_CHECK_EXIT_SETUP];
  bool saveFailed = false;
  for (;;) {
    // Whoever merely raises the exit flag means: leave, and save nothing.
    wantsSave = 0;
    wantsExit = 1;
    gSession.App.Exit = false;
    toolkit.GuiRefreshFromEngine(false);
    // Entering the setup again empties the journal, once the loop runs; what the failed save left unsaved comes back
    // after that.
    if (saveFailed && toolkit.WndPostMessage != nullptr)
      toolkit.WndPostMessage(nullptr, GUI_MSG_CALL, &JournalUnsavedChangesCall, 0);
    toolkit.GuiRunEngineLoop();

    saveFailed = wantsSave != 0 && IsError(SaveStores());
    if (saveFailed) {
      // Staying keeps the user's changes.
      ReportSaveFailure();
    } else if (wantsExit != 0) {
      return wantsSave != 0;
    }
    // The next refresh fills the page again.
    if (PageOfForm(kEngineFavoritesFormId) != 0) gSession.Hooks->ClearFavoritesPage();
  }
}

}  // namespace

EFI_STATUS OpenSetup(const FormSet& forms) {
  RETURN_IF_ERROR(OpenSession(forms));
  if (const auto* services = FindProtocol<SETUP_HOOK_PROTOCOL>(gSetupHookProtocolGuid)) services->OnSetupEnter();
  return EFI_SUCCESS;
}

Result<SetupOutcome> RunSetup(const FormSet& forms) {
  const GUI_TOOLKIT_PROTOCOL& toolkit = *TRY(LocateProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid));
  RETURN_IF_ERROR(OpenSetup(forms));
  const ScopeExit close(CloseSession);
  RETURN_IF_ERROR(toolkit.GuiInitialize(HostCallback, kNormalStartMode));
  const ScopeExit shutDown(toolkit.GuiShutdown);
  const std::optional<SYSTEM_ACCESS> access = Authenticate();
  if (!access) return Fail(EFI_ACCESS_DENIED);
  // The variable services let only an administrator change the secure-boot settings, and only during the visit.
  WriteVariable(kSystemAccessName, gSystemAccessGuid, VARIABLE_BS, BytesOf(*access));
  const ScopeExit logOut([] { DeleteVariable(kSystemAccessName, gSystemAccessGuid); });

  const bool saved = RunUntilExit(toolkit);
  DiscardLanguage();
  return SetupOutcome{saved, gSession.BootOverride};
}

}  // namespace engine
