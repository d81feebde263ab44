/*
 * Runs captures on an emulated desktop with emulated drives, then checks the files and the text of
 * the message box. SetClock fixes the time from which file names are made, so the tests can expect
 * exact names. The F12 tests go through the keyboard and the real message box, while the
 * SaveBuffer fixture calls CaptureSaveBuffer directly and records the text instead.
 */
#include "gui/engine/codec/tests/picture_tools.h"
#include "gui/tests/gui_fixture.h"
#include "tests/harness/scratch_folder.h"

namespace {

using Names = std::vector<std::u16string>;

// Gives the long name 250309140506 (year, month, day, hour, minute, second) and the short name
// 09140506, which starts at the day. It is called again before a later capture whose name matters,
// as the clock may have moved on.
void SetClock() {
  const EFI_TIME time = {.Year = 2025, .Month = 3, .Day = 9, .Hour = 14, .Minute = 5, .Second = 6};
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
}

TEST(Capture, F12SavesTheScreenWithoutThePointerToTheStick) {
  const ScratchFolder folder;
  // The SATA drive comes first, so a search that ignored the bus would write there. The percent
  // signs in the product name must reach the message box unchanged.
  GuiDesktop gui({.Screen = {1024, 768},
                  .Machine = {.Volumes = {{.Bus = DriveBus::Sata},
                                          {.Vendor = u"Acme", .Product = u"Key%d%%", .Folder = folder.Path}}}});
  gui.Move({500, 400});
  gui->WndShowPointer(false);
  gui.Settle();
  const host::Picture screen = gui.Frame();
  gui->WndShowPointer(true);
  gui.Move({510, 410});
  // If the pointer left no trace in the frame, the comparison with the saved picture below would
  // prove nothing.
  ASSERT_TRUE(gui.Frame().Pixels != screen.Pixels) << "the pointer is not shown";

  SetClock();
  gui.Press(Key::F12);
  EXPECT_EQ(gui.Drive(0).List(), Names{});
  ASSERT_EQ(gui.Drive(1).List(), Names{u"250309140506.PNG"});
  RunFilter("pngcheck -q", *gui.Drive(1).Get(u"250309140506.PNG"));
  const auto saved = host::Picture::Load(folder.Path / "250309140506.PNG");
  ASSERT_TRUE(saved);
  // Only red, green and blue are compared; the top byte of a pixel is left out.
  const auto colour = [](uint32_t pixel) { return pixel & GUI_COLOUR_RGB_MASK; };
  EXPECT_TRUE(std::ranges::equal(saved->Pixels, screen.Pixels, {}, colour, colour));

  ASSERT_TRUE(Shows(gui, u"[Acme Key%d%%]"));
  gui.Wait(2s);
  // The first message box is still open, and the busy flag is held until it closes. Once the clock
  // has moved on, a second capture would have a name of its own and show up as a second file.
  gui.Press(Key::F12);
  EXPECT_EQ(gui.Drive(1).List().size(), 1U) << "a second capture ran under the first one's message box";

  // Over a longer file of the same name, which must not leave its tail behind.
  gui.Press(Key::Enter);
  gui.Drive(1).Put(u"250309140506.PNG", std::string(gui.Drive(1).Get(u"250309140506.PNG")->size() * 2, 'x'));
  SetClock();
  gui.Press(Key::F12);
  ASSERT_EQ(gui.Drive(1).List(), Names{u"250309140506.PNG"});
  // Leftover bytes would show here, because pngcheck complains about data after the end of the
  // picture.
  RunFilter("pngcheck -q", *gui.Drive(1).Get(u"250309140506.PNG"));
}

// The picture does not fit: the user is told, and the file that the capture made is gone again. An older file of the
// same name is left as the failed write left it.
TEST(Capture, F12OnAFullStickSaysSoAndLeavesNoEmptyPicture) {
  GuiDesktop gui({.Screen = {1024, 768}, .Machine = {.Volumes = {{.Capacity = 4 * KiB}}}});
  SetClock();
  gui.Press(Key::F12);
  // The text still speaks of creating the file although it was the writing that failed, since the
  // notice changes only after a successful commit.
  EXPECT_TRUE(Shows(gui, u"Can't Create File :"));
  gui.Press(Key::Enter);
  EXPECT_EQ(gui.Drive().List(), Names{});

  gui.Drive().Put(u"250309140506.PNG", "older");
  SetClock();
  gui.Press(Key::F12);
  EXPECT_TRUE(Shows(gui, u"Can't Create File :"));
  gui.Press(Key::Enter);
  // The capture did not make this file, so giving up must not delete it.
  EXPECT_EQ(gui.Drive().Get(u"250309140506.PNG"), (std::vector<uint8_t>{'o', 'l', 'd', 'e', 'r'}));
  EXPECT_EQ(gui.Drive().OpenFiles(), 0U);
}

// Saves buffers, with the message box replaced by a note of what it would say.
class SaveBuffer : public testing::Test {
 protected:
  SaveBuffer() {
    // The lambda has to convert to a plain function pointer and so cannot capture anything, which
    // is why `notice` is static.
    gui_->CtlMessageBoxEx = [](TextRef text, TextRef, uint32_t, uint32_t, const TextRef*, int32_t) {
      // Copies the text, because it lies in a local buffer of the reporting method.
      notice = text.Pointer();
      return 0;
    };
  }

  std::u16string Save(std::string_view content = "data") {
    // Cleared first, so an empty result means that no box was shown, as with the empty buffer in
    // the next test.
    notice.clear();
    SetClock();
    gui_.Call([&] { gui_->CaptureSaveBuffer(content.data(), content.size()); });
    return notice;
  }

  static inline std::u16string notice;
  GuiDesktop gui_{{.Screen = {1024, 768}}};
};

TEST_F(SaveBuffer, FallsBackToAShortNameAndLeavesOutAnEmptyVendor) {
  host::Volume& stick = gui_.PlugIn({.Vendor = u"  ", .Product = u"Key"});
  EXPECT_EQ(Save(""), u"");
  // The create under the long name fails and the second attempt, under the eight-character name,
  // succeeds.
  stick.InjectFailure(FileOperation::Create, EFI_INVALID_PARAMETER, 0, 1);
  EXPECT_EQ(Save(), u"Screen Capture Success.\r\nImage saved in\r\n[Key]:[\\09140506.PNG]");
  EXPECT_EQ(stick.Get(u"09140506.PNG"), (Bytes{'d', 'a', 't', 'a'}));
  EXPECT_EQ(stick.OpenFiles(), 0U);
}

TEST_F(SaveBuffer, AnOlderLongerFileOfTheSameNameEndsWhereTheNewOneDoes) {
  host::Volume& stick = gui_.PlugIn();
  stick.Put(u"250309140506.PNG", std::string(100, 'o'));
  Save();
  EXPECT_EQ(stick.Get(u"250309140506.PNG"), (Bytes{'d', 'a', 't', 'a'}));
}

TEST_F(SaveBuffer, CutsALongLabel) {
  gui_.PlugIn({.Vendor = std::u16string(100, u'V'), .Product = std::u16string(100, u'P')});
  // The label holds 111 characters and a terminator: 100 of the vendor, a space, and the 10 that
  // remain for the product.
  EXPECT_TRUE(Save().contains(u"V PPPPPPPPPP]:[\\250309140506.PNG]"));
}

TEST_F(SaveBuffer, SaysWhatWentWrong) {
  gui_.PlugIn({.Bus = DriveBus::Sata});
  EXPECT_EQ(Save(), u"USB key is not detected.");

  host::Volume& stick = gui_.PlugIn();
  for (const FileOperation operation : {FileOperation::OpenVolume, FileOperation::Create, FileOperation::Write}) {
    stick.InjectFailure(operation, EFI_DEVICE_ERROR);
    // The notice is composed before the volume is opened, so all three failures read alike, and
    // the name has no extension yet.
    EXPECT_EQ(Save(), u"Can't Create File :\r\n250309140506");
    EXPECT_EQ(stick.OpenFiles(), 0U);
    // Lifts the failure again; otherwise a failing OpenVolume would keep the later operations from
    // being reached.
    stick.InjectFailure(operation, EFI_SUCCESS);
  }
}

}  // namespace
