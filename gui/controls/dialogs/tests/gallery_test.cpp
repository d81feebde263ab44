// Every dialog against its reference picture, in a current and a classic theme.
#include "gui/controls/dialogs/progress_dialog.h"
#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/dialogs/tests/sample_forms.h"
#include "gui/controls/display/progress_bar.h"

namespace {

// The worker is called repeatedly but acts only in the starting phase, so the bar rests at 40 for
// the picture. The log keeps ten lines and shows two of them, the newest. A worker is a plain
// function pointer and cannot capture `gui`, hence the static Toolkit().
void ShowProgress(GuiDesktop& gui) {
  const auto worker = [](GUI_WINDOW* dialog, void*) {
    if (dialog->Data != PROGRESS_STARTING) return EFI_SUCCESS;
    const auto send = GuiMachine::Toolkit().WndSendMessage;
    send(dialog, GUI_MSG_PROGRESS_SET_VALUE, 40, 0);
    send(dialog, GUI_MSG_PROGDLG_SET_LOG, 10, 2);
    for (const char16_t* line : {u"Slot 1", u"Slot 2", u"Slot 3"}) send(dialog, GUI_MSG_PROGDLG_LOG_LINE, line, 0);
    return EFI_SUCCESS;
  };
  gui->CtlRunProgressDialog(u"Writing the profile\nDo not turn the computer off", u"Memory Modules", worker, nullptr);
}

// The changes must be journalled before the box opens, or it would have none to list.
void ShowChanges(GuiDesktop& gui) {
  JournalSampleChanges();
  gui->CtlMessageBox(u"Save and exit?", u"Exit", MESSAGE_BOX_WITH_CHANGES | MESSAGE_BOX_YES_NO);
}

// The form opens through an engine hook, so the desktop is not used here, yet it must have been
// created with kSampleForms for the labels. The limit of 15 characters leaves room for a
// terminator in each buffer of 16.
void ShowInputForm(GuiDesktop& /*gui*/) {
  char16_t texts[2][16] = {u"125", u"secret"};
  RunSampleInputForm({{{SampleStringId(u"Power Limit"), 15, ENGINE_MENU_PLAIN, texts[0]},
                       {SampleStringId(u"Delay"), 15, ENGINE_MENU_PASSWORD, texts[1]}}});
}

// Show returns only when its dialog is closed, so texts and items on its own stack stay valid for
// as long as they are drawn.
struct Exhibit {
  const char* Name;
  void (*Show)(GuiDesktop& gui);
};

constexpr Exhibit kExhibits[] = {
    {"message",
     [](GuiDesktop& gui) {
       gui->CtlMessageBox(u"The memory profile has changed.\r\nTraining can take a minute.", u"Attention",
                          MESSAGE_BOX_ICON_WARNING | MESSAGE_BOX_PROCEED_DISCARD);
     }},
    {"qr",
     [](GuiDesktop& gui) {
       gui->CtlMessageBoxWithQr(u"Scan the code to read what this setting does and which memory kits suit it.",
                                u"Manual", MESSAGE_BOX_GOT_IT, u"It opens in your phone's browser.", u"example.org/a",
                                "https://example.org/a");
     }},
    {"changes", ShowChanges},
    {"key", [](GuiDesktop& gui) { gui->WndSendMessage(nullptr, GUI_CMD_KEY_PROMPT, u"Press any key", 0); }},
    {"list",
     [](GuiDesktop& gui) {
       const TextRef items[] = {u"800x600", u"1024x768", u"1920x1080"};
       gui->CtlSelectFromList(u"Resolutions", items, 3, 1, u"Enter chooses");
     }},
    {"text",
     [](GuiDesktop& gui) {
       char16_t text[16] = u"Quiet";
       // The suggestions end at an empty string: the written \0 closes the one entry, and the
       // literal's own terminator right after it makes the empty string.
       gui->CtlInputTextEx(text, 16, u"Enter Profile's Name", u"At most 15 characters", u"Fast\0", false);
     }},
    {"form", ShowInputForm},
    {"progress", ShowProgress},
    {"file",
     [](GuiDesktop& gui) {
       char16_t path[64] = u"profile.bin";
       gui->CtlSelectFileDialog(path, 64, u"Save Profiles", 1, nullptr);
     }},
};

// A classic, a flat and a current theme, each on a large and a small screen.
struct Showing {
  uint32_t Theme;
  bool Small;
};

class DialogGallery : public testing::TestWithParam<Showing> {};
INSTANTIATE_TEST_SUITE_P(, DialogGallery,
                         testing::Values(Showing{20, false}, Showing{25, false}, Showing{35, false}, Showing{20, true},
                                         Showing{25, true}, Showing{35, true}));

TEST_P(DialogGallery, LooksLikeItsReferences) {
  const auto [theme, small] = GetParam();
  GuiDesktop gui({.Theme = theme,
                  .Screen = small ? host::Resolution{1024, 768} : host::Resolution{1920, 1080},
                  .Forms = &kSampleForms,
                  .Machine = {.Volumes = {{}}}});
  // Gives the one volume two folders and two files in its root, for the file dialog to list.
  for (const char16_t* file : {u"EFI\\boot.efi", u"Profiles\\a.bin", u"quiet.bin", u"fast.bin"})
    gui.Drive().Put(file, "x");
  // Parks the pointer in the corner, away from the centred dialogs, so that it does not show in
  // their pictures.
  gui.Move(Point{0, 0});
  for (const Exhibit& exhibit : kExhibits) {
    gui.Begin([&] { exhibit.Show(gui); });
    const GUI_WINDOW* dialog = gui.Special(GUI_SPECIAL_MODAL);
    // AreaOf reads through this pointer, so a missing dialog has to end the test. A picture that
    // differs does not, and the remaining exhibits are still compared.
    ASSERT_NE(dialog, nullptr) << exhibit.Name;
    // For example dialog_qr_35_small.
    const std::string name =
        "dialog_" + std::string(exhibit.Name) + "_" + std::to_string(theme) + (small ? "_small" : "");
    EXPECT_TRUE(gui.LooksLike(name, AreaOf(gui, dialog)));
    gui.Press(Key::Escape);
  }
}

}  // namespace
