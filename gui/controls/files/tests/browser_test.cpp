/*
 * Works the file dialog, the embedded browser, the drive scan and the drive letters on an emulated
 * desktop whose volumes are set up per test. A modal dialog runs inside a ModalCall, so that the
 * test can click and type while the call is still waiting, and then check its answer and the
 * caller's buffer. Tests of the embedded windows look at the notices that the parent received
 * instead. The letter tests restart the machine between steps, with volumes taken away or settings
 * changed, to see what is kept.
 */
#include <numeric>
#include <optional>
#include <set>

#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/files/browser_view.h"
#include "gui/controls/files/file_manager.h"
#include "gui/controls/files/scan_toggle_button.h"
#include "gui/controls/list/list_box.h"
#include "gui/tests/running_setup.h"
#include "lib/pool.h"
#include "lib/protocols.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kBrowserId = 0x300;
constexpr std::string_view kAccepted = "four";

// Judges by size alone: "four" passes with its 4 bytes, while "too long" with 8 and "no" with 2
// are rejected.
bool HasFourBytes(const EFI_FILE_INFO* file) { return file->FileSize == kAccepted.size(); }

GuiOptions WithVolumes(std::vector<VolumeOptions> volumes) {
  return {.Screen = {1024, 768}, .Machine = {.Volumes = std::move(volumes)}};
}

class Browser : public testing::Test {
 protected:
  // The call blocks until the dialog closes, hence the ModalCall. The 64 is the limit for the
  // whole path with its terminating zero, which the test of a path that does not fit counts on.
  auto OpenDialog() {
    return ModalCall(gui_, [this] { return gui_->CtlSelectFileDialog(path_, 64, u"Open", 0, HasFourBytes); });
  }

  // Creates the window by its class, without CtlCreateFileBrowser or CtlCreateFileManager. The
  // latter would post the set-up message, so for a manager it is sent here by hand.
  GUI_WINDOW* Embed(uint16_t classId) {
    const EMBEDDED_BROWSER_DATA data = {{.CallerPath = path_, .Filter = HasFourBytes}};
    GUI_WINDOW* browser = gui_->WndCreate(kBrowserId, gui_.Parent(), 50, 100, 588, 477, nullptr, GUI_FLAG_VISIBLE,
                                          classId, CreationData(gui_, classId, data));
    if (classId == GUI_CLASS_FILE_MANAGER) gui_.Send(browser, GUI_MSG_FILEMANAGER_SET_UP);
    gui_.Settle();
    return browser;
  }

  // The data word of a result row points to its full path. Each path is copied into a string, so
  // the answer outlives the list.
  std::vector<std::u16string> ScanResults() {
    GUI_WINDOW* list = gui_.Find(GUI_WND_FILE_MANAGER_RESULTS);
    std::vector<std::u16string> paths;
    for (int32_t i = 0; i < gui_.Send(list, GUI_MSG_LIST_GET_COUNT).Int(); ++i) {
      paths.emplace_back(gui_.Send(list, GUI_MSG_LIST_GET_DATA, i).As<const char16_t*>());
    }
    return paths;
  }

  std::u16string Path() const { return path_; }
  // Counts the handles still open on both drives; a test that ends with 0 here shows that the
  // dialog or scan closed what it opened.
  size_t OpenFiles() const { return gui_.Drive(0).OpenFiles() + gui_.Drive(1).OpenFiles(); }

  // The different signatures let each volume have a letter of its own; 0x11 is what the drive list
  // shows as 00000011.
  GuiDesktop gui_{WithVolumes({{.Signature = 0x11, .Label = u"FIRST"}, {.Signature = 0x22, .Label = u"SECOND"}})};
  char16_t path_[FILE_BROWSER_PATH_SIZE] = {};
};

TEST_F(Browser, TheDialogIsWorkedByPointerAloneAndHidesRejectedFiles) {
  gui_.Drive(1).Put(u"FW\\new.bin", kAccepted);
  gui_.Drive(1).Put(u"FW\\rejected.bin", "too long");
  gui_.Drive(1).Put(u"FW\\Older\\old.bin", kAccepted);
  const auto dialog = OpenDialog();
  // Clicking the current drive opens the drop-down, which holds the second one.
  gui_.Click(u"A:FIRST (Part.1 of 00000011)");
  gui_.Click(u"B:SECOND");
  gui_.Click(u"FW");
  EXPECT_FALSE(gui_.Shows(u"rejected.bin"));
  gui_.Click(u"Older");
  EXPECT_TRUE(Shows(gui_, u"\\FW\\Older"));
  // Going up must list FW again, or new.bin could not be clicked next.
  gui_.Click(u"..");
  gui_.Click(u"new.bin");
  gui_.Click(u"Ok");
  EXPECT_EQ(dialog.Answer(), EFI_SUCCESS);
  EXPECT_EQ(Path(), u"B:\\FW\\new.bin");
  EXPECT_EQ(OpenFiles(), 0);
}

TEST_F(Browser, AFileThatCannotBeFilteredIsLeftOut) {
  for (const char16_t* file : {u"FW\\a.bin", u"FW\\b.bin", u"FW\\c.bin"}) gui_.Drive(1).Put(file, kAccepted);
  const auto dialog = OpenDialog();
  gui_.Click(u"A:FIRST (Part.1 of 00000011)");
  gui_.Click(u"B:SECOND");
  // Set only after the drive is chosen, so that no earlier query uses up the count. One query
  // succeeds for a.bin, the next fails for b.bin, and c.bin works again: a failure costs that one
  // file and not the rest of the folder.
  gui_.Drive(1).InjectFailure(FileOperation::GetInfo, EFI_DEVICE_ERROR, /*successes=*/1, /*failures=*/1);
  gui_.Click(u"FW");
  EXPECT_TRUE(gui_.Shows(u"a.bin"));
  EXPECT_FALSE(gui_.Shows(u"b.bin"));
  EXPECT_TRUE(gui_.Shows(u"c.bin"));
  gui_.Press(Key::Escape);
  EXPECT_EQ(dialog.Answer(), EFI_ABORTED);
  EXPECT_EQ(OpenFiles(), 0);
}

// At 1024 x 768 the file list is not a whole number of rows high. Its rows are only the whole ones: no half row is
// drawn in the strip below them, a click there picks nothing, and the keys still reach the last file.
TEST_F(Browser, AListShowsOnlyWholeRowsAndStillReachesItsLastFile) {
  for (int i = 0; i < 40; ++i) {
    const std::string name = "profile" + std::to_string(i) + ".bin";
    gui_.Drive().Put(std::u16string(name.begin(), name.end()), kAccepted);
  }
  const auto dialog = OpenDialog();
  GUI_WINDOW* files = gui_.Find(GUI_WND_BROWSER_FILES);
  // The height comes from the list's own state, as it depends on the scaling for the screen.
  const int32_t rowHeight =
      static_cast<const LIST_BOX_DATA*>(gui_->WndGetClassData(files->Private, GUI_CLASS_LIST_BOX))->RowHeight;
  const int32_t rows = files->Height() / rowHeight;
  // Without a remainder there would be no strip to click, and the test would prove nothing.
  ASSERT_NE(rows * rowHeight, files->Height());
  EXPECT_TRUE(gui_.TextsFit());

  const ScreenArea list = GuiMachine::Area(files);
  // Halfway between the end of the last whole row and the lower edge. With rows of 30 in a list
  // 100 high, that is (90 + 100) / 2 = 95.
  gui_.Click({list.Left + 40, list.Top + (rows * rowHeight + files->Height()) / 2});
  EXPECT_EQ(gui_.Send(files, GUI_MSG_LIST_GET_SELECTION).Int(), -1);
  // End only moves the highlight; Enter then selects the row. The 40 files make 39 the last index.
  gui_.Press(Key::End);
  gui_.Press(Key::Enter);
  ASSERT_EQ(gui_.Send(files, GUI_MSG_LIST_GET_SELECTION).Int(), 39);
  char16_t last[FILE_BROWSER_PATH_SIZE] = {};
  // The text is asked of the list, so the test need not know which file is sorted or stored last.
  gui_.Send(files, GUI_MSG_LIST_GET_ITEM_TEXT, 39, last, std::size(last));
  EXPECT_TRUE(Shows(gui_, last));
  EXPECT_TRUE(gui_.TextsFit());
  gui_.Press(Key::Escape);
  EXPECT_EQ(dialog.Answer(), EFI_ABORTED);
}

TEST_F(Browser, ATypedNameIsTakenAtTheRootAndEscapeChangesNothing) {
  gui_.Drive().MakeDirectory(u"Down");
  // Of this start value only the last part is used as the name, so the path below is A:\a.bin,
  // without the folder.
  StrCopy(path_, u"ignored/a");
  const auto escaped = OpenDialog();
  gui_.Type(u"x");
  gui_.Press(Key::Escape);
  EXPECT_EQ(escaped.Answer(), EFI_ABORTED);
  EXPECT_EQ(Path(), u"ignored/a");

  const auto dialog = OpenDialog();
  gui_.Click(u"Down");
  gui_.Click(u"..");
  gui_.Click(CentreOf(gui_, GUI_WND_BROWSER_NAME));
  // End puts the caret behind the a wherever the click has put it, so that .bin is appended.
  gui_.Press(Key::End);
  gui_.Type(u".bin");
  gui_.Press(Key::Enter);
  EXPECT_EQ(Path(), u"A:\\a.bin");
}

TEST_F(Browser, APathThatDoesNotFitIsRefusedAndTheDialogStaysOpen) {
  gui_.Drive().MakeDirectory(u"Folder");
  const auto dialog = OpenDialog();
  gui_.Click(u"Folder");
  gui_.Click(CentreOf(gui_, GUI_WND_BROWSER_NAME));
  // With "A:\Folder\" and the terminating zero, 53 fit into the caller's 64.
  gui_.Type(std::u16string(54, u'n'));
  gui_.Click(u"Ok");
  EXPECT_TRUE(Shows(gui_, u"The path is too long."));
  // Enter closes the error message and must not confirm the dialog beneath it.
  gui_.Press(Key::Enter);
  ASSERT_TRUE(dialog.IsOpen());
  // A refused path is not written in part either.
  EXPECT_EQ(Path(), u"");

  gui_.Click(CentreOf(gui_, GUI_WND_BROWSER_NAME));
  gui_.Press(Key::End);
  // One character less gives 10 for the folder, 53 for the name and 1 for the zero, which is
  // exactly 64.
  gui_.Press(Key::Backspace);
  gui_.Click(u"Ok");
  EXPECT_EQ(dialog.Answer(), EFI_SUCCESS);
  EXPECT_EQ(Path(), u"A:\\Folder\\" + std::u16string(53, u'n'));
}

TEST_F(Browser, TheEmbeddedOneGoesToAPathAndReportsEachNewName) {
  gui_.Drive(1).Put(u"One\\Two\\file.bin", kAccepted);
  GUI_WINDOW* browser = Embed(GUI_CLASS_FILE_BROWSER);
  // The case is wrong on purpose: the path that comes back must be spelled as the names are stored
  // on the drive.
  gui_.Send(browser, GUI_MSG_FILEBROWSER_GO_TO, u"b:\\one\\TWO\\File.bin");
  gui_.Settle();
  EXPECT_EQ(Path(), u"B:\\One\\Two\\file.bin");
  EXPECT_TRUE(Shows(gui_, u"B:SECOND"));

  // Going to the path may have sent notices of its own, and the count below is for the typed
  // character alone.
  gui_.ForgetReceived();
  gui_.Type(u"2");
  EXPECT_EQ(Path(), u"B:\\One\\Two\\file.bin2");
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_TEXT_CHANGED).size(), 1);
  gui_.Press(Key::Enter);
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_ENTER).size(), 1);
  // The name comes without its folder, and with the character typed above.
  EXPECT_EQ(std::u16string(gui_.Send(browser, GUI_MSG_FILEBROWSER_TAKE_NAME).As<char16_t*>()), u"file.bin2");
}

TEST_F(Browser, TheScanFindsAcceptedFilesEverywhereAndHandsOverTheChosenPath) {
  for (const char16_t* file : {u"root.bin", u"A\\first.bin", u"B\\1\\2\\deep.bin"}) gui_.Drive(0).Put(file, kAccepted);
  gui_.Drive(0).Put(u"A\\rejected.bin", "no");
  gui_.Drive(1).Put(u"other.bin", kAccepted);
  GUI_WINDOW* manager = Embed(GUI_CLASS_FILE_MANAGER);
  // The second request arrives before anything is settled, so it must drop what the first has
  // begun. Otherwise files could turn up twice in the exact list below.
  for (int scan = 0; scan < 2; ++scan) gui_.Send(manager, GUI_MSG_FILEMGR_SCAN);
  gui_.WaitFor(u"deep.bin");
  // The order is that of a stack: drive B comes before A, and folder B before folder A, while the
  // files directly in a folder come before those in its subfolders.
  EXPECT_EQ(ScanResults(), (std::vector<std::u16string>{u"B:\\other.bin", u"A:\\root.bin", u"A:\\B\\1\\2\\deep.bin",
                                                        u"A:\\A\\first.bin"}));

  gui_.DoubleClick(u"deep.bin");
  EXPECT_EQ(Path(), u"A:\\B\\1\\2\\deep.bin");
  // A double click holds two single clicks, yet the parent is told of the path once.
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_TEXT_CHANGED).size(), 1);
  // Destroying the window in use must also close what the scan holds open.
  gui_->WndDestroy(manager);
  EXPECT_EQ(OpenFiles(), 0);
}

TEST_F(Browser, TheScanPassesOverWhatItCannotListAndStopsAtItsDepth) {
  std::u16string deep;
  // The string grows in the loop, so this stores d\f, d\d\f and so on, one file at each depth from
  // 1 to 32.
  for (int level = 1; level <= 32; ++level) gui_.Drive(0).Put((deep += u"d\\") + u"f", kAccepted);
  gui_.Drive(1).Put(u"x\\lost", kAccepted);
  GUI_WINDOW* manager = Embed(GUI_CLASS_FILE_MANAGER);
  // One open on the second drive goes through and later ones fail, so folder x cannot be listed
  // and its file never shows up.
  gui_.Drive(1).InjectFailure(FileOperation::Open, EFI_DEVICE_ERROR, /*successes=*/1);
  gui_.Send(manager, GUI_MSG_FILEMGR_SCAN);
  gui_.WaitFor(u"f");
  // The first f shows long before the deepest, so the scan gets time to run to its end.
  gui_.Wait(100ms);
  // Of the 32 files, the one at depth 32 lies beyond the limit; the drive that failed adds none
  // and does not stop the scan of the other.
  EXPECT_EQ(ScanResults().size(), 31);
}

TEST_F(Browser, TheScanToggleAlternatesItsCaption) {
  const SCAN_TOGGLE_DATA captions = {{u"Auto Scan", u"File Manager"}};
  // Created as the class itself, without CtlMakeScanToggle, so the first caption has to be given
  // as the window's text as well.
  GUI_WINDOW* toggle =
      gui_->WndCreate(5, gui_.Parent(), 100, 200, 200, 40, u"Auto Scan", GUI_FLAG_CONTROL, GUI_CLASS_SCAN_TOGGLE_BUTTON,
                      CreationData(gui_, GUI_CLASS_SCAN_TOGGLE_BUTTON, captions));
  gui_.Send(toggle, GUI_MSG_SET_STATE_TEXT_COLOR, GUI_STATE_ALL, GUI_COLOUR_WHITE);
  gui_.Settle();
  gui_.Click(u"Auto Scan");
  EXPECT_TRUE(Shows(gui_, u"File Manager"));
  // Shift makes the button ignore this key. Were it taken, Enter would flip the caption back to
  // the wrong one and there would be three notices, not the two from the click and from Enter.
  gui_.Press(Key::Space, Modifier::Shift);
  gui_.Press(Key::Enter);
  EXPECT_TRUE(Shows(gui_, u"Auto Scan"));
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_SELECTION).size(), 2);
}

TEST(FileDialog, CancelsItselfWithoutADrive) {
  GuiDesktop gui(WithVolumes({}));
  char16_t path[8] = {};
  // Without a volume the dialog reports that and ends by itself. The caller gets the same
  // EFI_ABORTED as after Escape.
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 8, u"Open", 0, nullptr); });
  EXPECT_TRUE(Shows(gui, u"No Drive Found"));
  gui.Press(Key::Enter);
  EXPECT_EQ(dialog.Answer(), EFI_ABORTED);
}

// A filter opens every listed file, and a file opened by its name as stored is found without going through the whole
// folder: the filter adds no listings of a folder of many files, where one for each file would make thousands.
TEST(FileDialog, AFilterListsAFolderOfManyFilesNoMoreOftenThanNoFilter) {
  constexpr int kFiles = 300;
  GuiDesktop gui(WithVolumes({{.Signature = 0x11}}));
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "image" + std::to_string(i) + ".bin";
    gui.Drive().Put(std::u16string(name.begin(), name.end()), "x");
  }
  gui.Drive().Put(u"accepted.bin", kAccepted);
  const auto listings = [&](GUI_FILE_FILTER filter, int32_t listed) {
    // The drive's counter is never reset here, so only the difference tells what this dialog has
    // caused.
    const size_t before = gui.Drive().Listings();
    char16_t path[FILE_BROWSER_PATH_SIZE] = {};
    const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, std::size(path), u"Open", 0, filter); });
    // Without a filter the list holds all 301 files; with it, one, since the others have a single
    // byte.
    EXPECT_EQ(gui.Send(gui.Find(GUI_WND_BROWSER_FILES), GUI_MSG_LIST_GET_COUNT).Int(), listed);
    gui.Press(Key::Escape);
    EXPECT_EQ(dialog.Answer(), EFI_ABORTED);
    return gui.Drive().Listings() - before;
  };
  const size_t unfiltered = listings(nullptr, kFiles + 1);
  // Equal counts mean that the filter's 301 opens led to no further listing.
  EXPECT_EQ(listings(HasFourBytes, 1), unfiltered);
  EXPECT_EQ(gui.Drive().OpenFiles(), 0U);
}

TEST(DriveLetters, EachKindOfVolumeGetsItsOwnAndKeepsItOverARestart) {
  // Covers a second partition, a GPT disk with an empty label, and a medium without a partition
  // table; fields left out take their defaults.
  GuiDesktop gui(WithVolumes({{.Label = u"ONE"},
                              {.Partition = 2, .Label = u"TWO"},
                              {.Bus = DriveBus::Sata, .Table = PartitionTable::Gpt, .Signature = 0xABCD, .Label = u""},
                              {.Table = PartitionTable::None}}));
  gui.Drive(1).Put(u"two", "x");
  char16_t path[8] = {};
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 8, u"Open", 0, nullptr); });
  // The dialog is not the only window with a drop-down, so take the drive list's own arrow.
  gui.Click(CentreOf(gui, gui->WndFindDescendant(gui.Find(GUI_WND_BROWSER_DRIVES), GUI_WND_DROP_DOWN_ARROW)));
  // An empty label leaves a gap between the colon and the bracket, and a volume without a
  // partition table is shown as a floppy.
  for (const char16_t* name : {u"B:TWO (Part.2 of 5EED0001)", u"C: (Part.1 of 0000ABCD)", u"D:[Floppy]"}) {
    EXPECT_TRUE(Shows(gui, name));
  }
  // The first Escape closes the drop-down, the second the dialog.
  gui.Press(Key::Escape);
  gui.Press(Key::Escape);
  gui.Wait(10s);  // the settings are saved a little after a change

  // The first volume has gone, so the second is now the first that the core lists.
  gui.PowerCycle();
  // A volume is known by the file system protocol on its handle, so removing that makes the drive
  // disappear. It is done before the engine starts and looks for volumes.
  gBS->UninstallProtocolInterface(gui.Drive(0).Handle(), &gEfiSimpleFileSystemProtocolGuid,
                                  *HandleProtocol<void>(gui.Drive(0).Handle(), gEfiSimpleFileSystemProtocolGuid));
  gui.OpenEngine();
  ASSERT_EQ(gui.Initialize(), EFI_SUCCESS);
  // The second volume keeps B although it is now listed first. A stays with the absent volume, so
  // a path on it finds nothing and is not led to another drive.
  EXPECT_EQ(gui->ReadWholeFile(u"B:\\two", nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(gui->ReadWholeFile(u"A:\\two", nullptr, nullptr), EFI_NOT_FOUND);
}

}  // namespace

namespace {

// Restarts the machine, if asked with one volume missing. The volume goes after the power cycle
// and before the engine opens, so the new session never sees it. A failed ASSERT in here leaves
// only this helper, not the test that called it.
void Reboot(GuiDesktop& gui, std::optional<size_t> absent = std::nullopt) {
  gui.PowerCycle();
  if (absent) {
    gBS->UninstallProtocolInterface(
        gui.Drive(*absent).Handle(), &gEfiSimpleFileSystemProtocolGuid,
        *HandleProtocol<void>(gui.Drive(*absent).Handle(), gEfiSimpleFileSystemProtocolGuid));
  }
  gui.OpenEngine();
  ASSERT_EQ(gui.Initialize(), EFI_SUCCESS);
}

// Opens the dialog, and answers the path of the file that is chosen in the first drive's root.
std::u16string ChooseFile(GuiDesktop& gui, std::u16string_view drive, std::u16string_view file) {
  char16_t path[64] = {};
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 64, u"Open", 0, nullptr); });
  // The caption begins with the letter, so this also checks which one the volume was given.
  EXPECT_TRUE(Shows(gui, drive));
  gui.Click(file);
  gui.Click(u"Ok");
  EXPECT_EQ(dialog.Answer(), EFI_SUCCESS);
  return path;
}

// Picks the file in the root of the drive that stands at that entry of the open dialog's list, and confirms it.
void PickOnDrive(GuiDesktop& gui, int entry, std::u16string_view file) {
  // The entry is the zero-based place in the drop-down, which may differ from the index that
  // gui.Drive takes.
  gui.ChooseFromList(gui.Find(GUI_WND_BROWSER_DRIVES), entry);
  gui.Click(file);
  gui.Click(u"Ok");
}

TEST(DriveLetters, WhenAllAreTakenAVolumeTakesTheLetterOfTheOneSeenLongestAgo) {
  GuiDesktop gui(WithVolumes({{.Signature = 0x11, .Label = u"FIRST"}, {.Signature = 0x22, .Label = u"SECOND"}}));
  gui.Drive(0).Put(u"one", "x");
  gui.Drive(1).Put(u"two", "x");
  // Counting up from the start value gives each slot a different key that belongs to neither
  // volume, so no letter is free.
  std::iota(std::begin(LiveSettings().DriveLetters), std::end(LiveSettings().DriveLetters), 0x7AC00001U);
  gui.Stop();

  // Only the first volume is present. It has no key in any slot and has to take over a letter,
  // which is A.
  Reboot(gui, 1);
  EXPECT_EQ(ChooseFile(gui, u"A:FIRST (Part.1 of 00000011)", u"one"), u"A:\\one");
  ASSERT_EQ(gui.Shutdown(), EFI_SUCCESS);
  // A was seen last, so the volume that has been away longest gives up its letter.
  Reboot(gui, 0);
  EXPECT_EQ(ChooseFile(gui, u"B:SECOND (Part.1 of 00000022)", u"two"), u"B:\\two");
  ASSERT_EQ(gui.Shutdown(), EFI_SUCCESS);

  // With both present, each must still have the letter that it took while the other was away.
  Reboot(gui);
  EXPECT_EQ(gui->ReadWholeFile(u"A:\\one", nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(gui->ReadWholeFile(u"B:\\two", nullptr, nullptr), EFI_SUCCESS);
}

TEST(DriveLetters, AKeyStoredInEverySlotHoldsOneLetter) {
  GuiDesktop gui(WithVolumes({{.Signature = 0x11, .Label = u"FIRST"}, {.Signature = 0x22, .Label = u"SECOND"}}));
  gui.Drive(1).Put(u"two", "x");
  // The first volume's key stands in every slot, but a key may hold only one letter. It keeps A,
  // and the repeated ones must count as free, so that the second volume gets B.
  std::ranges::fill(LiveSettings().DriveLetters, 0x11U);
  gui.Stop();

  Reboot(gui);
  char16_t path[64] = {};
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 64, u"Open", 0, nullptr); });
  PickOnDrive(gui, 1, u"two");
  EXPECT_EQ(dialog.Answer(), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(path), u"B:\\two");
}

TEST(DriveLetters, AVolumeLeftWithoutALetterGivesNoPath) {
  std::vector<VolumeOptions> volumes;
  // This makes one volume more than there are slots. The last has index DRIVE_LETTER_SLOTS,
  // counted from 0, and is the one left without a letter.
  for (uint32_t signature = 1; signature <= DRIVE_LETTER_SLOTS + 1; ++signature) {
    volumes.push_back({.Signature = signature, .Label = u"V"});
  }
  GuiDesktop gui(WithVolumes(std::move(volumes)));
  gui.Drive(DRIVE_LETTER_SLOTS).Put(u"f", "x");
  // The start value shows at the end that neither the error nor the cancelling writes to the
  // caller's buffer.
  char16_t path[64] = u"unchanged";
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 64, u"Open", 0, nullptr); });
  PickOnDrive(gui, DRIVE_LETTER_SLOTS, u"f");
  EXPECT_TRUE(Shows(gui, u"Drive not found"));
  // Enter closes the message, Escape the dialog, which has stayed open after the error.
  gui.Press(Key::Enter);
  gui.Press(Key::Escape);
  EXPECT_EQ(dialog.Answer(), EFI_ABORTED);
  EXPECT_EQ(std::u16string(path), u"unchanged");
}

TEST(DriveLetters, ACopyOfAnotherDiskGivesNoPathThatNamesTheOther) {
  // The same signature gives both volumes the same key, so a letter could not tell them apart.
  GuiDesktop gui(WithVolumes({{.Signature = 0x11, .Label = u"FIRST"}, {.Signature = 0x11, .Label = u"COPY"}}));
  gui.Drive(0).Put(u"f", "first");
  gui.Drive(1).Put(u"f", "copy");
  char16_t path[64] = u"unchanged";
  // Saving is where a mix-up would do harm: a path on A given for the copy would overwrite the
  // file on the first disk.
  const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 64, u"Save", 1, nullptr); });
  PickOnDrive(gui, 1, u"f");
  EXPECT_TRUE(Shows(gui, u"Drive not found"));
  gui.Press(Key::Enter);
  // The refusal concerns the copy alone; in the same dialog the first volume still yields its
  // path.
  PickOnDrive(gui, 0, u"f");
  EXPECT_EQ(dialog.Answer(), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(path), u"A:\\f");
}

// Moves the volume's file system onto a handle of its own, without a device path: the core cannot tell what it is.
void HideItsDevice(GuiDesktop& gui, const host::Volume& volume) {
  gui.Call([&] {
    // The interface has to be fetched before it is uninstalled, as the handle no longer answers
    // for it afterwards.
    void* fileSystem = *HandleProtocol<void>(volume.Handle(), gEfiSimpleFileSystemProtocolGuid);
    gBS->UninstallProtocolInterface(volume.Handle(), &gEfiSimpleFileSystemProtocolGuid, fileSystem);
    // A null handle makes InstallProtocolInterface create a new one, which then carries the file
    // system and nothing else.
    EFI_HANDLE handle = nullptr;
    return gBS->InstallProtocolInterface(&handle, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE, fileSystem);
  });
}

// Volumes without a key keep no letter, but none of them shares one with another volume of the list: the path that
// the dialog gives for each drive opens that drive's file.
TEST(DriveLetters, VolumesThatCannotBeToldApartStillGetLettersOfTheirOwn) {
  struct Case {
    const char* Name;
    bool BothUnknown;  // else the second keeps its key, and an empty drive with a key of its own is listed first
    std::set<std::string> Contents;
  };
  const Case cases[] = {{"two unknown", true, {"first", "second"}}, {"one unknown", false, {"first", "second"}}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    std::vector<VolumeOptions> volumes = {{.Signature = 0x11}, {.Signature = 0x22}};
    // The empty drive goes to the front and moves the two others up by one, hence the index in
    // first. The loop below uses just entries 0 and 1, so a drive without a medium must not take
    // up an entry.
    if (!each.BothUnknown) volumes.insert(volumes.begin(), {.Signature = 0x44, .Folder = "/nonexistent/medium"});
    GuiDesktop gui(WithVolumes(volumes));
    const size_t first = each.BothUnknown ? 0 : 1;
    gui.Drive(first).Put(u"f", "first");
    gui.Drive(first + 1).Put(u"f", "second");
    HideItsDevice(gui, gui.Drive(first));
    if (each.BothUnknown) HideItsDevice(gui, gui.Drive(first + 1));
    std::set<std::u16string> paths;
    std::set<std::string> contents;
    // The last drive first, while no path has yet been opened through the list.
    for (int entry = std::ssize(each.Contents) - 1; entry >= 0; --entry) {
      char16_t path[64] = {};
      const ModalCall dialog(gui, [&] { return gui->CtlSelectFileDialog(path, 64, u"Open", 0, nullptr); });
      PickOnDrive(gui, entry, u"f");
      ASSERT_EQ(dialog.Answer(), EFI_SUCCESS);
      paths.insert(path);
      void* buffer = nullptr;
      size_t size = 0;
      ASSERT_EQ(gui->ReadWholeFile(path, &buffer, &size), EFI_SUCCESS);
      // Frees the buffer at the end of each round.
      const PoolPtr<char> owner(static_cast<char*>(buffer));
      // The size bounds the text, since file content has no terminating zero.
      contents.emplace(owner.Get(), size);
    }
    // A set drops duplicates: if two drives gave the same path, one entry would be left instead of
    // two. The contents then show that each path opened its own drive's file.
    EXPECT_EQ(paths.size(), each.Contents.size());
    EXPECT_EQ(contents, each.Contents);
  }
}

TEST(DriveLetters, WhatTheOperatingSystemWritesCannotTakeThemAway) {
  GuiDesktop gui(WithVolumes({{.Signature = 0x11, .Label = u"STICK"}}));
  gui.Drive().Put(u"a.bin", "x");
  gui.Stop();
  // From here on the test acts as the operating system, which has only the runtime services left.
  ASSERT_EQ(gui.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(gui.SetVirtualAddressMap(), Outcome::Returned);
  // A well-formed record, with the right magic and a matching checksum, whose slots are all filled
  // with keys other than the stick's. If the next start took it over, the stick's own entry would
  // be gone.
  UI_SETTINGS_RECORD taken = {.Magic = UI_SETTINGS_MAGIC};
  std::iota(std::begin(taken.DriveLetters), std::end(taken.DriveLetters), 0x7AC00001U);
  const uint32_t crc = Crc32(BytesOf(taken));
  gui.Call([&] {
    // Variables that are marked for runtime access can still be written after boot services have
    // ended. Record and checksum go together, so that the one fits the other.
    gRT->SetVariable(kUiSettingsVariable, &gUiSettingsVariableGuid, VARIABLE_NV_BS_RT, sizeof taken, &taken);
    gRT->SetVariable(kUiSettingsCrcVariable, &gUiSettingsVariableGuid, VARIABLE_NV_BS_RT, sizeof crc, &crc);
  });

  Reboot(gui);
  // The stick still has A after the restart.
  EXPECT_EQ(ChooseFile(gui, u"A:STICK (Part.1 of 00000011)", u"a.bin"), u"A:\\a.bin");
}

}  // namespace
