#include <algorithm>

#include "gui/controls/dialogs/tests/qr_reader.h"
#include "gui/controls/files/file_browser.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "platform/host/devices/picture.h"
#include "platform/host/unicode.h"
#include "tests/harness/scratch_folder.h"

namespace {

// Saves (F3) or loads (F4) a profile through the menu's file entry, typing the file's name into the browser.
void UseProfileFile(EasySetup& setup, Key key, std::u16string_view name) {
  setup.Press(key);
  setup.Press(Key::Up);
  setup.Press(Key::Enter);
  setup.Click(setup.CentreOf(GUI_WND_BROWSER_NAME));
  setup.Answer(name);
}

TEST(Profiles, AFileRestoresTheSettingsAndADamagedOneDoesNot) {
  EasySetup setup({.Machine = {.Volumes = {{}}}});
  const auto before = setup.Settings().CoreMode;
  UseProfileFile(setup, Key::F3, u"mine.png");
  EXPECT_TRUE(Shows(setup, u"Profile Saved"));
  setup.Press(Key::Enter);
  const std::vector<uint8_t> png = setup.Drive().Get(u"mine.png").value();
  // Height 1, 8 bits, grey.
  EXPECT_EQ(std::vector(png.begin() + 20, png.begin() + 26), (std::vector<uint8_t>{0, 0, 0, 1, 8, 0}));

  // Once more to the same name, which asks first.
  UseProfileFile(setup, Key::F3, u"mine.png");
  EXPECT_TRUE(Shows(setup, u"File Exists. Overwrite?"));
  setup.Click(u"Ok");
  EXPECT_TRUE(Shows(setup, u"Profile Saved"));
  setup.Press(Key::Enter);

  setup.Click(u"Cache First");
  setup.Drive().Put(u"other.bin", std::string_view("no profile"));
  UseProfileFile(setup, Key::F4, u"other.bin");
  EXPECT_FALSE(setup.Shows(u"Profile Loaded"));
  setup.Click(u"Ok");
  EXPECT_EQ(setup.Settings().CoreMode, SETUP_CORE_MODE_V_CACHE);

  UseProfileFile(setup, Key::F4, u"mine.png");
  EXPECT_TRUE(Shows(setup, u"Profile Loaded"));
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Settings().CoreMode, before);

  // The settings themselves, without the picture around them, do as well; with one byte changed they do not.
  const auto& service = *setup.Engine().Services->Item<const ENGINE_PROFILE_SERVICE>(ENGINE_ITEM_PROFILE_SERVICE);
  size_t size = 0;
  service.ExportSettings(nullptr, &size);
  std::vector<uint8_t> blob(size);
  service.ExportSettings(blob.data(), &size);
  setup.Click(u"Cache First");
  blob.back() ^= 1;
  setup.Drive().Put(u"damaged.bin", ByteView::At(blob.data(), blob.size()));
  UseProfileFile(setup, Key::F4, u"damaged.bin");
  EXPECT_TRUE(Shows(setup, u"damaged"));
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Settings().CoreMode, SETUP_CORE_MODE_V_CACHE);
  blob.back() ^= 1;
  setup.Drive().Put(u"raw.bin", ByteView::At(blob.data(), blob.size()));
  UseProfileFile(setup, Key::F4, u"raw.bin");
  EXPECT_TRUE(Shows(setup, u"Profile Loaded"));
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Settings().CoreMode, before);

  // A file that cannot be read ends the menu without a word.
  UseProfileFile(setup, Key::F4, u"missing.bin");
  EXPECT_FALSE(setup.Shows(u"Load Profiles"));
}

// A failed save ends the menu without a word, as every failed profile save does; but a file that it made is gone
// again, while one that was there is left as the write left it.
TEST(Profiles, ASaveThatFailsLeavesNoFileOfItsOwnBehind) {
  EasySetup setup({.Machine = {.Volumes = {{.Capacity = 64}}}});
  setup.Drive().Put(u"old.png", "older");
  const auto save = [&](std::u16string_view name) { UseProfileFile(setup, Key::F3, name); };
  save(u"mine.png");
  EXPECT_FALSE(setup.Shows(u"Profile Saved"));
  EXPECT_FALSE(setup.Shows(u"Save Profiles"));
  EXPECT_EQ(setup.Drive().List(), std::vector<std::u16string>{u"old.png"});

  save(u"old.png");
  EXPECT_TRUE(Shows(setup, u"File Exists. Overwrite?"));
  setup.Click(u"Ok");
  EXPECT_FALSE(setup.Shows(u"Profile Saved"));
  EXPECT_EQ(setup.Drive().Get(u"old.png"), (std::vector<uint8_t>{'o', 'l', 'd', 'e', 'r'}));
}

// A picture far larger than any profile is not unpacked to find that out: its bytes go to the service as they are,
// which refuses them.
TEST(Profiles, APictureIsNotUnpackedWhenItHasMorePixelsThanAProfileHasBytes) {
  // One pixel more each way than a square of the largest profile's bytes.
  constexpr int kSide = 4097;
  const ScratchFolder folder;
  ASSERT_TRUE(
      (host::Picture{kSide, kSide, std::vector<uint32_t>(size_t{kSide} * kSide)}.Save(folder.Path / "photo.png")));
  EasySetup setup({.Machine = {.Volumes = {{.Folder = folder.Path}}}});
  setup.Pool().ResetPeak();
  const size_t before = setup.Pool().PeakBytes();
  UseProfileFile(setup, Key::F4, u"photo.png");
  EXPECT_TRUE(Shows(setup, u"The file is damaged, or is not a settings profile."));
  EXPECT_LT(setup.Pool().PeakBytes() - before, 4 * MiB);
  setup.Press(Key::Enter);
}

TEST(Profiles, ASlotsNameIsAsLongAsTheServiceKeepsIt) {
  EasySetup setup;
  setup.Press(Key::F3);
  setup.Click(u"1: (empty)");
  setup.Type(std::u16string(30, u'n'));
  EXPECT_TRUE(Shows(setup, std::u16string(24, u'n')));
  EXPECT_FALSE(setup.Shows(std::u16string(25, u'n')));
  setup.Press(Key::Enter);
  EXPECT_TRUE(Shows(setup, u"Profile Saved"));
  setup.Press(Key::Enter);
  setup.Press(Key::F4);
  EXPECT_TRUE(Shows(setup, u"1: " + std::u16string(24, u'n')));
}

TEST(Passwords, TheAdministratorsIsStoredApartAndAskedForBeforeAChange) {
  EasySetup setup;
  const auto change = [&] {
    setup->WndPostMessage(setup.Special(GUI_SPECIAL_EASY_SCREEN), GUI_MSG_NOTIFY_CLICKED,
                          GUI_CMD_ADMINISTRATOR_PASSWORD, 0);
    setup.Wait(50ms);
  };
  const auto isSet = [&](size_t offset) {
    const std::vector<uint8_t> store = setup.Store(ENGINE_STORE_PASSWORDS);
    return std::any_of(&store[offset], &store[offset + 39], [](uint8_t byte) { return byte != 0; });
  };
  const auto expectNotice = [&](std::initializer_list<std::u16string_view> answers, std::u16string_view notice) {
    change();
    for (const std::u16string_view answer : answers) setup.Answer(answer);
    EXPECT_TRUE(Shows(setup, notice));
    setup.Press(Key::Enter);
  };
  expectNotice({u"ab"}, u"Require at least 3 characters.");
  expectNotice({u"abc", u"abd"}, u"Passwords Don't Match");
  EXPECT_FALSE(isSet(40));

  const std::vector<uint8_t> before = setup.Store(ENGINE_STORE_PASSWORDS);
  change();
  setup.Type(u"abc");
  EXPECT_FALSE(setup.Shows(u"abc"));
  setup.Press(Key::Enter);
  setup.Answer(u"abc");
  EXPECT_TRUE(isSet(40));
  const std::vector<uint8_t> after = setup.Store(ENGINE_STORE_PASSWORDS);
  for (size_t i = 0; i < after.size(); ++i) {
    if (i < 40 || i >= 80) EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
  expectNotice({u"abd"}, u"Authentication Failed");

  // With the old one given, an empty new one clears it, unless the user declines.
  for (const char16_t* answer : {u"No", u"Yes"}) {
    change();
    setup.Answer(u"abc");
    setup.Answer(u"");
    EXPECT_TRUE(Shows(setup, u"Clear Password"));
    setup.Click(answer);
    EXPECT_TRUE(
        Shows(setup, answer == std::u16string_view(u"No") ? u"Require at least 3 characters." : u"Password Reset"));
    setup.Press(Key::Enter);
    EXPECT_EQ(isSet(40), answer == std::u16string_view(u"No"));
  }

  for (const std::u16string& line : setup.DebugLog()) EXPECT_FALSE(line.contains(u"abc")) << host::ToUtf8(line);
}

// The rows that change a password say beside them whether one is set, and follow a change made from them.
TEST(Passwords, TheBootTabSaysWhichPasswordsAreSet) {
  EasySetup setup;
  setup.Press(Key::F2);
  setup.Click(u"Boot");
  const auto count = [&](std::u16string_view state) {
    return std::ranges::count(setup.Texts(), state, &host::ScreenText::Text);
  };
  ASSERT_EQ(count(u"Not Installed"), 2);
  setup.DoubleClick(u"Administrator Password");
  setup.Answer(u"abc");
  setup.Answer(u"abc");
  setup.Wait(1100ms);
  EXPECT_EQ(count(u"Installed"), 1);
  EXPECT_EQ(count(u"Not Installed"), 1);
  EXPECT_LT(setup.CentreOf(u"Installed").Y, setup.CentreOf(u"User Password Status").Y);
}

TEST(DateTimeEditor, WritesOnlyWhatTheUserChooses) {
  EasySetup setup;
  EFI_TIME time = {.Year = 2026, .Month = 3, .Day = 31, .Hour = 10};
  gRT->SetTime(&time);
  setup.Click(setup.CentreOf(GUI_CMD_HEADER_CLOCK));
  setup.Wait(5s);
  setup.Press(Key::Escape);
  setup.Press(Key::F10);
  EXPECT_FALSE(setup.Shows(u"Last Modified"));
  setup.Click(u"No");

  setup.Click(setup.CentreOf(GUI_CMD_HEADER_CLOCK));
  setup.Click(setup.CentreOf(0x7882));
  setup.Press(Key::Down);
  setup.Press(Key::Enter);
  gRT->GetTime(&time, nullptr);
  EXPECT_EQ(time.Month, 4);
  EXPECT_EQ(time.Day, 30);
  EXPECT_TRUE(setup.LooksLike("date_time_editor"));
}

TEST(GeneralHelp, ListsTheKeysOfTheModeOnScreen) {
  EasySetup setup;
  setup.Press(Key::F1);
  EXPECT_TRUE(Shows(setup, u"Advanced Mode"));
  EXPECT_FALSE(setup.Shows(u"Select Screen"));
  EXPECT_TRUE(setup.LooksLike("general_help"));
  setup.Press(Key::Escape);
  setup.Press(Key::F2);
  setup.Press(Key::F1);
  EXPECT_TRUE(Shows(setup, u"Select Screen"));
  EXPECT_FALSE(setup.Shows(u"Advanced Mode"));
}

// The pointer, resting on a short key name of the help, covers all of its letters; the name still counts as shown, for
// the pointer is not part of the page.
TEST(GeneralHelp, AKeyUnderThePointerIsNotHidden) {
  EasySetup setup({.Theme = 20, .Screen = {800, 600}, .Language = "ja-JP"});
  setup.Press(Key::F1);
  const std::optional<host::ScreenText> key = setup.FindText(u"[F7]");
  ASSERT_TRUE(key.has_value()) << setup.DescribeScreen();
  setup.Move({key->Letters.Left + 2, key->Letters.Top - 4});
  const ScreenArea pointer = setup.Display().Pointer();
  EXPECT_LT(pointer.Left, key->Letters.Left + 4);
  EXPECT_GT(pointer.Bottom, key->Letters.Bottom);
  EXPECT_TRUE(setup.TextsFit());
}

TEST(SystemInfo, OpensTheCreditsAndTheLanguagePage) {
  EasySetup setup;
  setup.OpenMenu(u"System Info.");
  setup.Press(Key::End);
  setup.Press(Key::Enter);
  EXPECT_TRUE(setup.LooksLike("credits"));
  uint32_t code = 0x7700;
  for (const char* library : {"/lodepng", "/miniz", "/QR-Code-generator"}) {
    const auto [x, y] = setup.CentreOf(code++);
    EXPECT_TRUE(DecodeQrCode(setup.Frame().Crop({x - 50, y - 50, x + 50, y + 50})).contains(library));
  }
  setup.Click(u"Zlib License");
  EXPECT_TRUE(Shows(setup, u"as-is"));
  setup.Press(Key::Escape);
  setup.Press(Key::Escape);

  setup.Press(Key::Up);
  setup.Press(Key::Enter);
  EXPECT_TRUE(setup.LooksLike("language_page"));
  setup.Click(u"Willkommen");
  EXPECT_TRUE(Shows(setup, u"DE"));
}

// The page's greeting is painted below its buttons; wherever the pointer goes, it does not also pop up as a hint.
TEST(SystemInfo, TheLanguagePagesGreetingDoesNotPopUpAtThePointer) {
  EasySetup setup({.Screen = {800, 600}});
  setup.OpenMenu(u"System Info.");
  setup.Press(Key::End);
  setup.Press(Key::Up);
  setup.Press(Key::Enter);
  ASSERT_TRUE(Shows(setup, u"Willkommen"));
  for (const Point to : {Point{400, 20}, Point{400, 300}, Point{12, 590}, setup.CentreOf(u"Willkommen")}) {
    setup.Move(to);
    setup.Wait(2s);
    EXPECT_EQ(setup.Find(GUI_WND_HINT_POPUP), nullptr) << to.X << ", " << to.Y;
  }
}

// On the smallest screen, in the language with the tallest letters, the licence buttons keep room around their
// captions.
TEST(SystemInfo, TheLicenceButtonsKeepRoomAroundTheirCaptions) {
  constexpr int32_t kRoom = 3;
  constexpr uint32_t kLicenceButton = 0x7800;
  EasySetup setup({.Screen = {800, 600}, .Language = "ja-JP"});
  setup.OpenMenu(u"システム情報");
  setup.Press(Key::End);
  setup.Press(Key::Enter);
  for (uint32_t row = 0; row < 3; ++row) {
    const GUI_WINDOW* button = setup.Find(kLicenceButton + row);
    ASSERT_NE(button, nullptr) << row;
    const ScreenArea area = GuiMachine::Area(button);
    const auto inside = [&](const host::ScreenText& text) {
      const Point centre = text.Centre();
      return centre.X >= area.Left && centre.X < area.Right && centre.Y >= area.Top && centre.Y < area.Bottom;
    };
    const std::vector<host::ScreenText> texts = setup.Texts();
    const auto caption = std::ranges::find_if(texts, inside);
    ASSERT_NE(caption, texts.end()) << row;
    const ScreenArea letters = caption->Letters;
    EXPECT_GE(std::min(letters.Left - area.Left, area.Right - letters.Right), kRoom) << row;
    EXPECT_GE(std::min(letters.Top - area.Top, area.Bottom - letters.Bottom), 1) << row;
  }
  EXPECT_TRUE(setup.LooksLike("credits_800_japanese"));
}

// The state beside the standard's mode names is the setup's own word, and speaks the chosen language.
TEST(SecureBoot, ThePageSaysInTheChosenLanguageWhetherItIsActive) {
  const struct {
    const char* Language;
    const char16_t* Tab;
    const char16_t* Page;
    const char16_t* State;
    const char* Screen;
  } kCases[] = {{"en-US", u"Boot", u"Secure Boot", u"Not Active", "secure_boot"},
                {"de-DE", u"Start", u"Sicherer Start", u"Nicht aktiv", "secure_boot_german"},
                {"ja-JP", u"起動", u"セキュアブート", u"無効", "secure_boot_japanese"}};
  for (const auto& [language, tab, page, state, screen] : kCases) {
    SCOPED_TRACE(language);
    EasySetup setup({.Language = language});
    setup.OpenMenu(tab);
    setup.DoubleClick(page);
    EXPECT_TRUE(Shows(setup, state));
    EXPECT_TRUE(Shows(setup, u"Setup"));
    EXPECT_TRUE(setup.LooksLike(screen));
  }
}

TEST(LoadlineChart, FollowsTheFocusAndTheValue) {
  EasySetup setup;
  setup.OpenMenu(u"Tweaker");
  for (int row = 0; row < 40 && !setup.Shows(u"How the regulators"); ++row) setup.Press(Key::Down);
  setup.Press(Key::Enter);
  EXPECT_TRUE(Shows(setup, u"Loadline Scaling"));
  for (int step = 0; step < 4; ++step) setup.Press(u'+');
  EXPECT_TRUE(setup.LooksLike("loadline_chart"));
  setup.Press(Key::Escape);
  EXPECT_FALSE(setup.Shows(u"Loadline Scaling"));
}

}  // namespace
