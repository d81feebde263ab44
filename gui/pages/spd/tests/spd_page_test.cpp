#include "gui/pages/spd/spd_page.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/files/file_browser.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/shared/page_painter.h"
#include "gui/tests/running_setup.h"
#include "platform/host/unicode.h"
#include "protocol/setup_engine/spd_service.h"

namespace {

constexpr uint32_t kProfile1 = 0;
constexpr uint32_t kProfile2 = 1;
enum Field : uint32_t { kFrequency, kCas, kRcd, kRp };

const ENGINE_SPD_SERVICE& BoardService() {
  void* item = nullptr;
  GuiMachine::Engine().Services->GetItem(ENGINE_ITEM_SPD_SERVICE, &item);
  return *static_cast<const ENGINE_SPD_SERVICE*>(item);
}

// The board's service, but with writes that end as the test says.
constinit EFI_STATUS gWriteStatus = EFI_SUCCESS;
constinit ENGINE_SPD_SERVICE gFailingService = {};

class SpdSetup : public EasySetup {
 public:
  explicit SpdSetup(GuiOptions options = {.Machine = {.Volumes = {{}}}}) : EasySetup(std::move(options)) {}

  void Open() {
    Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_SETUP, 0, 0);
    WaitFor(u"Performance Index");
  }

  uint64_t Cell(uint32_t profile, uint32_t field) const { return Find(SpdCellId(profile, field))->Value.Raw; }

  void Choose(uint32_t profile, int entries) { ChooseFromList(Find(GUI_WND_SPD_SELECTOR + profile), entries); }

  void ClickOn(uint32_t id) {
    Click(CentreOf(id));
    Settle();
  }

  // Through the file dialog, onto a file that the drive already has.
  void UseFile(uint32_t button, std::u16string_view name) {
    ClickOn(button);
    Click(name);
    Click(u"Ok");
  }
};

TEST(SpdPage, AChosenReferenceIsWrittenRankedKeptInAFileAndRestored) {
  SpdSetup setup;
  setup.Drive().Put(u"spd.bin", std::string(1000, '#'));  // longer than what replaces it
  setup.Open();
  // "Clear", then the references: 4800 C40, 5600 C46, 6000 C30.
  setup.Choose(kProfile1, 3);
  EXPECT_EQ(setup.Cell(kProfile1, kFrequency), 6000);
  EXPECT_EQ(setup.Cell(kProfile1, kCas), 30);

  setup.ClickOn(GUI_WND_SPD_SET + kProfile1);
  ASSERT_TRUE(setup.WaitUntil([] { return LiveSettings().SpdValues[0].Value != 0; }));
  const SPD_PROFILE_RECORD* written = nullptr;
  ASSERT_EQ(setup.Call([&] { return BoardService().GetProfile(kProfile1, &written); }), EFI_SUCCESS);
  EXPECT_EQ(std::vector(written->Values, written->Values + 4), (std::vector<uint64_t>{6000, 30, 36, 36}));
  EXPECT_TRUE(Shows(setup, u" 9070  vs. ( 6000  -  30  -  36  -  36 )"));
  const UI_SETTINGS_RECORD::SPD_VALUE remembered = LiveSettings().SpdValues[0];
  EXPECT_NE(remembered.Key, 0U);
  EXPECT_NE(remembered.Value, 0U);

  setup.UseFile(GUI_WND_SPD_SAVE_PROFILE, u"spd.bin");
  setup.Click(u"Ok");  // overwrite it
  setup.WaitFor(u"SPD Profile Saved");
  setup.Press(Key::Enter);
  // A header, and a record for each of the eight fields of the two writable profiles.
  EXPECT_EQ(setup.Drive().Get(u"spd.bin")->size(), 8 + 2 * 8 * 16);

  setup.Choose(kProfile1, 0);
  EXPECT_EQ(setup.Cell(kProfile1, kFrequency), 0);
  EXPECT_EQ(setup.Cell(kProfile1, kRp), 0);
  setup.UseFile(GUI_WND_SPD_LOAD_PROFILE, u"spd.bin");
  setup.WaitFor(u"SPD Profile Loaded");
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Cell(kProfile1, kFrequency), 6000);
  EXPECT_EQ(setup.Cell(kProfile1, kRp), 36);

  // Setting "Clear" takes the profile off the chart and frees its remembered slot.
  setup.Choose(kProfile1, 0);
  setup.ClickOn(GUI_WND_SPD_SET + kProfile1);
  ASSERT_TRUE(setup.WaitUntil([] { return LiveSettings().SpdValues[0].Key == 0; }));
  EXPECT_EQ(setup.Find(GUI_WND_SPD_CHART_CHECK + kProfile1)->Value, 0U);
}

TEST(SpdPage, TheInfoWindowShowsTheChosenModuleAndRemembersIt) {
  SpdSetup setup;
  const auto open = [&] {
    setup.Begin([] { GuiMachine::Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_INFO, 0, 0); });
    ASSERT_TRUE(setup.WaitUntil([&] { return setup.Find(GUI_WND_SPD_INFO) != nullptr; }));
    setup.Settle();
  };
  const auto chosen = [&] { return setup->WndFindDescendant(setup.Find(GUI_WND_SPD_INFO), 256)->Value.Int(); };
  open();
  EXPECT_EQ(chosen(), 0);
  EXPECT_TRUE(Shows(setup, u"DDR5 UDIMM"));
  setup.Click(u"DIMM A2");
  setup.Settle();
  EXPECT_EQ(chosen(), 1);
  EXPECT_TRUE(Shows(setup, u"4800"));
  setup.Click(u"Ok");
  setup.Settle();
  open();
  EXPECT_EQ(chosen(), 1);
}

TEST(SpdPage, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
  SpdSetup setup;
  setup.Open();
  setup.Choose(kProfile2, 4);  // 6000 C36
  setup.Drive().Put(u"good.bin", "");
  setup.UseFile(GUI_WND_SPD_SAVE_PROFILE, u"good.bin");
  setup.Click(u"Ok");
  setup.WaitFor(u"SPD Profile Saved");
  setup.Press(Key::Enter);
  const std::vector<uint8_t> good = setup.Drive().Get(u"good.bin").value();
  ASSERT_GT(good.size(), 24U);
  setup.Choose(kProfile2, 2);  // 5600 C46

  std::vector<uint8_t> damaged = good;
  damaged[20] ^= 1;
  std::vector<uint8_t> foreign = good;
  foreign[0] = 'X';
  // Edited and sealed again: CAS 2, tRC 5000 and VDD 3000 mV for the second profile, with the first one's fields left
  // valid so that a partial load would show.
  std::vector<uint8_t> beyondRanges = good;
  for (const auto& [field, value] : {std::pair<uint32_t, uint64_t>{1, 2}, {5, 5000}, {6, 3000}})
    std::memcpy(beyondRanges.data() + 8 + (8 + field) * 16 + 8, &value, sizeof value);
  const uint32_t crc = Crc32(ByteView(beyondRanges.data() + 8, beyondRanges.size() - 8));
  std::memcpy(beyondRanges.data() + 4, &crc, sizeof crc);
  const struct {
    std::u16string_view Name;
    std::vector<uint8_t> Bytes;
    std::u16string_view Reason;
  } kCases[] = {
      {u"damaged.bin", damaged, u"CRC Error"},
      {u"foreign.bin", foreign, u"Compromised Data"},
      {u"short.bin", {'S', 'P', 'D', '$', 0}, u"Compromised Data"},
      {u"ranges.bin", beyondRanges, u"Invalid Parameter"},
  };
  for (const auto& [name, bytes, reason] : kCases) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    setup.Drive().Put(name, bytes);
    setup.UseFile(GUI_WND_SPD_LOAD_PROFILE, name);
    EXPECT_TRUE(setup.WaitUntil([&] {
      const auto text = setup.FindText(std::u16string(u"Failed to Load SPD Profile. ") + std::u16string(reason));
      return text.has_value();
    })) << setup.DescribeScreen();
    setup.Press(Key::Enter);
    EXPECT_EQ(setup.Cell(kProfile2, kFrequency), 5600);
    EXPECT_EQ(setup.Cell(kProfile2, kCas), 46);
  }
}

TEST(SpdPage, CellsKeepToTheirStepsAndListEntries) {
  SpdSetup setup;
  setup.Open();
  const auto type = [&](uint32_t field, std::u16string_view text) {
    setup.ClickOn(SpdCellId(kProfile1, field));
    setup.Type(text);
    setup.Press(Key::Enter);
    setup.Settle();
    return setup.Cell(kProfile1, field);
  };
  // CAS latencies are even; the speeds are 4800, 5200, 5600, 6000 and on.
  EXPECT_EQ(type(kCas, u"31"), 30);
  setup.Press(u'+');  // a step of the field
  setup.Settle();
  EXPECT_EQ(setup.Cell(kProfile1, kCas), 32);
  EXPECT_EQ(type(kFrequency, u"5400"), 5200);  // halfway goes down
  EXPECT_EQ(type(kFrequency, u"5500"), 5600);
  EXPECT_EQ(type(kFrequency, u"1000"), 4800);
  setup.Press(u'+');
  setup.Settle();
  EXPECT_EQ(setup.Cell(kProfile1, kFrequency), 5200);
  setup.Press(u'-');
  setup.Press(u'-');
  setup.Settle();
  EXPECT_EQ(setup.Cell(kProfile1, kFrequency), 4800);
}

TEST(SpdPage, AFailedWriteSaysWhy) {
  SpdSetup setup;
  gFailingService = BoardService();
  gFailingService.WriteProfile = [](uint32_t, const SPD_PROFILE_RECORD*, SPD_PROGRESS_CALLBACK progress) {
    progress(50);
    return gWriteStatus;
  };
  setup.Engine().SetAnswer(ENGINE_ITEM_SPD_SERVICE, reinterpret_cast<uintptr_t>(&gFailingService));
  setup.Open();
  for (const auto& [status, text] :
       {std::pair{EFI_NOT_READY, u"Write Protection"}, {EFI_DEVICE_ERROR, u"Device Error"}}) {
    gWriteStatus = status;
    setup.ClickOn(GUI_WND_SPD_SET + kProfile1);
    setup.WaitFor(text);
    EXPECT_TRUE(Shows(setup, u"Write SPD Error"));
    setup.Press(Key::Enter);
  }
}

constinit ENGINE_SPD_SERVICE gCountlessService = {};

TEST(SpdPage, OpensOnceAndOnlyWithAServiceThatCounts) {
  SpdSetup setup;
  setup.Open();
  EXPECT_EQ(setup.Send(nullptr, GUI_CMD_OPEN_SPD_SETUP), EFI_ALREADY_STARTED);
  setup.Press(Key::Escape);
  setup.Settle();
  ASSERT_EQ(setup.Find(GUI_WND_SPD_SETUP_PAGE), nullptr);

  gCountlessService = BoardService();
  gCountlessService.GetCounts = [](uint64_t*, uint64_t*) { return EFI_DEVICE_ERROR; };
  for (const auto& [service, status] : {std::pair{uintptr_t{0}, EFI_UNSUPPORTED},
                                        {reinterpret_cast<uintptr_t>(&gCountlessService), EFI_DEVICE_ERROR}}) {
    setup.Engine().SetAnswer(ENGINE_ITEM_SPD_SERVICE, service);
    EXPECT_EQ(setup.Send(nullptr, GUI_CMD_OPEN_SPD_SETUP), status);
    EXPECT_EQ(setup.Find(GUI_WND_SPD_SETUP_PAGE), nullptr);
  }
}

// The board's profiles and one more reference, which is one more than the grid has room for.
constinit SPD_PROFILE_RECORD gExtraProfile = {.Name = u"8400 C40", .Values = {8400, 40, 52, 52}};
constinit ENGINE_SPD_SERVICE gLongerService = {};
constinit ENGINE_SPD_SERVICE gBoardService = {};

TEST(SpdPage, ATenthProfileBringsTheScrollBarThatMovesTheColumns) {
  SpdSetup setup;
  for (const bool tenth : {false, true}) {
    SCOPED_TRACE(tenth);
    if (tenth) {
      gBoardService = gLongerService = BoardService();
      gLongerService.GetCounts = [](uint64_t* profiles, uint64_t* fields) {
        const EFI_STATUS status = gBoardService.GetCounts(profiles, fields);
        ++*profiles;
        return status;
      };
      gLongerService.GetProfile = [](uint64_t profile, const SPD_PROFILE_RECORD** record) {
        if (profile < 9) return gBoardService.GetProfile(profile, record);
        *record = &gExtraProfile;
        return EFI_SUCCESS;
      };
      setup.Engine().SetAnswer(ENGINE_ITEM_SPD_SERVICE, reinterpret_cast<uintptr_t>(&gLongerService));
    }
    setup.Open();
    GUI_WINDOW* bar = setup.Find(GUI_WND_SPD_HORIZONTAL_SCROLL);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Has(GUI_FLAG_VISIBLE), tenth);
    if (tenth) {
      const int32_t before = setup.Find(SpdCellId(kProfile1, kFrequency))->Rect.Left;
      const host::Point centre = setup.CentreOf(GUI_WND_SPD_HORIZONTAL_SCROLL);
      setup.Click(host::Point{centre.X + bar->Width() / 2 - 8, centre.Y});
      setup.Settle();
      EXPECT_EQ(setup.Find(SpdCellId(kProfile1, kFrequency))->Rect.Left, before - 120);
      EXPECT_TRUE(Shows(setup, u"8400 C40"));
    }
    setup.Press(Key::Escape);
    setup.Settle();
  }
}

// The board's profiles in the opposite order.
constinit ENGINE_SPD_SERVICE gReversedService = {};
constinit uint64_t gProfileCount = 0;

TEST(SpdPage, AFileFindsItsProfilesByNameWhereverTheirColumnsAre) {
  SpdSetup setup;
  setup.Open();
  setup.Choose(kProfile2, 4);  // 6000 C36
  setup.Drive().Put(u"order.bin", "");
  setup.UseFile(GUI_WND_SPD_SAVE_PROFILE, u"order.bin");
  setup.Click(u"Ok");
  setup.WaitFor(u"SPD Profile Saved");
  setup.Press(Key::Enter);
  setup.Press(Key::Escape);
  setup.Settle();

  gBoardService = gReversedService = BoardService();
  gReversedService.GetCounts = [](uint64_t* profiles, uint64_t* fields) {
    const EFI_STATUS status = gBoardService.GetCounts(profiles, fields);
    gProfileCount = *profiles;
    return status;
  };
  gReversedService.GetProfile = [](uint64_t profile, const SPD_PROFILE_RECORD** record) {
    return gBoardService.GetProfile(gProfileCount - 1 - profile, record);
  };
  setup.Engine().SetAnswer(ENGINE_ITEM_SPD_SERVICE, reinterpret_cast<uintptr_t>(&gReversedService));
  setup.Open();
  const uint32_t moved = static_cast<uint32_t>(gProfileCount) - 1 - kProfile2;
  ASSERT_NE(setup.Find(SpdCellId(moved, kFrequency)), nullptr);
  EXPECT_EQ(setup.Cell(moved, kFrequency), 0);
  setup.UseFile(GUI_WND_SPD_LOAD_PROFILE, u"order.bin");
  setup.WaitFor(u"SPD Profile Loaded");
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Cell(moved, kFrequency), 6000);
  EXPECT_EQ(setup.Cell(moved, kCas), 36);
  EXPECT_EQ(setup.Cell(moved + 1, kFrequency), 5600);  // the first profile keeps its own values
}

TEST(SpdPage, ThePerformanceIndexFollowsTheFormulaAndNeverFallsBelowZero) {
  const struct {
    std::array<uint64_t, 4> Values;
    uint64_t Index;
  } kCases[] = {
      {{6000, 30, 36, 36}, 9070}, {{4800, 40, 39, 39}, 8049}, {{0, 30, 36, 36}, 0},
      {{1, 30, 36, 36}, 0},       {{1000, 60, 60, 60}, 0},  // slower than the scale reaches
  };
  for (const auto& [values, index] : kCases) {
    SPD_PROFILE_RECORD profile = {};
    std::copy(values.begin(), values.end(), profile.Values);
    EXPECT_EQ(ComputePerformanceIndex(profile), index) << values[0];
  }
}

struct Look {
  const char* Name;
  uint32_t Theme;
  host::Resolution Screen;
  const char* Language = "en-US";
};

class SpdScreens : public testing::TestWithParam<Look> {};

TEST_P(SpdScreens, LookAsDrawn) {
  SpdSetup setup({.Theme = GetParam().Theme,
                  .Screen = GetParam().Screen,
                  .Language = GetParam().Language,
                  .Machine = {.Volumes = {{}}}});
  setup->WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_SETUP, 0, 0);
  ASSERT_TRUE(setup.WaitUntil([&] { return setup.Find(GUI_WND_SPD_PERFORMANCE_CHART) != nullptr; }));
  setup.Choose(kProfile2, 3);
  setup.Click(setup.CentreOf(GUI_WND_SPD_CHART_CHECK + 6));
  setup.Settle();
  EXPECT_TRUE(setup.LooksLike(std::string("spd_setup_") + GetParam().Name));

  setup.Begin([] { GuiMachine::Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_INFO, 0, 0); });
  ASSERT_TRUE(setup.WaitUntil([&] { return setup.Find(GUI_WND_SPD_INFO) != nullptr; }));
  setup.Settle();
  EXPECT_TRUE(setup.LooksLike(std::string("spd_info_") + GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, SpdScreens,
    testing::Values(Look{"35", 35, {1920, 1080}}, Look{"35_small", 35, {1024, 768}}, Look{"25", 25, {1920, 1080}},
                    Look{"25_small", 25, {1024, 768}}, Look{"20", 20, {1920, 1080}}, Look{"20_small", 20, {1024, 768}},
                    Look{"35_800", 35, {800, 600}}, Look{"25_800_german", 25, {800, 600}, "de-DE"},
                    Look{"35_800_japanese", 35, {800, 600}, "ja-JP"}, Look{"15_800_japanese", 15, {800, 600}, "ja-JP"},
                    Look{"35_japanese", 35, {1920, 1080}, "ja-JP"}, Look{"35_small_german", 35, {1024, 768}, "de-DE"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The check boxes' names, the field names, the chart's labels and its ranks keep at least the body text's size where
// the screen is smallest, and still fit: beside each other, on their axes and in their windows.
TEST(SpdPage, TheSmallPrintReadsOnTheSmallestScreen) {
  for (const char* language : {"en-US", "de-DE", "ja-JP"}) {
    for (const uint32_t theme : {35U, 25U, 15U}) {
      SCOPED_TRACE(std::string(language) + " in theme " + std::to_string(theme));
      SpdSetup setup({.Theme = theme, .Screen = {800, 600}, .Language = language, .Machine = {.Volumes = {{}}}});
      setup.Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_SETUP, 0, 0);
      ASSERT_TRUE(setup.WaitUntil([&] { return setup.Find(GUI_WND_SPD_PERFORMANCE_CHART) != nullptr; }));
      setup.Settle();
      EXPECT_TRUE(setup.TextsFit());
      const ScreenArea page = GuiMachine::Area(setup.Find(GUI_WND_SPD_SETUP_PAGE));
      int written = 0;
      for (const host::ScreenText& text : setup.Texts()) {
        if (text.Area.Top < page.Top || text.Area.Bottom > page.Bottom) continue;
        ++written;
        EXPECT_GE(text.Area.Bottom - text.Area.Top, kSmallestReadableText) << host::ToUtf8(text.Text);
      }
      // The check boxes, the names, the values and the chart's labels and ranks.
      EXPECT_GT(written, 80);
      // The lowest frequency stands clear of the index axis, right of the highest index's label.
      const ScreenArea chart = GuiMachine::Area(setup.Find(GUI_WND_SPD_PERFORMANCE_CHART));
      std::vector<host::ScreenText> labels;
      for (const host::ScreenText& text : setup.Texts()) {
        if (text.Letters.Left >= chart.Left && text.Letters.Right <= chart.Right && text.Text.size() == 4 &&
            std::ranges::all_of(text.Text, [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
          labels.push_back(text);
        }
      }
      // The index range and the frequency range.
      ASSERT_GE(labels.size(), 4U) << setup.DescribeScreen();
      std::ranges::sort(labels, {}, [](const host::ScreenText& text) { return text.Letters.Top; });
      const host::ScreenText& lowestIndex = labels[1];
      const host::ScreenText& lowestFrequency = *std::ranges::min_element(
          labels.begin() + 2, labels.end(), {}, [](const host::ScreenText& text) { return text.Letters.Left; });
      EXPECT_GT(lowestFrequency.Letters.Left, lowestIndex.Letters.Right + 2) << host::ToUtf8(lowestFrequency.Text);
    }
  }
}

// How far apart two colours are, in the channel that differs most.
int Distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// A tall bar keeps the image's round top as it is drawn, and is as wide just below it as at its foot.
TEST(SpdPage, ABarIsAsWideBelowItsRoundTopAsAtItsFoot) {
  SpdSetup setup({.Theme = 35, .Screen = {1920, 1080}, .Machine = {.Volumes = {{}}}});
  setup.Open();
  setup.Settle();
  const ScreenArea chart = GuiMachine::Area(setup.Find(GUI_WND_SPD_PERFORMANCE_CHART));
  const host::Picture& frame = setup.Frame();
  // Just above the frequency axis, whose labels stand under it.
  const int foot = setup.FindText(u"Frequency")->Area.Top - 10;
  // Right of the last bin, where no bar stands.
  const uint32_t background = frame.At(chart.Right - 12, foot);
  int tall = 0;
  for (int x = chart.Left; x < chart.Right - 20;) {
    if (Distance(frame.At(x, foot), background) < 40) {
      ++x;
      continue;
    }
    const int left = x;
    while (x < chart.Right && Distance(frame.At(x, foot), background) >= 40) ++x;
    const int right = x - 1;
    const int width = right - left + 1;
    if (width < 12 || width > 18) continue;  // the index axis, or two bars that touch
    const int middle = (left + right) / 2;
    int top = foot;
    while (top > chart.Top && Distance(frame.At(middle, top - 1), frame.At(middle, foot)) < 24) --top;
    if (foot - top < 6 * width) continue;
    ++tall;
    // Past the rounding, which is no deeper than half the bar is wide.
    const int below = top + width / 2 + 2;
    for (const int column : {left + 1, right - 1}) {
      EXPECT_LT(Distance(frame.At(column, below), frame.At(column, foot)), 24)
          << "the bar at " << left << " is narrower " << below - top << " rows below its top at " << top;
    }
  }
  EXPECT_GE(tall, 1);
}

// The dialog is as wide as its table, and the modules use that width before they wrap, in the longer language too.
TEST(SpdPage, TheInformationWindowListsTheModulesOnOneLine) {
  SpdSetup setup({.Language = "de-DE", .Machine = {.Volumes = {{}}}});
  setup->WndPostMessage(nullptr, GUI_CMD_OPEN_SPD_INFO, 0, 0);
  setup.WaitFor(u"DIMM B2");
  EXPECT_EQ(setup.FindText(u"DIMM B2")->Area.Top, setup.FindText(u"DIMM A1")->Area.Top);
}

}  // namespace
