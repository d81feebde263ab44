/*
 * Binds the global gEngine to a real engine opened on a test's forms and puts a recorder in place
 * of the window layer. The constructor opens the engine, attaches the hooks, then fills gEngine
 * from the engine's items, and switches journalling on last. The destructor takes this global
 * state back down, so messages collected in gPosted last for one test.
 */
#include "gui/engine/forms/tests/forms_fixture.h"

#include "gui/engine/forms/journal.h"
#include "gui/engine/window/messages.h"

constinit ENGINE_BINDING gEngine{};
std::vector<PostedMessage> gPosted;

EFI_STATUS WndPostMessage(GUI_WINDOW* /*window*/, uint32_t id, GUI_WORD p1, GUI_WORD p2) {
  gPosted.push_back({id, p1, p2});
  return EFI_SUCCESS;
}

namespace {

constexpr ENGINE_HOOK_TABLE kHooks = [] {
  ENGINE_HOOK_TABLE hooks{};
  hooks.JournalSettingChange = JournalSettingChange;
  hooks.JournalTimeChange = JournalTimeChange;
  hooks.JournalClear = JournalClear;
  // False is the answer for Ok or Yes, so a box the engine raises is accepted at once.
  hooks.MessageBoxHook = [](const ENGINE_MESSAGE_BOX*, uint8_t) { return false; };
  return hooks;
}();

}  // namespace

FormsFixture::FormsFixture(const forms::FormSet& forms) {
  OpenWithDefaults(forms);
  Attach(kHooks);
  gEngine.Services = &Services();
  gEngine.App = &App();
  gEngine.Utilities = &Utilities();
  gEngine.DynamicHandle = DynamicHandle();
  gEngine.EngineHandle = EngineItem<void>(ENGINE_ITEM_ENGINE_HII_HANDLE);
  gEngine.CallbackMethods = EngineItem<ENGINE_CALLBACK_METHODS>(ENGINE_ITEM_CALLBACK_METHODS);
  gEngine.Languages = {EngineItem<ENGINE_LANGUAGE_RECORD>(ENGINE_ITEM_LANGUAGE_TABLE),
                       *EngineItem<uint32_t>(ENGINE_ITEM_LANGUAGE_COUNT)};
  gEngine.CurrentLanguage = EngineItem<char>(ENGINE_ITEM_CURRENT_LANGUAGE);
  gEngine.VarStores = EngineItem<ENGINE_OFFSET_TABLE>(ENGINE_ITEM_VARSTORE_TABLE);
  gEngine.PageData = EngineItem<uint8_t>(ENGINE_ITEM_PAGE_DATA);
  gEngine.PageOffsets = EngineItem<ENGINE_OFFSET_TABLE>(ENGINE_ITEM_PAGE_OFFSETS);
  gEngine.ControlData = EngineItem<uint8_t>(ENGINE_ITEM_CONTROL_DATA);
  for (uint64_t i = 0; i < kEngineControlClassCount; ++i)
    gEngine.ControlMethods[i] = EngineItem<ENGINE_CONTROL_METHODS>(ENGINE_NUMBER{ENGINE_ITEM_CONTROL_METHODS + i});
  JournalEnable(true);
}

FormsFixture::~FormsFixture() {
  JournalEnable(false);
  // These globals outlive the fixture and are reset by hand; the journal is emptied while gEngine
  // is still bound.
  JournalClear(false);
  gEngine = {};
  gEngineDialogActive = false;
  gShowOptionPopup = nullptr;
  gPosted.clear();
}
