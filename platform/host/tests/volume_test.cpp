/*
 * Drives host volumes through the firmware's file protocol and compares the outcome with the
 * host's folder or with the volume's own view. The tests get the root from RootOf, open or rename
 * files from there and expect particular status codes. They cover paths and links that would leave
 * the folder, injected failures, a full volume, and renaming a folder that has contents.
 */
#include <filesystem>
#include <fstream>

#include "lib/protocols.h"
#include "tests/harness/machine.h"
#include "tests/harness/scratch_folder.h"
#include "uefi/file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;

EFI_FILE_PROTOCOL* RootOf(const host::Volume& volume) {
  auto* system = *HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume.Handle(), gEfiSimpleFileSystemProtocolGuid);
  EFI_FILE_PROTOCOL* root = nullptr;
  EXPECT_EQ(system->OpenVolume(system, &root), EFI_SUCCESS);
  return root;
}

// Reads the whole info record, replaces its name and hands it back, so size and attributes stay as
// they were and SetInfo is left with the rename. The name area is zeroed first, which supplies the
// terminator; `name` must therefore be shorter than the space behind the fixed head.
EFI_STATUS Rename(EFI_FILE_PROTOCOL* file, std::u16string_view name) {
  EFI_FILE_INFO info[4] = {};
  size_t size = sizeof info;
  RETURN_IF_ERROR(file->GetInfo(file, &gEfiFileInfoGuid, &size, info));
  const MutableByteView text = *MutableBytesOf(info).From(SIZE_OF_EFI_FILE_INFO);
  ZeroMem(text.data(), text.size());
  CopyMem(text.data(), name.data(), name.size() * sizeof(char16_t));
  return file->SetInfo(file, &gEfiFileInfoGuid, sizeof info, info);
}

TEST(Volume, NoPathLeadsOutOfItsFolder) {
  const ScratchFolder outside;
  const fs::path stick = outside.Path / "stick";
  fs::create_directories(stick / "docs");
  std::ofstream(outside.Path / "secret") << "secret";
  fs::create_symlink(outside.Path / "secret", stick / "file-link");
  fs::create_symlink(outside.Path / "new", stick / "dangling-link");
  fs::create_directory_symlink(outside.Path, stick / "folder-link");
  Machine machine;
  const host::Volume& volume = machine.PlugIn({.Folder = stick});
  EFI_FILE_PROTOCOL* root = RootOf(volume);
  EFI_FILE_PROTOCOL* own = nullptr;
  ASSERT_EQ(root->Open(root, &own, u"DOCS\\Größe.txt", kCreate, 0), EFI_SUCCESS);

  // Opening with create matters: a path that got through could leave a new file where nothing
  // stood before.
  for (const char16_t* path :
       {u"..\\secret", u"..\\new", u"docs\\..\\..\\new", u"\\..\\new", u"../new", u"docs/../../secret", u"/etc/passwd",
        u"file-link", u"dangling-link", u"folder-link\\secret", u"folder-link\\new"}) {
    EFI_FILE_PROTOCOL* file = nullptr;
    EXPECT_TRUE(IsError(root->Open(root, &file, path, kCreate, 0))) << testing::PrintToString(path);
    // The leading backslash resolves the name from the root, as in the open above; otherwise it
    // would start in docs, where `own` lies.
    EXPECT_TRUE(IsError(Rename(own, std::u16string(u"\\") + path))) << testing::PrintToString(path);
  }
  EXPECT_FALSE(fs::exists(outside.Path / "new"));
  EXPECT_TRUE(fs::exists(stick / "docs" / "Größe.txt"));
  EXPECT_EQ(volume.List(), std::vector<std::u16string>{u"docs"});
}

TEST(Volume, FailsWhenToldToAndWhenFull) {
  Machine machine;
  host::Volume& volume = machine.PlugIn({.Capacity = 10});
  volume.InjectFailure(FileOperation::Write, EFI_DEVICE_ERROR, 1, 1);
  EFI_FILE_PROTOCOL* root = RootOf(volume);
  EFI_FILE_PROTOCOL* file = nullptr;
  ASSERT_EQ(root->Open(root, &file, u"log", kCreate, 0), EFI_SUCCESS);
  // With a capacity of 10, the first 4 bytes fit, the injected error writes nothing, 4 more make
  // 8, and a further 4 would need 12.
  for (const EFI_STATUS expected : {EFI_SUCCESS, EFI_DEVICE_ERROR, EFI_SUCCESS, EFI_VOLUME_FULL}) {
    size_t size = 4;
    EXPECT_EQ(file->Write(file, &size, "data"), expected);
  }
  EXPECT_EQ(volume.OpenFiles(), 2U);

  machine.PowerCycle();
  EXPECT_EQ(volume.OpenFiles(), 0U);
  EXPECT_EQ(volume.Get(u"LOG").value_or(std::vector<uint8_t>{}).size(), 8U);
}

TEST(Volume, ARenamedFolderTakesItsFilesAlong) {
  Machine machine;
  host::Volume& volume = machine.PlugIn();
  volume.Put(u"old\\inner\\file", "text");
  EFI_FILE_PROTOCOL* root = RootOf(volume);
  EFI_FILE_PROTOCOL* folder = nullptr;
  ASSERT_EQ(root->Open(root, &folder, u"old", kCreate, 0), EFI_SUCCESS);
  EXPECT_EQ(Rename(folder, u"old\\inner\\itself"), EFI_ACCESS_DENIED);
  EXPECT_EQ(Rename(folder, u"renamed"), EFI_SUCCESS);
  EXPECT_EQ(volume.List(), std::vector<std::u16string>{u"renamed"});
  EXPECT_TRUE(volume.Get(u"renamed\\inner\\file"));
}

}  // namespace
