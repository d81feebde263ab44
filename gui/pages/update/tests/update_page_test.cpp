/*
 * Runs the whole setup on a simulated board, drives the update page by keys and clicks, and checks
 * the flash bytes, the texts on the screen and reference pictures. The fixture starts a setup with
 * a chosen number of drives, screen, theme and language, and holds an image that a test can alter
 * before putting it on a drive. The usual path is OpenFileTab, then Choose, then waiting for the
 * text that tells the outcome. Tests of a refusal also compare the flash's operation count from
 * before and after, so they notice more than a change in its bytes.
 */
#include "gui/pages/update/update_page.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "fw_update/tests/test_image.h"
#include "gui/controls/files/file_browser.h"
#include "gui/controls/tabs/tab_page.h"
#include "gui/pages/update/tests/zip_maker.h"
#include "gui/tests/running_setup.h"
#include "platform/board/flash_layout.h"
#include "platform/board/nor_flash.h"
#include "platform/host/build_paths.h"

namespace {

constexpr int kFileTab = 1;

// Looked up at each call and not kept, since each test builds its own setup. The setup must be
// running by then.
const FW_UPDATE_LAUNCH_PROTOCOL& Launch() {
  return *FindProtocol<FW_UPDATE_LAUNCH_PROTOCOL>(gFwUpdateLaunchProtocolGuid);
}

class UpdateSetup : public RunningSetup {
 public:
  explicit UpdateSetup(size_t volumes = 1, host::Resolution screen = {1024, 768}, uint32_t theme = THEME_NUMBER_DEFAULT,
                       const char* language = nullptr)
      : RunningSetup(
            {.Theme = theme, .Screen = screen, .Language = language, .Machine = {.Volumes = Volumes(volumes)}}) {
    Image.FillSpareBlocks(1);
  }

  ByteView Flash() const { return Board().Get<NorFlash>().Bytes; }
  GUI_WINDOW* Page() const { return Find(GUI_WND_BIOS_UPDATE_PAGE); }
  int Tab() { return Send(Page(), GUI_MSG_TAB_GET_CURRENT).Int(); }
  void ClickOn(uint32_t id) {
    const GUI_RECT rect = Find(id)->Rect;
    Click({(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
  }

  // F8 opens the page, and the second Enter presses the task button, which has the focus by
  // default.
  void OpenFileTab() {
    Enter();
    Press(Key::F8);
    Press(Key::Enter);
  }
  // Picks the file in the list, goes on with Next and confirms the question. The answer is a
  // parameter because the button's caption depends on the language.
  void Choose(std::u16string_view name, std::u16string_view yes = u"Yes") {
    Click(name);
    ClickOn(GUI_WND_TAB_NEXT);
    Click(yes);
  }
  // The last stop is looked at only once there is one; if the wait runs out, the result is false.
  bool Restarts() {
    return WaitUntil([this] { return !Stops().empty(); }) && Stops().back() == Outcome::ColdReset;
  }

  TestImage Image;

 private:
  // Static, because it is called for the base class before this object's own members exist. Adding
  // the index gives each volume a different signature.
  static std::vector<VolumeOptions> Volumes(size_t count) {
    std::vector<VolumeOptions> volumes(count);
    for (size_t i = 0; i < count; ++i) volumes[i].Signature += i;
    return volumes;
  }
};

TEST(UpdatePage, AFileGoesFromTheStickIntoTheFlashAndTheBoardRestarts) {
  UpdateSetup setup(1, {1920, 1080});
  setup.Drive().Put(u"new.bin", setup.Image.Bytes);
  setup.OpenFileTab();
  EXPECT_TRUE(Shows(setup, u"Model Name : Brontella"));
  setup.Choose(u"new.bin");
  setup.WaitFor(u"Press to Start");
  // The running firmware and the new image name the same board in the same words.
  EXPECT_EQ(std::ranges::count(setup.Texts(), u"Model Name : Brontella", &host::ScreenText::Text), 2);
  // Nothing may reach the flash before the start button is pressed.
  EXPECT_FALSE(setup.Image.IsIn(setup.Flash()));

  setup.Click(u"Press to Start");
  setup.WaitFor(u"Reboot in 5 second(s)");
  std::vector<int> percents;
  // The log still holds texts that have been painted over since, so the percentages can be
  // collected after the write is done.
  for (const auto& text : setup.Display().TextLog()) {
    constexpr std::u16string_view kPrefix = u"Updating BIOS Now ... ";
    if (text.Text.starts_with(kPrefix))
      percents.push_back(std::stoi(std::string(text.Text.begin() + kPrefix.size(), text.Text.end())));
  }
  // More than ten readings show that progress was reported along the way. The order may contain
  // repeats but no step back.
  EXPECT_GT(percents.size(), 10);
  EXPECT_TRUE(std::ranges::is_sorted(percents));
  EXPECT_TRUE(setup.Image.IsIn(setup.Flash()));

  // Escape does not call off the restart: the countdown still gets to 0.
  setup.Press(Key::Escape);
  setup.WaitFor(u"Reboot in 0 second(s)");
  EXPECT_TRUE(setup.Restarts());
}

TEST(UpdatePage, TheShippedArchiveYieldsTheNextReleasePastItsNote) {
  UpdateSetup setup;
  std::ifstream file(host::BuildPath("stick/BRONTELLAPRIME.F5.zip"), std::ios::binary);
  setup.Drive().Put(u"next.zip", std::string(std::istreambuf_iterator<char>(file), {}));
  setup.OpenFileTab();
  setup.Choose(u"next.zip");
  setup.WaitFor(u"Press to Start");
  setup.Press(Key::Enter);
  setup.WaitFor(u"Reboot in");
  // Enter ends the countdown at once, so the stop is checked without waiting for it.
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Stops(), std::vector{Outcome::ColdReset});
  // The archive holds a later image than the fixture's. These fields are set to its values so that
  // the two can be compared byte for byte.
  setup.Image.Info().Version[1] = '5';
  setup.Image.Info().ImageVersion = 5;
  setup.Image.Info().Month = 3;
  setup.Image.Info().Day = 12;
  setup.Image.Seal();
  // The fixture filled the spare blocks when it was built, but in the archive's image they are
  // erased, which in NOR flash reads as 0xFF.
  for (const uint32_t block : kSpareBlocks) SetMem(&setup.Image.Bytes[block], FW_BLOCK_SIZE, 0xFF);
  EXPECT_TRUE(setup.Image.IsIn(setup.Flash()));
}

// Only the entry that is taken must unpack: a damaged note ahead of the image, named fifty times, costs it nothing.
TEST(UpdatePage, AnArchiveYieldsItsImagePastADamagedEntryNamedManyTimes) {
  UpdateSetup setup;
  ZipMaker zip;
  // The entry itself and 49 repeats make the fifty names that stand before the image.
  zip.Repeat(zip.Add("readme.txt", std::vector<uint8_t>(MiB, 'n'), /*damaged=*/true), 49);
  zip.Add("BRONTELLAPRIME.F4", setup.Image.Bytes);
  setup.Drive().Put(u"new.zip", zip.Finish());
  setup.OpenFileTab();
  setup.Choose(u"new.zip");
  setup.WaitFor(u"Press to Start");
  setup.Press(Key::Enter);
  EXPECT_TRUE(setup.Restarts());
  EXPECT_TRUE(setup.Image.IsIn(setup.Flash()));
}

// The browser lists only files of an image's size, and a name typed past it is held to the same rule before anything
// is read.
TEST(UpdatePage, ATypedNameOfAFileOfAnotherSizeIsNotRead) {
  UpdateSetup setup;
  setup.Drive().Put(u"huge.bin", std::vector<uint8_t>(66 * MiB));
  setup.OpenFileTab();
  EXPECT_FALSE(setup.Shows(u"huge.bin"));
  setup.Type(u"huge.bin");
  setup.Settle();
  // Reset after the typing has settled, so only Next and the confirmation count towards the peak.
  // Reading the file would add 66 MiB, far over the limit of 1 MiB below.
  setup.Pool().ResetPeak();
  const size_t before = setup.Pool().PeakBytes();
  setup.ClickOn(GUI_WND_TAB_NEXT);
  setup.Click(u"Yes");
  setup.WaitFor(u"Can't Read File");
  EXPECT_LT(setup.Pool().PeakBytes() - before, MiB);
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Tab(), kFileTab);
}

// An update cut short in the identity block leaves a flash without its records. The file is not to blame for that.
TEST(UpdatePage, AFlashThatLostItsRecordsIsNamedAsTheCauseInEachLanguage) {
  struct Case {
    const char* Language;
    std::u16string_view Yes;
    std::u16string_view Lines[2];
  };
  const Case cases[] = {
      {"en-US",
       u"Yes",
       {u"The current BIOS information cannot be read,", u"so the file cannot be checked against it."}},
      {"de-DE",
       u"Ja",
       {u"Die Angaben des aktuellen BIOS können nicht gelesen werden,", u"daher kann die Datei nicht geprüft werden."}},
      {"ja-JP", u"はい", {u"現在のBIOSの情報を読み取れないため、", u"ファイルを確認できません。"}},
  };
  for (const Case& each : cases) {
    // Three languages on three screens make nine runs, each with its own reference picture, such
    // as "update_flash_unreadable_de-DE_800".
    for (const auto& [screen, suffix] :
         {std::pair{host::Resolution{1920, 1080}, ""}, {{1024, 768}, "_small"}, {{800, 600}, "_800"}}) {
      const std::string name = std::string("update_flash_unreadable_") + each.Language + suffix;
      SCOPED_TRACE(name);
      UpdateSetup setup(1, screen, THEME_NUMBER_DEFAULT, each.Language);
      setup.Drive().Put(u"new.bin", setup.Image.Bytes);
      setup.OpenFileTab();
      NorFlash& flash = setup.Board().Get<NorFlash>();
      // Erased only after the file tab is open, so the setup itself starts from a flash that still
      // has its records.
      SetMem(&flash.Bytes[FLASH_IDENTITY_VOLUME_OFFSET], FW_BLOCK_SIZE, 0xFF);
      // Taken after the damage above, so that an equal count at the end speaks for the refused
      // update alone.
      const size_t operations = flash.Count.Operations();
      setup.Choose(u"new.bin", each.Yes);
      setup.WaitFor(each.Lines[0]);
      EXPECT_TRUE(setup.Shows(each.Lines[1]));
      EXPECT_TRUE(setup.LooksLike(name));
      setup.Press(Key::Enter);
      EXPECT_EQ(setup.Tab(), kFileTab);
      EXPECT_EQ(flash.Count.Operations(), operations);
    }
  }
}

TEST(UpdatePage, AnotherBoardsImageIsRefusedAndItsFileIsFreed) {
  UpdateSetup setup;
  // One different character is enough to make it the ID of another board.
  setup.Image.Info().BoardId[0] = '9';
  setup.Drive().Put(u"other.bin", setup.Image.Bytes);
  setup.OpenFileTab();
  const size_t operations = setup.Board().Get<NorFlash>().Count.Operations();
  // Counted while the page is open and before the file is read. Once the page is closed the count
  // must be lower and not just equal, since the page's own blocks are gone as well.
  const auto blocks = setup.Pool().Outstanding().Blocks;
  setup.Choose(u"other.bin");
  setup.WaitFor(u"BIOS ID check error");
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Tab(), kFileTab);
  EXPECT_EQ(setup.Board().Get<NorFlash>().Count.Operations(), operations);
  setup.Press(Key::Escape);
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Page(), nullptr);
  EXPECT_LT(setup.Pool().Outstanding().Blocks, blocks);
}

TEST(UpdatePage, AnImageThatWouldWriteOverTheSettingsIsRefused) {
  UpdateSetup setup;
  setup.Image.Region(FW_REGION_TYPE::Unwritten).Type = FW_REGION_TYPE::Firmware;
  // Sealed again after the change, so that the refusal is about the region's type and not about
  // altered bytes.
  setup.Image.Seal();
  setup.Drive().Put(u"retyped.bin", setup.Image.Bytes);
  setup.OpenFileTab();
  const size_t operations = setup.Board().Get<NorFlash>().Count.Operations();
  setup.Choose(u"retyped.bin");
  setup.WaitFor(u"The BIOS image would write over the stored settings");
  setup.Press(Key::Enter);
  EXPECT_EQ(setup.Tab(), kFileTab);
  EXPECT_EQ(setup.Board().Get<NorFlash>().Count.Operations(), operations);
}

TEST(UpdatePage, AutoScanFindsTheBoardsFilesOnEveryVolume) {
  UpdateSetup setup(2);
  const std::vector<uint8_t> large(MiB);
  // Each of the first two files fails one condition: other.bin is large enough but lacks the
  // board's name, and the text file has the name but is too small. The third meets both, and lies
  // in a subdirectory of the second volume, under a name in small letters.
  setup.Drive(0).Put(u"other.bin", large);
  setup.Drive(0).Put(u"brontellaprime.txt", "too small");
  setup.Drive(1).Put(u"bios\\new\\brontellaprime.f5", large);
  setup.OpenFileTab();
  setup.Click(u"Auto Scan");
  setup.WaitFor(u"brontellaprime.f5");
  EXPECT_FALSE(setup.Shows(u"other.bin"));
  EXPECT_FALSE(setup.Shows(u"brontellaprime.txt"));
  setup.Choose(u"brontellaprime.f5");
  // The file is 1 MiB of zeros. Name and size are enough to be listed, so it is the check of the
  // content that turns it down.
  setup.WaitFor(u"Invalid BIOS Image");
}

TEST(UpdatePage, AGivenImageIsFlashedUnpromptedInTheStandAloneMode) {
  // Without a drive there is no file to choose, so the image can come only from memory.
  UpdateSetup setup(0);
  ASSERT_EQ(setup.Initialize(1), EFI_SUCCESS);
  setup.Begin([&] { Launch().OpenPageWithImage(setup.Image.Bytes.data(), FW_IMAGE_SIZE); });
  // Escape does not stop the update, and no other key is pressed, so the write has to start by
  // itself.
  setup.Press(Key::Escape);
  EXPECT_TRUE(setup.Restarts());
  EXPECT_TRUE(setup.Image.IsIn(setup.Flash()));
}

TEST(UpdatePage, AGivenPathIsReadWithoutItsOptionsAndLeftAsItWas) {
  UpdateSetup setup;
  // Another file of an acceptable size, which comes first by name. The flash would show it if the
  // given path were not followed.
  setup.Drive().Put(u"a.bin", std::vector<uint8_t>(MiB));
  setup.Drive().Put(u"new.bin", setup.Image.Bytes);
  setup.Enter();
  // A literal is read-only, and not from the pool.
  setup.Begin([] { Launch().OpenPageWithPath(u"A:\\new.bin?2B"); });
  // No file is chosen and no button pressed: the path alone leads to the write and the restart.
  EXPECT_TRUE(setup.Restarts());
  EXPECT_TRUE(setup.Image.IsIn(setup.Flash()));
}

TEST(UpdatePage, SavingReportsAFileThatCouldNotBeWritten) {
  UpdateSetup setup;
  // Large enough for the save browser's size filter, so that it is listed and can be picked for
  // overwriting.
  setup.Drive().Put(u"old.bin", std::vector<uint8_t>(MiB));
  setup.Enter();
  setup.Press(Key::F8);
  // The page's layout makes no button with this id, so the page is sent the click notification
  // directly.
  setup.Send(setup.Page(), GUI_MSG_NOTIFY_CLICKED, GUI_WND_UPDATE_SAVE_TASK);
  setup.Settle();
  // The failure is used up by the first save, so the second attempt goes through.
  setup.Drive().InjectFailure(FileOperation::Write, EFI_VOLUME_FULL, 0, 1);
  setup.Choose(u"old.bin");
  setup.WaitFor(u"Failed on saving");
  setup.Press(Key::Enter);
  setup.ClickOn(GUI_WND_TAB_NEXT);
  // The test accepts both courses, with the question and without it.
  if (setup.Shows(u"Overwrite?")) setup.Click(u"Yes");
  setup.WaitFor(u"BIOS Image saved");
  // The saved file must equal the whole flash, whatever the length of the file it replaced.
  EXPECT_TRUE(SameBytes(setup.Drive().Get(u"old.bin").value(), setup.Flash()));
}

TEST(UpdatePage, EachTabLooksAsDesigned) {
  for (const auto& [screen, suffix] :
       {std::pair{host::Resolution{1920, 1080}, ""}, {{1024, 768}, "_small"}, {{800, 600}, "_800"}}) {
    SCOPED_TRACE(suffix);
    UpdateSetup setup(1, screen);
    // The page shows the file's byte sum, which the built fonts and strings in the image would otherwise change.
    constexpr uint16_t kShownSum = 0x2026;
    setup.Image.SetByteSum(kShownSum);
    setup.Drive().Put(u"new.bin", setup.Image.Bytes);
    // Both files come from one image and differ in the first character of the board ID. The
    // exchange keeps the old character, so it can be put back once other.bin is stored.
    const uint8_t board = std::exchange(setup.Image.Info().BoardId[0], '9');
    setup.Drive().Put(u"other.bin", setup.Image.Bytes);
    setup.Image.Info().BoardId[0] = board;
    setup.Enter();
    setup.Press(Key::F8);
    EXPECT_TRUE(setup.LooksLike(std::string("update_task") + suffix));
    setup.Press(Key::Enter);
    setup.WaitFor(u"new.bin");
    EXPECT_TRUE(setup.LooksLike(std::string("update_file") + suffix));
    setup.Choose(u"other.bin");
    setup.WaitFor(u"BIOS ID check error");
    EXPECT_TRUE(setup.LooksLike(std::string("update_refused") + suffix));
    setup.Press(Key::Enter);
    // The page must take another file straight after a refusal, without being opened again.
    setup.Choose(u"new.bin");
    setup.WaitFor(u"Press to Start");
    EXPECT_TRUE(setup.LooksLike(std::string("update_run") + suffix));
    setup.Click(u"Press to Start");
    setup.WaitFor(u"Reboot in 5 second(s)");
    EXPECT_TRUE(setup.LooksLike(std::string("update_done") + suffix));
  }
}

// The older themes build the task banner from pieces; the banner is whole, and nothing stands loose beside it.
TEST(UpdatePage, TheTaskBannerStandsAloneInTheOlderThemes) {
  // Each of these themes has its own reference picture, such as "update_task_25".
  for (const uint32_t theme : {25, 20, 15, 14}) {
    UpdateSetup setup(1, {1024, 768}, theme);
    setup.Enter();
    setup.Press(Key::F8);
    EXPECT_TRUE(setup.LooksLike("update_task_" + std::to_string(theme)));
  }
}

TEST(UpdatePage, WithoutADriveItDoesNotOpen) {
  UpdateSetup setup(0);
  setup.Enter();
  setup.Press(Key::F8);
  EXPECT_TRUE(Shows(setup, u"No disk drive found"));
  // The message stands in place of the page, which must not have been created behind it.
  EXPECT_EQ(setup.Page(), nullptr);
}

// The directory list of the stick's root is empty and refuses the focus; Tab passes over it to the file list.
TEST(UpdatePage, TabReachesEveryControlOfTheFileStep) {
  UpdateSetup setup;
  setup.Drive().Put(u"new.bin", setup.Image.Bytes);
  setup.OpenFileTab();
  const GUI_WINDOW* browser = setup.Find(GUI_WND_UPDATE_OPEN_BROWSER);
  ASSERT_NE(browser, nullptr);
  std::set<const GUI_WINDOW*> visited;
  // Ten steps are more than the seven stops expected below, so the focus goes all the way round.
  // The set drops the repeats.
  for (int step = 0; step < 10; ++step) {
    setup.Press(Key::Tab);
    visited.insert(setup->WndGetFocus());
  }
  for (const uint32_t id : {GUI_WND_BROWSER_FILES, GUI_WND_BROWSER_NAME}) {
    // Looked up below this browser and not in the page, because the save browser is built by the
    // same function and may have children with the same ids.
    EXPECT_TRUE(visited.contains(setup->WndFindChild(browser, id))) << id;
  }
  for (const uint32_t id :
       {uint32_t{GUI_WND_TAB_PREV}, uint32_t{GUI_WND_TAB_NEXT}, uint32_t{GUI_WND_UPDATE_SCAN_TOGGLE}}) {
    EXPECT_TRUE(visited.contains(setup.Find(id))) << id;
  }
  // Two controls in the browser, three on the page and the two named here make seven. An exact
  // count also catches a stop on a hidden control.
  EXPECT_EQ(visited.size(), 7);  // and the drive's field and the page's Back button
}

}  // namespace
