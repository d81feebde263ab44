#include "platform/host/core/images.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <ranges>

#include "lib/bytes.h"
#include "platform/host/fatal.h"
#include "uefi/hii_package.h"

namespace host {
namespace {

constexpr const char* kEntrySymbol = "EfiModuleEntry";
constexpr const char* kPackageListSymbol = "EfiModuleHiiPackageList";
constexpr uint16_t kDosSignature = Signature("MZ");

}  // namespace

// Closing a library is what gives its statics back their first values at the next boot.
Images::~Images() {
  for (const Image& image : std::views::reverse(images_)) {
    if (image.Library != nullptr) dlclose(image.Library);
  }
}

Images::Image& Images::NewImage(EFI_HANDLE parent) {
  Image& image = images_.emplace_back();
  image.Protocol.Revision = EFI_LOADED_IMAGE_PROTOCOL_REVISION;
  image.Protocol.ParentHandle = parent;
  image.Protocol.SystemTable = &systemTable_;
  image.Protocol.ImageCodeType = EfiBootServicesCode;
  image.Protocol.ImageDataType = EfiBootServicesData;
  image.Handle = protocols_.Publish({{&gEfiLoadedImageProtocolGuid, &image.Protocol}});
  return image;
}

void Images::Withdraw(Image& image) {
  protocols_.Uninstall(image.Handle, &gEfiHiiPackageListProtocolGuid, image.PackageList);
  protocols_.Uninstall(image.Handle, &gEfiLoadedImageProtocolGuid, &image.Protocol);
  if (image.Library != nullptr) dlclose(image.Library);
  images_.remove_if([&image](const Image& other) { return &other == &image; });
}

EFI_STATUS Images::StartModule(const std::string& file) {
  if (access(file.c_str(), F_OK) != 0) return EFI_NOT_FOUND;
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) Fatal(dlerror());
  const auto entry = reinterpret_cast<EFI_IMAGE_ENTRY_POINT>(dlsym(library, kEntrySymbol));
  if (entry == nullptr) Fatal(file + " is not a module");

  Image& image = NewImage(nullptr);
  image.Library = library;
  image.PackageList = dlsym(library, kPackageListSymbol);
  if (image.PackageList != nullptr) {
    protocols_.Install(&image.Handle, &gEfiHiiPackageListProtocolGuid, EFI_NATIVE_INTERFACE, image.PackageList);
  }
  const EFI_STATUS status = entry(image.Handle, &systemTable_);
  if (IsError(status)) Withdraw(image);
  return status;
}

EFI_STATUS Images::LoadImage(bool /*bootPolicy*/, EFI_HANDLE parent, EFI_DEVICE_PATH_PROTOCOL* /*path*/,
                             const void* source, size_t size, EFI_HANDLE* handle) {
  if (handle == nullptr || parent == nullptr) return EFI_INVALID_PARAMETER;
  if (source == nullptr) return EFI_NOT_FOUND;
  const ByteView bytes = ByteView::At(source, size);
  if (bytes.Load<uint16_t>().ValueOr(0) != kDosSignature) return EFI_UNSUPPORTED;
  Image& image = NewImage(parent);
  image.ForeignIndex = foreign_.size();
  foreign_.push_back({.Bytes = {bytes.begin(), bytes.end()}});
  *handle = image.Handle;
  return EFI_SUCCESS;
}

Images::Image* Images::FindForeign(EFI_HANDLE handle) {
  const auto found = std::ranges::find(images_, handle, &Image::Handle);
  return found != images_.end() && found->ForeignIndex ? &*found : nullptr;
}

EFI_STATUS Images::StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t** exitData) {
  Image* image = FindForeign(handle);
  if (image == nullptr) return EFI_INVALID_PARAMETER;
  foreign_[*image->ForeignIndex].Started = true;
  if (exitDataSize != nullptr) *exitDataSize = 0;
  if (exitData != nullptr) *exitData = nullptr;
  Withdraw(*image);  // as an application that has returned
  return EFI_SUCCESS;
}

EFI_STATUS Images::UnloadImage(EFI_HANDLE handle) {
  Image* image = FindForeign(handle);
  if (image == nullptr) return EFI_INVALID_PARAMETER;
  Withdraw(*image);
  return EFI_SUCCESS;
}

}  // namespace host
