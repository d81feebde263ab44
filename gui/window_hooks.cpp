// Fills the table through which hints, hot keys and global commands reach the controls and pages.
#include "gui/controls/dialogs/key_prompt.h"
#include "gui/controls/popups/hint_popup.h"
#include "gui/controls/popups/option_list_popup.h"
#include "gui/engine/window/window_system.h"
#include "gui/forward_declarations.h"
#include "gui/pages/fans/fan_page.h"
#include "gui/pages/lighting/rgb_page.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/settings/profile_menu.h"
#include "gui/pages/spd/spd_page.h"
#include "gui/pages/update/update_page.h"

constinit const WindowHooks gWindowHooks = {
    .ShowHintPopup = CtlShowHintPopup,
    .ShowKeyPrompt = CtlShowKeyPrompt,
    .OpenOptionListPopup = OpenOptionListPopup,
    .MarkNextPopupAsLanguageChoice = MarkNextPopupAsLanguageChoice,
    .OpenFanControlPage = OpenFanControlPage,
    .OpenRgbLightingPage = OpenRgbLightingPage,
    .OpenBiosUpdatePage = OpenBiosUpdatePage,
    .OpenSpdSetupPage = OpenSpdSetupPage,
    .RunSettingsProfileMenu = RunSettingsProfileMenu,
    .GoToFavoritesPage = GoToFavoritesPage,
};
