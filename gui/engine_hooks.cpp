// Fills the table of routines that the setup engine calls.
#include "gui/controls/questions/text_lines.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/hooks/dialog_hooks.h"
#include "gui/engine/hooks/list_hooks.h"
#include "gui/pages/favorites/favorites_page.h"

// constinit makes the compiler fill the table, so its entries are in place before any code of the
// driver runs and no start-up order matters. Designated initialisers have to follow the order in
// which ENGINE_HOOK_TABLE declares its fields: a new hook goes at its field's place, not simply at
// the end. A field left out here gets its default, which for a plain function pointer is null.
constinit ENGINE_HOOK_TABLE gEngineHooks = {
    .MapFavoriteToSourcePage = MapFavoriteToSourcePage,
    .ClearFavoritesPage = ClearFavoritesPage,
    .RefreshFavoritesPage = RefreshFavoritesPage,
    .JournalSettingChange = JournalSettingChange,
    .JournalUndoLast = JournalUndoLast,
    .JournalRenderText = JournalRenderText,
    .JournalClear = JournalClear,
    .JournalEnable = JournalEnable,
    .JournalTimeChange = JournalTimeChange,
    .JournalPointerChange = JournalPointerChange,
    .ListSelectHook = ListSelectHook,
    .ReadKeyHook = ReadKeyHook,
    .MessageBoxHook = MessageBoxHook,
    .OpenEnginePopupList = OpenEnginePopupList,
    .PopupListNavigate = PopupListNavigate,
    .OptionPopupHook = OptionPopupHook,
    .CloseEnginePopupList = CloseEnginePopupList,
    .GetControlTextLines = GetControlTextLines,
    .TextInputHook = TextInputHook,
    .TextInputExHook = TextInputExHook,
    .MenuDialogHook = MenuDialogHook,
    .GuiPostCode = GuiPostCode,
};
