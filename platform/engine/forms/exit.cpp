// The Save & Exit tab.
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/boot_devices.h"
#include "record/gui_message_ids.h"

namespace forms {
namespace {

// Argument is a plain number in the item; this cast undoes the std::to_underlying in Does.
void RunCommand(const FormContext& context, const Item& item) { context.Run(static_cast<Command>(item.Argument)); }
void BootNow(const FormContext& context, const Item& item) { context.BootNow(item.Argument); }

// Going through this helper keeps the number in an item and the handler that reads it in step.
constexpr Item Does(Text prompt, Command command) { return Action(prompt, RunCommand, std::to_underlying(command)); }

// The item carries the option's Number, not its place in kBootOptions, and BootNow passes that
// number on.
constexpr Item Boots(const BootOption& option) {
  return Action(option.Name, BootNow, option.Number).Help(u"Starts from this device once. Changes are not saved.");
}

// The boot entries are picked by hand, so a new option in kBootOptions does not appear here by
// itself. Option 3 is marked Hidden and is left out. The two profile entries post a message to the
// desktop instead of running a Command.
constexpr Item kSaveAndExit[] = {
    Does(u"Save & Exit Setup", Command::SaveAndExit).Help(u"Saves the changes and restarts."),
    Does(u"Exit Without Saving", Command::DiscardAndExit).Help(u"Leaves setup and forgets the changes."),
    Does(u"Save Changes", Command::Save).Help(u"Saves the changes and stays in setup."),
    Gap(),
    Does(u"Load Optimized Defaults", Command::LoadDefaults)
        .Help(u"Returns every setting to what the board shipped with."),
    Does(u"Load Previous Values", Command::RestorePrevious).Help(u"Returns every setting to what was saved last."),
    Gap(),
    Subtitle(u"Boot Override"),
    Boots(kBootOptions[0]),
    Boots(kBootOptions[1]),
    Boots(kBootOptions[2]),
    Gap(),
    Action(u"Save Profiles", PostToDesktop, GUI_CMD_SAVE_PROFILE).Help(u"Keeps all settings in a slot or a file."),
    Action(u"Load Profiles", PostToDesktop, GUI_CMD_LOAD_PROFILE).Help(u"Takes all settings from a slot or a file."),
};

constexpr Form kForms[] = {{.Id = kFormSaveAndExit, .Title = kSaveAndExitTitle, .Items = kSaveAndExit, .IsTab = true}};

}  // namespace

constinit const FormSet kExitForms = {.Forms = kForms};

}  // namespace forms
