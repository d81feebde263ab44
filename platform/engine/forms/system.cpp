// The System Info tab: what the machine is, its clock and the language.
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/board_options.h"
#include "platform/engine/forms/readings.h"
#include "platform/engine/language_table.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_class.h"
#include "record/gui_message_ids.h"

namespace forms {
namespace {

constexpr uint32_t kDialogWindowId = 0x8E00;
constexpr uint32_t kCreditsTitle = 0xF8000 + 208;    // among the graphical setup's own strings
constexpr uint32_t kLanguageGreeting = 0xF8000 + 1;  // likewise: the language's name
constexpr GUI_SIZE kLanguagePageContent = {584, 290};

// No window of the graphical setup opens these dialogs, so the forms do. The argument is the window class.
void OpenDialog(const FormContext& context, const Item& item) {
  const GUI_TOOLKIT_PROTOCOL* toolkit = context.Toolkit;
  if (toolkit == nullptr) return;
  auto* screen =
      toolkit->WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_CURRENT_PAGE, 0).As<GUI_WINDOW*>();
  GUI_WINDOW* dialog =
      toolkit->WndCreate(kDialogWindowId, screen, 0, 0, 800, 600, kCreditsTitle, 0, item.Argument, nullptr);
  if (dialog == nullptr) return;
  // The language page brings its own title, and leaves its size and its greeting to us.
  if (item.Argument == GUI_CLASS_LANGUAGE_PAGE) {
    dialog->Hint = kLanguageGreeting;
    toolkit->CtlFitAndCenterDialog(dialog, kLanguagePageContent);
  }
  toolkit->WndRunModal(dialog);
}

constexpr Item kSystemInfo[] = {
    Info(u"Model Name", kBoardName),
    Info(u"BIOS Version", kFirmwareVersion),
    Info(u"BIOS Date", kFirmwareDate),
    Info(u"BIOS ID", kFirmwareId),
    Gap(),
    Info(u"Processor Type", Live(ProcessorName)),
    Info(u"Processor CPUID", Live(ProcessorSignature)),
    Info(u"Microcode Level", Live(MicrocodeLevel)),
    Reading(u"Processor Speed", ProcessorSpeed),
    Reading(u"Processor Clock", BaseClock),
    Info(u"Installed Memory", Live(InstalledMemory)),
    Gap(),
    OneOf(u"System Language", kLanguageField, kLanguageOptions).Help(u"The language of this utility."),
    Date(u"System Date").Help(u"Enter moves between month, day and year."),
    Time(u"System Time").Help(u"Enter moves between hour, minute and second."),
    Gap(),
    Submenu(u"Asset Information", kFormAsset).Help(u"What identifies this machine in an inventory."),
    Action(u"Update BIOS", PostToDesktop, GUI_CMD_OPEN_BIOS_UPDATE).Help(u"Installs a new firmware from a drive."),
    Action(u"Browse Languages", OpenDialog, GUI_CLASS_LANGUAGE_PAGE).Help(u"Shows all languages side by side."),
    Action(u"Credits", OpenDialog, GUI_CLASS_CREDITS_PAGE).Help(u"The open-source libraries in this firmware."),
};

// The serial number is a text row: a label row shows the word "label" where a value would stand.
constexpr Item kAsset[] = {
    StoredText(u"Current Asset Tag", BOARD_OPTION(AssetTag)).Help(u"The asset tag that the machine carries now."),
    Info(u"Serial Number", kBoardSerialNumber),
    Gap(),
    String(u"Asset Tag", BOARD_OPTION(AssetTag)).Help(u"Up to 16 characters of your choice."),
};

constexpr Form kForms[] = {
    {.Id = kFormSystemInfo, .Title = kSystemInfoTitle, .Items = kSystemInfo, .IsTab = true},
    {.Id = kFormAsset, .Title = u"Asset Information", .Items = kAsset},
};

constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_LANGUAGE_QUESTION, .Question = {kFormSystemInfo, u"System Language"}},
};

}  // namespace

constinit const FormSet kSystemForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
