// Every screen mode the board offers, in each of the five themes and three languages, on the screens where a word has
// most often failed to fit: the dashboard with its tool bar and quick access, the help on the keys, the advanced
// screen, a page of the engine's forms, the firmware update page and the lighting page. On each, no text may be cut off
// by its window or run into another. A theme is one machine; its modes and languages are boots of it.

#include <string>

#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/host/unicode.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"
#include "record/gui_window.h"
#include "tests/harness/machine.h"

namespace {

constexpr uint32_t kThemes[] = {35, 25, 20, 15, 14};
constexpr host::Resolution kModes[] = {{1920, 1080}, {1024, 768}, {800, 600}};

struct Language {
  const char* Code;
  // The way into the asset page from the System Info page, as that language writes it.
  std::u16string_view AssetPage;
};
constexpr Language kLanguages[] = {
    {"en-US", u"Asset Information"}, {"de-DE", u"Inventardaten"}, {"ja-JP", u"資産情報"}};

GUI_TOOLKIT_PROTOCOL& Toolkit() { return *FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid); }

uint32_t CurrentPage() {
  const auto* page =
      Toolkit().WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_CURRENT_PAGE, 0).As<GUI_WINDOW*>();
  return page != nullptr ? page->Id : 0;
}

std::string Name(host::Resolution mode) { return std::to_string(mode.Width) + "x" + std::to_string(mode.Height); }

class EveryLook : public testing::TestWithParam<uint32_t> {
 protected:
  // The first mode is the one the board starts in.
  static MachineOptions Options(host::Resolution mode) {
    return {.Board = {.ThemeNumber = GetParam()}, .ScreenModes = {mode}, .Volumes = {{}}};
  }

  static void SpeakIn(Machine& machine, const Language& language) {
    const std::string_view code = language.Code;
    EXPECT_EQ(machine.Call([&] {
      return WriteVariable(u"PlatformLang", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT,
                           ByteView::At(code.data(), code.size() + 1));
    }),
              EFI_SUCCESS);
  }

  // Each screen is looked at once it has settled.
  static void LookAt(Machine& machine, const std::string& screen) {
    machine.Wait(300ms);
    EXPECT_TRUE(machine.TextsFit()) << screen;
    if (const char* folder = std::getenv("EVERY_LOOK_SHOTS")) {
      machine.Screenshot(std::string(folder) + "/" + screen + ".png");
    }
  }
};

TEST_P(EveryLook, LeavesEveryWordWholeAndApart) {
  for (const host::Resolution mode : kModes) {
    Machine machine(Options(mode));
    for (const Language& language : kLanguages) {
      const std::string look = std::to_string(GetParam()) + "_" + Name(mode) + "_" + language.Code;
      SCOPED_TRACE(look);
      if (machine.BootCount() > 1 || machine.InSetup()) machine.PowerCycle();
      SpeakIn(machine, language);
      machine.EnterSetup();
      LookAt(machine, look + "_dashboard");

      machine.Press(Key::F1);  // the keys, where the longest lines of help are
      LookAt(machine, look + "_help");
      machine.Press(Key::Escape);

      machine.Press(Key::F8);
      EXPECT_EQ(CurrentPage(), GUI_WND_BIOS_UPDATE_PAGE);
      LookAt(machine, look + "_update");
      machine.Press(Key::Escape);

      machine.Press(Key::F8, Modifier::Alt);
      EXPECT_EQ(CurrentPage(), GUI_WND_RGB_PAGE);
      LookAt(machine, look + "_lighting");
      machine.Press(Key::Escape);

      machine.Press(Key::F2);
      LookAt(machine, look + "_advanced");
      // The System Info tab is the third from the right; its asset page lies one submenu down.
      for (int i = 0; i < 3; ++i) machine.Press(Key::Left);
      machine.Click(language.AssetPage);
      machine.Press(Key::Enter);
      LookAt(machine, look + "_asset");
    }
  }
}

TEST(AssetPage, ShowsTheSerialNumberAndTheTagAndTakesANewTag) {
  Machine machine;
  machine.EnterSetup();
  machine.Wait(150ms);  // past the pause in which a change of mode would be dropped
  machine.Press(Key::F2);
  for (int i = 0; i < 3; ++i) machine.Press(Key::Left);
  machine.Click(u"Asset Information");
  machine.Press(Key::Enter);
  EXPECT_TRUE(Shows(machine, u"BP26031400417"));
  EXPECT_FALSE(machine.Shows(u"label"));
  EXPECT_TRUE(Shows(machine, u"The asset tag that the machine carries now."));

  machine.Press(Key::Down);
  machine.Press(Key::Enter);
  machine.Press(Key::End);
  for (int i = 0; i < 16; ++i) machine.Press(Key::Backspace);
  machine.Type(u"RACK-7");
  machine.Press(Key::Enter);
  const std::optional<host::ScreenText> current = machine.FindText(u"Current Asset Tag");
  const std::optional<host::ScreenText> tag = machine.FindText(u"RACK-7");
  ASSERT_TRUE(current && tag) << machine.DescribeScreen();
  EXPECT_NEAR(tag->Centre().Y, current->Centre().Y, 4) << "the stored tag is shown at once";
}

INSTANTIATE_TEST_SUITE_P(Themes, EveryLook, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<uint32_t>& theme) { return std::to_string(theme.param); });

}  // namespace
