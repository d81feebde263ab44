// The buttons, tabs and dialogs whose size the layout fixes, in every language that setup speaks, in a theme of each
// generation and on each screen size: no caption may be cut off by its window or run into another. A language is one
// test; each of its themes and sizes is a machine that opens the screens one after the other.

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/fans/fan_page.h"
#include "gui/pages/spd/spd_page.h"
#include "platform/engine/language_table.h"

namespace {

constexpr uint32_t kThemes[] = {35, 25, 20};  // current, flat and classic
constexpr host::Resolution kModes[] = {{1920, 1080}, {1024, 768}, {800, 600}};

class Captions : public testing::TestWithParam<const char*> {};

TEST_P(Captions, FitTheirWindows) {
  for (const uint32_t theme : kThemes) {
    for (const host::Resolution mode : kModes) {
      const std::string look = std::string(GetParam()) + "_" + std::to_string(theme) + "_" + std::to_string(mode.Width);
      SCOPED_TRACE(look);
      EasySetup setup({.Theme = theme, .Screen = mode, .Language = GetParam(), .Machine = {.Volumes = {{}}}});
      const auto lookAt = [&](const char* screen) {
        setup.Settle();
        EXPECT_TRUE(setup.TextsFit()) << "on " << screen;
        if (const char* folder = std::getenv("CAPTION_SHOTS")) {
          setup.Screenshot(std::string(folder) + "/" + look + "_" + screen + ".png");
        }
      };
      // The dashboard's tool bar and hot-key buttons, and the dialogs that its keys open.
      lookAt("dashboard");
      setup.Press(Key::F1);
      lookAt("help");
      setup.Press(Key::Escape);
      setup.Press(Key::F3);
      lookAt("profiles");
      setup.Press(Key::Up);  // onto the file, above the exit
      setup.Press(Key::Enter);
      lookAt("profile_file");
      setup.Press(Key::Escape);
      setup.Press(Key::Escape);
      setup.Press(Key::F10);
      lookAt("save");
      setup.Press(Key::Escape);

      // The full-screen pages: fans with their dialogs, SPD Setup, the update and the lighting.
      setup.Press(Key::F6);
      lookAt("fans");
      setup.Click(setup.CentreOf(GUI_WND_FAN_TUNE_ALL));
      lookAt("apply_to");
      setup.Press(Key::Escape);
      setup.Press(Key::F4);
      lookAt("fan_profile");
      setup.Press(Key::Escape);
      setup.Press(Key::Escape);
      setup.Settle();
      setup.Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_SETUP, 0, 0);
      lookAt("spd");
      for (const uint32_t button : {GUI_WND_SPD_LOAD_PROFILE, GUI_WND_SPD_SAVE_PROFILE}) {
        const ScreenArea area = GuiMachine::Area(setup.Find(button));
        EXPECT_TRUE(area.Left >= 0 && area.Top >= 0 && area.Right <= mode.Width && area.Bottom <= mode.Height)
            << "the SPD profile button " << std::hex << button << " lies off the screen";
      }
      setup.Press(Key::Escape);
      setup.Press(Key::F8);
      lookAt("update");
      setup.Press(Key::Escape);
      setup.Press(Key::F8, Modifier::Alt);
      lookAt("lighting");
      setup.Press(Key::Escape);

      // The advanced screen's top bar and tabs, a question box and the search.
      setup.Press(Key::F2);
      lookAt("advanced");
      setup.Press(Key::F7);
      lookAt("defaults");
      setup.Press(Key::Escape);
      setup.Press(u'f', Modifier::Alt);
      lookAt("search");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, Captions, testing::ValuesIn([] {
                           std::vector<const char*> codes;
                           for (const auto& language : forms::kLanguages) codes.push_back(language.AsciiCode);
                           return codes;
                         }()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
