#include "gui/pages/fans/fan_page.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/fans/fan_chart.h"
#include "lib/protocols.h"
#include "platform/engine/forms/board_forms.h"
#include "protocol/tune.h"
#include "record/fan_channels.h"

namespace {

constexpr uint32_t kModeSelector = GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_MODE};
constexpr int kManual = 2;  // Normal, Silent, Manual, Full Speed
constexpr int kNormal = 0;

class FanSetup : public EasySetup {
 public:
  FanSetup() {
    Press(Key::F6);
    WaitFor(u"Fan Speed Control");
  }

  void ChooseMode(int entry) {
    ChooseFromList(Toolkit().WndFindDescendant(Find(kModeSelector), GUI_WND_LABELED_DROP_DOWN_LIST), entry);
  }

  void TypeInto(uint32_t edit, std::u16string_view text) {
    Click(CentreOf(edit));
    Type(text);
    Press(Key::Enter);
    Settle();
  }

  GUI_POINT Point(int index) const {
    return {Find(GUI_WND_FAN_TEMP_EDIT + index)->Value.Int(), Find(GUI_WND_FAN_DUTY_EDIT + index)->Value.Int()};
  }

  FAN_CHANNEL_VALUE Channel(uint32_t item) {
    return Call([item] {
      auto* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
      TUNE_MONITOR_REQUEST request{.Item = item};
      tune->Monitor.GetItem(tune, &request);
      return FAN_CHANNEL_VALUE::Unpack(request.Value);
    });
  }

  size_t Count(std::u16string_view part) const {
    size_t count = 0;
    for (const auto& text : Texts()) count += text.Text.find(part) != std::u16string::npos;
    return count;
  }
};

TEST(FanPage, ATypedDutyReachesTheControllerAndTheSensorStoreAsOneChange) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  // Point 3 of the chart is the fan's second stored point: monitor channel 2 of fan 0, and byte 24 of the settings.
  setup.TypeInto(GUI_WND_FAN_DUTY_EDIT + 3, u"62");
  EXPECT_EQ(setup.Channel(kFanHeaders[0].ChannelItem(2)).Duty, 159);
  EXPECT_EQ(FanSetup::Store(forms::kSensorStore)[24], 159);

  setup.Press(Key::F10);
  setup.WaitFor(u"Yes");
  EXPECT_EQ(setup.Count(u"Fan settings changed"), 1) << setup.DescribeScreen();
}

TEST(FanPage, APointStopsAtItsNeighbourAndATypedFullSpeedTemperatureOutlivesAnotherMode) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  ASSERT_EQ(setup.Point(3).X, 40);
  ASSERT_EQ(setup.Point(4).X, 50);
  const auto centre = [&](int point) { return setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + point); };
  const host::Point from = centre(3);
  const host::Point past = centre(4);
  setup.Drag(from, {past.X + 80, from.Y});
  setup.Settle();
  EXPECT_EQ(setup.Point(3).X, 50);

  // The full-speed point comes after the six stored points that the chart shows.
  const int fullSpeed = 7;
  setup.TypeInto(GUI_WND_FAN_TEMP_EDIT + fullSpeed, u"80");
  EXPECT_EQ(setup.Point(fullSpeed).X, 80);
  setup.ChooseMode(kNormal);
  setup.ChooseMode(kManual);
  EXPECT_EQ(setup.Point(fullSpeed).X, 80);
  EXPECT_EQ(setup.Channel(kFanHeaders[0].MainItem).FullSpeedTemperature, 80);
}

struct Look {
  const char* Name;
  uint32_t Theme;
  host::Resolution Screen;
};

class FanScreens : public testing::TestWithParam<Look> {};

TEST_P(FanScreens, LookAsDrawn) {
  EasySetup setup({.Theme = GetParam().Theme, .Screen = GetParam().Screen});
  setup.Press(Key::F6);
  setup.WaitFor(u"Fan Speed Control");
  setup.Settle();
  EXPECT_TRUE(setup.LooksLike(std::string("fan_page_") + GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(Themes, FanScreens,
                         testing::Values(Look{"35", 35, {1920, 1080}}, Look{"35_small", 35, {1024, 768}},
                                         Look{"25", 25, {1920, 1080}}, Look{"25_small", 25, {1024, 768}},
                                         Look{"20", 20, {1920, 1080}}, Look{"20_small", 20, {1024, 768}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
