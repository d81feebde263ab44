// Fills the table through which the desktop and the life cycle reach the pages.
#include "gui/controls/dialogs/input_form.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/composer/composer.h"
#include "gui/pages/advanced/top_bar.h"
#include "gui/pages/help/general_help.h"
#include "gui/pages/quick_access/quick_access.h"
#include "gui/pages/settings/date_time_editor.h"
#include "gui/pages/shared/header_buttons.h"
#include "gui/pages/shared/header_clock.h"

// The pages are reached through pointers, so a caller needs this table and not the pages' own
// headers. It is const and filled at compile time, so no entry can be swapped at run time.
// RunInputForm is the one entry whose function has another name, CtlRunInputForm.
constinit const PageServices gPageServices = {
    .CreateHeaderButtons = CreateHeaderButtons,
    .UpdateHeaderButtons = UpdateHeaderButtons,
    .CreateHeaderClock = CreateHeaderClock,
    .GetLanguageLabel = GetLanguageLabel,
    .CreateAdvTopBar = CreateAdvTopBar,
    .CreateAdvTopBarCompact = CreateAdvTopBarCompact,
    .OpenGeneralHelp = OpenGeneralHelp,
    .OpenDateTimeEditor = OpenDateTimeEditor,
    .ResetQuickAccessOrder = ResetQuickAccessOrder,
    .RunInputForm = CtlRunInputForm,
    .BuildDynamicPages = BuildDynamicPages,
    .FreeDynamicPages = FreeDynamicPages,
};
