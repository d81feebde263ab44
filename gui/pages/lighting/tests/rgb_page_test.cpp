#include <algorithm>
#include <cstring>
#include <string>

#include "gui/controls/buttons/radio_group.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/lighting/color_picker.h"
#include "platform/board/rgb_controller.h"
#include "platform/engine/description.h"

namespace {

std::u16string Decimal(int n) {
  const std::string digits = std::to_string(n);
  return {digits.begin(), digits.end()};
}

constexpr uint32_t kLightingStore = forms::kStoreCount - 1;
constexpr uint32_t kFactoryColour = 0x00A0FF;
constexpr uint32_t kGreen = 2;  // the third swatch

struct Lighting {
  uint32_t Colour;
  uint8_t Effect;
};

class LightingSetup : public EasySetup {
 public:
  explicit LightingSetup(GuiOptions options = {}) : EasySetup(std::move(options)) {}

  const RgbController& Leds() const { return Board().Get<RgbController>(); }
  static Lighting Stored() {
    const std::vector<uint8_t> bytes = Store(kLightingStore);
    Lighting lighting = {};
    std::memcpy(&lighting.Colour, bytes.data(), sizeof(uint32_t));
    lighting.Effect = bytes[sizeof(uint32_t)];
    return lighting;
  }
  static void StoreColour(uint32_t colour) {
    std::memcpy(Engine().Context->StoreData(kLightingStore).data(), &colour, sizeof(colour));
  }

  void Open() {
    Press(Key::F8, Modifier::Alt);
    ASSERT_NE(Find(GUI_WND_RGB_PAGE), nullptr);
  }
  // A point of the colour field, from its top left corner.
  Point OnField(int column, int row) const {
    const Point centre = CentreOf(GUI_WND_RGB_COLOR_FIELD);
    return {centre.X - kColorFieldSide / 2 + column, centre.Y - kColorFieldSide / 2 + row};
  }
  uint32_t FieldPixel(int column, int row) const {
    const Point at = OnField(column, row);
    return Frame().At(at.X, at.Y);
  }
};

TEST(LightingPage, ASwatchAndAnEffectReachTheLedsAtOnceAndTheFormOnlyOnClosing) {
  LightingSetup setup;
  setup.Open();
  EXPECT_TRUE(Shows(setup, u"Glimmora"));
  EXPECT_TRUE(Shows(setup, u"LED Effect"));
  const size_t shown = setup.Leds().ColorHistory().size();

  setup.Click(setup.CentreOf(GUI_WND_RGB_SWATCH + kGreen));
  EXPECT_EQ(setup.Leds().Color(), 0x00FF00);
  EXPECT_EQ(setup.Leds().ColorHistory().size(), shown + 1);
  EXPECT_TRUE(Shows(setup, u"R:0 G:255 B:0"));
  setup.Click(u"Flash");
  EXPECT_EQ(setup.Leds().Effect(), RGB_EFFECT_FLASH);
  EXPECT_EQ(setup.Leds().Color(), 0x00FF00);
  EXPECT_EQ(setup.Stored().Colour, kFactoryColour);
  EXPECT_EQ(setup.Stored().Effect, RGB_EFFECT_STATIC);

  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Find(GUI_WND_RGB_PAGE), nullptr);
  EXPECT_EQ(setup.Stored().Colour, 0x00FF00);
  EXPECT_EQ(setup.Stored().Effect, RGB_EFFECT_FLASH);
}

// The colour field and the swatches take the pointer only; the effects are chosen with the keys too.
TEST(LightingPage, TheKeysChooseAnEffect) {
  LightingSetup setup;
  setup.Open();
  setup.Press(Key::Right);  // from "Static" to "Pulse"
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Leds().Effect(), RGB_EFFECT_PULSE);
  EXPECT_EQ(setup.Stored().Effect, RGB_EFFECT_STATIC);
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Stored().Effect, RGB_EFFECT_PULSE);
  EXPECT_EQ(setup.Stored().Colour, kFactoryColour);
}

// The chosen effect keeps its own look, so the one with the focus is outlined, for the arrows and for Tab alike.
TEST(LightingPage, TheFocusedEffectIsOutlined) {
  LightingSetup setup;
  setup.Open();
  setup.Move({1900, 1060});
  const auto edge = [&](int position) {
    const GUI_WINDOW* item =
        setup->WndFindDescendant(setup.Find(GUI_WND_RGB_EFFECTS), GUI_WND_RADIO_ITEM_BASE + position);
    const Point centre = LightingSetup::CentreOf(item);
    return setup.Frame().At(centre.X, centre.Y - item->Height() / 2);
  };
  const uint32_t plain = edge(1);
  const uint32_t outline = edge(0);  // the page opens with the focus on the chosen effect
  EXPECT_NE(outline, plain);
  setup.Press(Key::Right);
  EXPECT_EQ(edge(1), outline);
  EXPECT_EQ(edge(0), plain);
  setup.Press(Key::Tab);
  EXPECT_EQ(edge(2), outline);
  EXPECT_EQ(edge(1), plain);
}

TEST(LightingPage, OpensOnceFromTheDashboardOrTheKeysShowsTheStoredColourAndNeedsTheLeds) {
  {
    LightingSetup setup;
    setup.Click(setup.CentreOf(GUI_WND_EASY_LIGHTING));
    ASSERT_NE(setup.Find(GUI_WND_RGB_PAGE), nullptr);
    setup.Click(setup.CentreOf(GUI_WND_RGB_SWATCH + 1));
    EXPECT_TRUE(Shows(setup, u"R:255 G:0 B:0"));
    EXPECT_EQ(setup.Send(nullptr, GUI_CMD_OPEN_RGB_PAGE), EFI_ALREADY_STARTED);
    setup.Press(Key::F8, Modifier::Alt);
    EXPECT_TRUE(Shows(setup, u"R:255 G:0 B:0"));  // the same page, with its choice
    setup.Press(Key::Escape);
    EXPECT_EQ(setup.Stored().Colour, 0xFF0000);
  }
  // With 1 the command only shows the stored colour again, and other values do nothing.
  {
    LightingSetup setup;
    LightingSetup::StoreColour(0x123456);
    EXPECT_EQ(setup.Send(nullptr, GUI_CMD_OPEN_RGB_PAGE, 1), EFI_SUCCESS);
    EXPECT_EQ(setup.Leds().Color(), 0x123456);
    const size_t shown = setup.Leds().ColorHistory().size();
    setup.Send(nullptr, GUI_CMD_OPEN_RGB_PAGE, 2);
    EXPECT_EQ(setup.Leds().ColorHistory().size(), shown);
    EXPECT_EQ(setup.Find(GUI_WND_RGB_PAGE), nullptr);
  }
  LightingSetup bare({.Machine = {.Skip = {"RgbLedService"}}});
  EXPECT_EQ(bare.Send(nullptr, GUI_CMD_OPEN_RGB_PAGE), EFI_NOT_FOUND);
  EXPECT_EQ(bare.Send(nullptr, GUI_CMD_OPEN_RGB_PAGE, 1), EFI_NOT_FOUND);
  EXPECT_EQ(bare.Find(GUI_WND_RGB_PAGE), nullptr);
  EXPECT_EQ(bare.Find(GUI_WND_EASY_LIGHTING), nullptr);  // the dashboard offers no page that cannot open
}

TEST(LightingPage, ADragShowsTheColourOnTheLedsWhenItEnds) {
  LightingSetup setup;
  setup.Open();
  const auto history = [&] { return setup.Leds().ColorHistory(); };
  const auto readout = [](HSV hsv) {
    const GUI_COLOUR colour = HsvToArgb(hsv);
    return u"R:" + Decimal(RedOf(colour)) + u" G:" + Decimal(GreenOf(colour)) + u" B:" + Decimal(BlueOf(colour));
  };
  const size_t shown = history().size();

  setup.Move(setup.OnField(128, 128));
  setup.ButtonDown();
  setup.Move(setup.OnField(227, 128));  // 100 to the right of the centre
  EXPECT_TRUE(Shows(setup, readout({0, 200, 255})));
  setup.Move(setup.OnField(127, 48));  // 80 above it: a quarter turn further
  EXPECT_TRUE(Shows(setup, readout({64, 160, 255})));
  EXPECT_EQ(history().size(), shown);
  setup.ButtonUp();
  ASSERT_EQ(history().size(), shown + 1);
  EXPECT_EQ(history().back(), HsvToArgb({64, 160, 255}) & GUI_COLOUR_RGB_MASK);

  // Released in a corner, outside the wheel: the last colour on it stays.
  setup.ButtonDown();
  setup.Move(setup.OnField(27, 128));
  setup.Move(setup.OnField(2, 2));
  setup.ButtonUp();
  const uint32_t cyan = HsvToArgb({128, 200, 255}) & GUI_COLOUR_RGB_MASK;
  ASSERT_EQ(history().size(), shown + 2);
  EXPECT_EQ(history().back(), cyan);
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Stored().Colour, cyan);
}

TEST(LightingPage, ADarkColourGreysTheWheelAndLightensTheCorners) {
  const struct {
    uint32_t Stored;
    uint32_t Corner, Value;
  } kCases[] = {{0x202020, 0x000000, 0x20}, {0x101010, 0x404040, 0x10}};
  for (const auto& [stored, corner, value] : kCases) {
    LightingSetup setup;
    LightingSetup::StoreColour(stored);
    setup.Open();
    setup.Move({1900, 1060});  // away from the field
    EXPECT_EQ(setup.FieldPixel(1, 1), corner) << std::hex << stored;
    // Every hue of the wheel at that brightness.
    for (const auto& [column, row] : {std::pair{227, 128}, {128, 40}, {60, 180}, {128, 200}}) {
      const uint32_t pixel = setup.FieldPixel(column, row);
      EXPECT_EQ(std::max({pixel >> 16, pixel >> 8 & 0xFF, pixel & 0xFF}), value) << std::hex << stored << " " << pixel;
    }
  }
}

TEST(LightingPage, LooksAsDesigned) {
  for (const uint32_t theme : {35U, 25U, 20U}) {
    for (const auto& [suffix, screen] : {std::pair{"", host::Resolution{1920, 1080}}, {"_small", {1024, 768}}}) {
      LightingSetup setup({.Theme = theme, .Screen = screen});
      setup.Open();
      EXPECT_TRUE(setup.LooksLike("lighting_" + std::to_string(theme) + suffix));
    }
  }
}

// The option search, opened over the page, changes the language; back on the page every effect reads in German, whole
// beside its icon, though the buttons were laid out for the shorter English names.
TEST(LightingPage, TheEffectsTakeTheWidthOfANewLanguage) {
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(screen.Width);
    LightingSetup setup({.Screen = screen, .Language = "en-US"});
    setup.Open();
    ASSERT_TRUE(setup.Shows(u"Double Flash"));
    setup.Choose(u"System Language", u"Deutsch");
    ASSERT_NE(setup.Find(GUI_WND_RGB_PAGE), nullptr);
    EXPECT_TRUE(Shows(setup, u"Doppelblinken"));
    EXPECT_TRUE(setup.TextsFit());
  }
}

// A page that F11 leaves for the favourites stays behind them, and the keys then open another. On the way out the
// option search closes first and raises the page it returns to, which must not keep the pages above from closing.
TEST(LightingPage, LeavingTheSetupGivesBackEveryPageLeftOpen) {
  LightingSetup setup;
  const auto visit = [&] {
    setup.Open();
    setup.Press(static_cast<Key>(u'f'), Modifier::Alt);
    setup.Press(Key::F2);
    setup.Press(Key::F11);
    setup.Open();
    setup.Send(nullptr, GUI_MSG_ENGINE_EXIT, GUI_EXIT_DISCARD_AND_EXIT);
    ASSERT_TRUE(setup.WaitUntil([&] { return !setup.InSetup(); }));
  };
  visit();  // the first also fills what lives for the whole boot
  const host::PoolUsage before = setup.Pool().Outstanding();
  setup.EnterSetup();
  setup.Wait(150ms);
  visit();
  EXPECT_EQ(setup.Pool().Outstanding(), before);
}

}  // namespace
