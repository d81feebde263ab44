#include "lib/device_path.h"
#include "lib/protocols.h"
#include "tests/conformance/check.h"
#include "uefi/file_system.h"
#include "uefi/usb_io.h"

namespace {

constexpr uint64_t kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;

union FileInfo {
  EFI_FILE_INFO Record;
  char16_t Room[128];

  std::u16string_view Name() const { return Room + SIZE_OF_EFI_FILE_INFO / sizeof(char16_t); }
};

FileInfo InfoOf(EFI_FILE_PROTOCOL* file) {
  FileInfo info{.Room = {}};
  size_t size = sizeof info;
  CHECK(file->GetInfo(file, &gEfiFileInfoGuid, &size, &info) == EFI_SUCCESS && size == info.Record.Size);
  return info;
}

void CheckUsbNames(EFI_HANDLE volume) {
  EFI_DEVICE_PATH_PROTOCOL* rest = DevicePathOf(volume);
  const auto* partition = FindDevicePathNode<HARDDRIVE_DEVICE_PATH>(rest);
  CHECK(partition && partition->PartitionNumber == 1 && partition->SignatureType == SIGNATURE_TYPE_MBR);
  EFI_HANDLE device = nullptr;
  REQUIRE(gBS->LocateDevicePath(&gEfiUsbIoProtocolGuid, &rest, &device) == EFI_SUCCESS);
  CHECK(static_cast<const void*>(rest) == partition);

  auto* usb = *HandleProtocol<EFI_USB_IO_PROTOCOL>(device, gEfiUsbIoProtocolGuid);
  EFI_USB_DEVICE_DESCRIPTOR descriptor{};
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* product = nullptr;
  REQUIRE(usb->UsbGetDeviceDescriptor(usb, &descriptor) == EFI_SUCCESS && descriptor.Length == sizeof descriptor);
  REQUIRE(usb->UsbGetSupportedLanguages(usb, &languages, &size) == EFI_SUCCESS && size == sizeof *languages);
  CHECK(usb->UsbGetStringDescriptor(usb, languages[0], descriptor.StrProduct, &product) == EFI_SUCCESS &&
        product[0] != 0);
  FreePool(product);
}

void CheckWriting(EFI_FILE_PROTOCOL* folder) {
  EFI_FILE_PROTOCOL* file = nullptr;
  REQUIRE(folder->Open(folder, &file, u"Long Name.txt", kCreate, 0) == EFI_SUCCESS);
  size_t size = 10;
  uint64_t position = 0;
  CHECK(file->Write(file, &size, "0123456789") == EFI_SUCCESS && size == 10);
  CHECK(file->GetPosition(file, &position) == EFI_SUCCESS && position == 10);

  size = 0;
  CHECK(file->GetInfo(file, &gEfiFileInfoGuid, &size, nullptr) == EFI_BUFFER_TOO_SMALL);
  CHECK(size == SIZE_OF_EFI_FILE_INFO + sizeof u"Long Name.txt");
  FileInfo info = InfoOf(file);
  CHECK(info.Record.FileSize == 10 && (info.Record.Attribute & EFI_FILE_DIRECTORY) == 0 &&
        info.Name() == u"Long Name.txt");
  info.Record.FileSize = 6;
  CHECK(file->SetInfo(file, &gEfiFileInfoGuid, info.Record.Size, &info) == EFI_SUCCESS);
  CHECK(file->SetPosition(file, EFI_FILE_POSITION_END) == EFI_SUCCESS);
  CHECK(file->GetPosition(file, &position) == EFI_SUCCESS && position == 6);
  CHECK(file->Flush(file) == EFI_SUCCESS && file->Close(file) == EFI_SUCCESS);
}

void CheckReading(EFI_FILE_PROTOCOL* root) {
  EFI_FILE_PROTOCOL* file = nullptr;
  CHECK(root->Open(root, &file, u"Checks\\missing", EFI_FILE_MODE_READ, 0) == EFI_NOT_FOUND);
  CHECK(root->Open(root, &file, u"missing\\new", kCreate, 0) == EFI_NOT_FOUND);
  CHECK(root->Open(root, &file, u"..", EFI_FILE_MODE_READ, 0) == EFI_INVALID_PARAMETER);
  CHECK(root->Open(root, &file, u"Checks", EFI_FILE_MODE_WRITE, 0) == EFI_INVALID_PARAMETER);
  REQUIRE(root->Open(root, &file, u"\\CHECKS\\..\\checks\\LONG NAME.TXT", EFI_FILE_MODE_READ, 0) == EFI_SUCCESS);
  char text[16] = {};
  size_t size = sizeof text;
  CHECK(file->SetPosition(file, 2) == EFI_SUCCESS && file->Read(file, &size, text) == EFI_SUCCESS);
  CHECK(std::string_view(text, size) == "2345");
  CHECK(file->Read(file, &size, text) == EFI_SUCCESS && size == 0);
  size = 1;
  CHECK(file->Write(file, &size, text) == EFI_ACCESS_DENIED);
  file->Close(file);
}

void CheckListing(EFI_FILE_PROTOCOL* folder) {
  FileInfo info{.Room = {}};
  size_t size = 1;
  CHECK(folder->Read(folder, &size, &info) == EFI_BUFFER_TOO_SMALL);
  CHECK(folder->SetPosition(folder, 0) == EFI_SUCCESS);
  for (const std::u16string_view name : {u".", u"..", u"Long Name.txt"}) {
    size = sizeof info;
    CHECK(folder->Read(folder, &size, &info) == EFI_SUCCESS && info.Name() == name);
  }
  CHECK(folder->Read(folder, &size, &info) == EFI_SUCCESS && size == 0);
}

void CheckVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* volume) {
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_FILE_PROTOCOL* folder = nullptr;
  REQUIRE(volume->OpenVolume(volume, &root) == EFI_SUCCESS);
  EFI_FILE_SYSTEM_INFO system[3] = {};
  size_t size = sizeof system;
  CHECK(root->GetInfo(root, &gEfiFileSystemInfoGuid, &size, system) == EFI_SUCCESS && size == system->Size);
  CHECK(!system->ReadOnly && system->FreeSpace > 0 && system->FreeSpace <= system->VolumeSize);
  CHECK(root->GetInfo(root, &gEfiFileSystemVolumeLabelInfoIdGuid, &size, system) == EFI_SUCCESS);

  REQUIRE(root->Open(root, &folder, u"Checks", kCreate, EFI_FILE_DIRECTORY) == EFI_SUCCESS);
  CHECK((InfoOf(folder).Record.Attribute & EFI_FILE_DIRECTORY) != 0);
  CheckWriting(folder);
  CheckReading(root);
  CheckListing(folder);

  EFI_FILE_PROTOCOL* file = nullptr;
  CHECK(folder->Open(folder, &file, u"long name.txt", kCreate, 0) == EFI_SUCCESS && InfoOf(file).Record.FileSize == 6);
  CHECK(file->Delete(file) == EFI_SUCCESS && folder->Delete(folder) == EFI_SUCCESS);
  CHECK(root->Open(root, &folder, u"Checks", EFI_FILE_MODE_READ, 0) == EFI_NOT_FOUND);
  root->Close(root);
}

}  // namespace

void CheckFiles() {
  const PoolArray<EFI_HANDLE> volumes = HandlesWith(gEfiSimpleFileSystemProtocolGuid);
  REQUIRE(volumes.size() == 1 && FindDevicePathNode<USB_DEVICE_PATH>(DevicePathOf(volumes[0])) != nullptr);
  CheckUsbNames(volumes[0]);
  CheckVolume(*HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volumes[0], gEfiSimpleFileSystemProtocolGuid));
}
