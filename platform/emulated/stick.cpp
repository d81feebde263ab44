#include "platform/emulated/stick.h"

#include "lib/module.h"
#include "lib/protocols.h"
#include "uefi/loaded_image.h"
#include "uefi/text_output.h"

namespace stick {
namespace {

constexpr uint64_t kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;

// Closes the file when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(EFI_FILE_PROTOCOL* file) : file_(file) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { file_->Close(file_); }
  EFI_FILE_PROTOCOL* operator->() const { return file_; }
  EFI_FILE_PROTOCOL* Get() const { return file_; }

 private:
  EFI_FILE_PROTOCOL* file_;
};

Result<EFI_FILE_PROTOCOL*> Open(const char16_t* name, uint64_t mode) {
  auto* volume = TRY(HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(TRY(Device()), gEfiSimpleFileSystemProtocolGuid));
  EFI_FILE_PROTOCOL* root = nullptr;
  RETURN_IF_ERROR(volume->OpenVolume(volume, &root));
  const OpenFile folder(root);
  EFI_FILE_PROTOCOL* file = nullptr;
  RETURN_IF_ERROR(root->Open(root, &file, name, mode, 0));
  return file;
}

}  // namespace

Result<EFI_HANDLE> Device() {
  const auto* image = TRY(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle, gEfiLoadedImageProtocolGuid));
  if (image->DeviceHandle == nullptr) return Fail(EFI_NOT_FOUND);
  return image->DeviceHandle;
}

EFI_STATUS ReadInto(const char16_t* name, MutableByteView into) {
  const OpenFile file(TRY(Open(name, EFI_FILE_MODE_READ)));
  size_t size = into.size();
  RETURN_IF_ERROR(file->Read(file.Get(), &size, into.data()));
  if (size != into.size()) return EFI_VOLUME_CORRUPTED;
  uint8_t beyond = 0;
  size = sizeof beyond;
  RETURN_IF_ERROR(file->Read(file.Get(), &size, &beyond));
  return size == 0 ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
}

Result<PoolBytes> Read(const char16_t* name) {
  const OpenFile file(TRY(Open(name, EFI_FILE_MODE_READ)));
  constexpr uint64_t kEndOfFile = UINT64_MAX;
  uint64_t length = 0;
  RETURN_IF_ERROR(file->SetPosition(file.Get(), kEndOfFile));
  RETURN_IF_ERROR(file->GetPosition(file.Get(), &length));
  RETURN_IF_ERROR(file->SetPosition(file.Get(), 0));
  PoolBytes bytes = TRY(PoolBytes::Allocate(length));
  size_t size = bytes.size();
  RETURN_IF_ERROR(file->Read(file.Get(), &size, bytes.data()));
  if (size != bytes.size()) return Fail(EFI_VOLUME_CORRUPTED);
  return bytes;
}

EFI_STATUS Write(const char16_t* name, ByteView bytes) {
  if (Exists(name)) {
    EFI_FILE_PROTOCOL* old = TRY(Open(name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE));
    RETURN_IF_ERROR(old->Delete(old));
  }
  const OpenFile file(TRY(Open(name, kCreate)));
  size_t size = bytes.size();
  RETURN_IF_ERROR(file->Write(file.Get(), &size, bytes.data()));
  if (size != bytes.size()) return EFI_VOLUME_FULL;
  return file->Flush(file.Get());
}

bool Exists(const char16_t* name) {
  const Result<EFI_FILE_PROTOCOL*> file = Open(name, EFI_FILE_MODE_READ);
  if (file) (*file)->Close(*file);
  return static_cast<bool>(file);
}

void Say(const char16_t* text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->StdErr != nullptr ? gST->StdErr : gST->ConOut;
  console->OutputString(console, text);
  console->OutputString(console, u"\r\n");
}

}  // namespace stick
