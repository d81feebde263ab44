// The dialogs that belong to the desktop: the exit confirmation, the resolution lists and short notices.
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "lib/pool.h"
#include "lib/strings.h"

namespace {

constexpr size_t kModeListLength = 512;
constexpr size_t kNoticeLength = 384;
constexpr size_t kDebugLength = 256;
constexpr int32_t kNoticeSeconds = 1;
constexpr uint32_t kNoButton = 1;  // of Yes and No

using SizeLabel = std::array<char16_t, 16>;

}  // namespace

void ConfirmExit(bool save) {
  const ReentryGuard guard{STR_SAVE_AND_EXIT};
  if (!guard) return;

  // Esc opens the discarding one, so that Esc and Enter would lose every change were Yes its default.
  const uint32_t defaultButton = save ? 0 : kNoButton;
  const int32_t answer =
      gGuiToolkit.CtlMessageBox(STR_ARE_YOU_SURE, save ? STR_SAVE_AND_EXIT : STR_DISCARD_CHANGES_AND_EXIT,
                                MESSAGE_BOX_ICON_QUESTION | MESSAGE_BOX_YES_NO | MESSAGE_BOX_WITH_CHANGES |
                                    defaultButton << MESSAGE_BOX_DEFAULT_BUTTON_SHIFT);
  if (answer == MESSAGE_BOX_RESULT_YES) {
    if (gWindows.Modal != nullptr) WndDestroy(gWindows.Modal);
    gRunState.ExitCode = save ? GUI_EXIT_SAVE_AND_EXIT : GUI_EXIT_DISCARD_AND_EXIT;
    WndPostMessage(gWindows.Desktop, GUI_MSG_QUIT);
  }

  if (gRunState.ExitCode == GUI_EXIT_NONE) return;
  for (GUI_WINDOW& child : ChildrenOf(gWindows.Desktop)) WndSendMessage(&child, GUI_MSG_EXITING);
  WndSendMessage(gWindows.Desktop, GUI_MSG_EXITING);
}

void ShowDisplayModeList() {
  char16_t text[kModeListLength] = {};
  size_t length = 0;
  for (uint32_t mode = 0; mode < GraphicsOutput()->Mode->MaxMode; ++mode) {
    const SCREEN_SIZE size = QueryDisplayMode(mode);
    if (size.Width == 0) continue;
    char16_t line[32];
    const size_t added = Print(line, size == CurrentScreenSize() ? u"<%dx%d>\n" : u"%dx%d\n", size.Width, size.Height);
    if (length + added < kModeListLength) length = StrAppend(text, line);
  }
  gGuiToolkit.CtlMessageBox(text, STR_RESOLUTIONS, MESSAGE_BOX_ICON_INFORMATION);
}

EFI_STATUS ShowResolutionToggle() {
  UI_SETTINGS_RECORD* settings = UiSettings();
  if (settings == nullptr) return EFI_NOT_READY;
  // A copy, since the list can move while the dialog runs.
  const auto sizes = TRY(PoolArray<SCREEN_SIZE>::CopyOf(ResolutionCandidates()));
  const auto labels = TRY(PoolArray<SizeLabel>::Allocate(sizes.size()));
  const auto items = TRY(PoolArray<TextRef>::Allocate(sizes.size()));

  const auto count = static_cast<int32_t>(sizes.size());
  int32_t current = -1;
  for (int32_t i = 0; i < count; ++i) {
    Print(labels[i], u"%dx%d", sizes[i].Width, sizes[i].Height);
    items[i] = labels[i].data();
    if (sizes[i] == SCREEN_SIZE{settings->ScreenWidth, settings->ScreenHeight}) current = i;
  }

  const int32_t choice = gGuiToolkit.CtlSelectFromList(STR_RESOLUTION_TOGGLE, items.data(), count, current, nullptr);
  if (choice < 0 || choice >= count || choice == current) return EFI_ABORTED;
  settings->ScreenWidth = sizes[choice].Width;
  settings->ScreenHeight = sizes[choice].Height;
  ApplySavedResolution();
  return EFI_SUCCESS;
}

void GuiShowNoticeList(std::u16string_view format, std::span<const PrintArgument> arguments) {
  if (gWindows.Desktop == nullptr) return;
  char16_t text[kNoticeLength];
  PrintList(text, format, arguments);
  gGuiToolkit.CtlMessageBoxTimeout(text, STR_NOTICE, MESSAGE_BOX_OK, kNoticeSeconds);
}

void GuiDebugPrintList(std::u16string_view format, std::span<const PrintArgument> arguments) {
  char16_t text[kDebugLength];
  PrintList(text, format, arguments);
  // Where a board has a debug port, this is the line to send there; this one has none.
  char line[kDebugLength];
  size_t length = 0;
  for (; length + 1 < kDebugLength && text[length] != 0; ++length) {
    line[length] = text[length] < 0x80 ? static_cast<char>(text[length]) : '?';
  }
  line[length] = 0;
}
