// The "SPD Info" window on forms of the test's own, whose modules differ.
#include "gui/tests/forms_desktop.h"

namespace {

using namespace forms;

constexpr uint16_t kInfoForm = 0x31;
constexpr Text kHeading = {0xF30,
                           u"Profile\x7F"
                           "Speed\x7F"
                           "tCL\x7F"
                           "VDD"};
// The second module's row has no voltage, and its capacity no blanks to trim.
constexpr Item kItems[] = {
    Info(u"Modules\x7FSlot 1\x7FSlot 2"),
    Info(u"Capacity\x7F"
         "16 GB \t \x7F"
         "32 GB"),
    Info(kHeading),
    Info(u"XMP\x7F"
         "6000\\30\\1.35\x7F"
         "6400\\32"),
};
constexpr Form kForms[] = {{.Id = kInfoForm, .Title = u"SPD", .Items = kItems}};
constexpr Answer kAnswers[] = {{ENGINE_QUERY_SPD_INFO, uint64_t{kHeading.Id} << 16 | kInfoForm}};
constexpr FormSet kSet = {.Forms = kForms, .Answers = kAnswers};

TEST(SpdInfo, ShowsTheChosenModulesValuesInTheirColumns) {
  FormsDesktop gui(kSet);
  const auto open = [&] {
    gui->WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_INFO, 0, 0);
    gui.WaitFor(u"Modules");
  };
  open();
  EXPECT_TRUE(Shows(gui, u"16 GB"));
  for (const char16_t* value : {u"6000", u"30", u"1.35"}) EXPECT_TRUE(Shows(gui, value));
  const ScreenArea speed = gui.FindText(u"Speed")->Area;
  EXPECT_EQ(gui.FindText(u"6000")->Area.Right, speed.Right);

  gui.Click(u"Slot 2");
  gui.Settle();
  for (const char16_t* value : {u"32 GB", u"6400", u"32"}) EXPECT_TRUE(Shows(gui, value));
  EXPECT_FALSE(gui.Shows(u"1.35"));
  EXPECT_FALSE(gui.Shows(u"6000"));

  gui.Click(u"Ok");
  gui.Settle();
  EXPECT_FALSE(gui.Shows(u"Modules"));
  open();
  EXPECT_TRUE(Shows(gui, u"6400"));
}

}  // namespace
