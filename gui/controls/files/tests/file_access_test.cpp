/*
 * Checks reading, writing and starting files by path through the engine, on two emulated volumes.
 * Read and Write wrap the engine's calls, failures are injected into the drives one operation at a
 * time, and after each test no file may be left open.
 */
#include "gui/tests/gui_fixture.h"
#include "lib/pool.h"

namespace {

class FileAccess : public testing::Test {
 protected:
  Result<std::string> Read(const char16_t* path) const {
    void* buffer = nullptr;
    size_t size = 0;
    RETURN_IF_ERROR(gui_->ReadWholeFile(path, &buffer, &size));
    // Takes over the buffer and frees it after the text is copied.
    const PoolPtr<char> owner(static_cast<char*>(buffer));
    return std::string(owner.Get(), size);
  }

  EFI_STATUS Write(const char16_t* path, std::string_view text) const {
    return gui_->WriteWholeFile(path, text.data(), text.size());
  }

  // Runs after the failing cases too, so a file must be closed on each error path that the tests
  // take.
  void TearDown() override { EXPECT_EQ(gui_.Drive(0).OpenFiles() + gui_.Drive(1).OpenFiles(), 0); }

  // The second volume is small, so that 9000 bytes cannot fit on it.
  GuiDesktop gui_{{.Screen = {1024, 768}, .Machine = {.Volumes = {{}, {.Signature = 0x77, .Capacity = 4096}}}}};
};

TEST_F(FileAccess, AShorterFileReplacesALongerOneWhole) {
  gui_.Drive(1).Put(u"profile.bin", std::string(100, 'x'));
  EXPECT_EQ(Write(u"B:\\profile.bin", "0123456789"), EFI_SUCCESS);
  // The last path names the volume by the name that an unnamed second volume gets, followed by a
  // line feed, instead of by its letter.
  for (const char16_t* path : {u"B:\\profile.bin", u"b:\\PROFILE.BIN", u"Drive 2\n\\profile.bin"}) {
    EXPECT_EQ(Read(path).ValueOr("failed"), "0123456789");
  }
  size_t size = 0;
  // A null buffer asks for the size only.
  EXPECT_EQ(gui_->ReadWholeFile(u"B:\\profile.bin", nullptr, &size), EFI_SUCCESS);
  EXPECT_EQ(size, 10);

  gui_.Drive(0).Put(u"empty", "");
  EXPECT_EQ(Read(u"A:\\empty").ValueOr("failed"), "");
}

TEST_F(FileAccess, EveryFailureReachesTheCaller) {
  EXPECT_EQ(Read(u"1:\\a").Status(), EFI_LOAD_ERROR);
  EXPECT_EQ(Read(u"").Status(), EFI_LOAD_ERROR);
  EXPECT_EQ(Read(u"Q:\\a").Status(), EFI_NOT_FOUND);
  EXPECT_EQ(Read(u"A:\\missing").Status(), EFI_NOT_FOUND);
  EXPECT_EQ(Write(nullptr, "x"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Write(u"B:\\big", std::string(9000, 'x')), EFI_VOLUME_FULL);

  using enum FileOperation;
  for (const FileOperation operation : {Write, GetInfo, SetInfo, Flush}) {
    // The longer content matters: writing one byte over it means that the file has to shrink.
    gui_.Drive().Put(u"a", "a longer file");
    gui_.Drive().InjectFailure(operation, EFI_DEVICE_ERROR);
    // The enumerators hide the fixture's functions of the same name, hence the this->.
    EXPECT_EQ(this->Write(u"A:\\a", "x"), EFI_DEVICE_ERROR);
    // Injecting success ends the failure before the next round.
    gui_.Drive().InjectFailure(operation, EFI_SUCCESS);
  }
  gui_.Drive().InjectFailure(Read, EFI_DEVICE_ERROR);
  EXPECT_EQ(this->Read(u"A:\\a").Status(), EFI_DEVICE_ERROR);
}

TEST_F(FileAccess, OnlyTheNamedDirectorysApplicationsAreStarted) {
  // Files that are no image come first and are passed over.
  gui_.Drive(0).Put(u"efi\\TOOLS\\a_text.efi", "text");
  gui_.Drive(0).Put(u"efi\\TOOLS\\b_empty.efi", "");
  gui_.Drive(0).Put(u"efi\\TOOLS\\one.EFI", "MZ1");
  gui_.Drive(1).Put(u"EFI\\Tools\\two.efi", "MZ2");
  // Each lies in the wrong folder or has the wrong ending; if one were started, its question mark
  // would show in the result.
  for (const char16_t* other :
       {u"a.efi", u"EFI\\a.efi", u"Tools\\a.efi", u"EFI\\Tools\\a.efi.txt", u"EFI\\Tools\\d.efi\\a.efi"}) {
    gui_.Drive(0).Put(other, "MZ?");
  }
  // The path is a row of zero-terminated names, and the literal's own zero adds the empty name
  // that ends it.
  EXPECT_EQ(gui_->RunEfiFilesInPath(u"EFI\0Tools\0"), EFI_NOT_FOUND);

  std::string started;
  // The third byte tells the images apart, and one that was loaded but not started would show as a
  // dash.
  for (const host::ForeignImage& image : gui_.LoadedImages())
    started += image.Started ? static_cast<char>(image.Bytes[2]) : '-';
  EXPECT_EQ(started, "12");
}

}  // namespace
