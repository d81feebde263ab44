// Loads modules, which are shared objects, and keeps a record of the PE images that firmware asks it to run.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "platform/host/core/protocol_database.h"
#include "uefi/loaded_image.h"

namespace host {

// An image given to LoadImage. The host cannot run it, so StartImage only takes note.
struct ForeignImage {
  std::vector<uint8_t> Bytes;
  bool Started = false;
};

class Images {
 public:
  Images(ProtocolDatabase& protocols, EFI_SYSTEM_TABLE& systemTable)
      : protocols_(protocols), systemTable_(systemTable) {}
  Images(const Images&) = delete;
  Images& operator=(const Images&) = delete;
  ~Images();

  // A handle with the loaded image protocol, for code that is part of the host program.
  EFI_HANDLE NewHandle() { return NewImage(nullptr).Handle; }

  // Answers the status of the module's entry point, or EFI_NOT_FOUND.
  EFI_STATUS StartModule(const std::string& file);

  EFI_STATUS LoadImage(bool bootPolicy, EFI_HANDLE parent, EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                       size_t size, EFI_HANDLE* handle);
  EFI_STATUS StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t** exitData);
  EFI_STATUS UnloadImage(EFI_HANDLE handle);

  const std::vector<ForeignImage>& Foreign() const { return foreign_; }

 private:
  struct Image {
    EFI_LOADED_IMAGE_PROTOCOL Protocol{};
    EFI_HANDLE Handle = nullptr;
    void* Library = nullptr;
    void* PackageList = nullptr;
    std::optional<size_t> ForeignIndex;
  };

  Image& NewImage(EFI_HANDLE parent);
  Image* FindForeign(EFI_HANDLE handle);
  void Withdraw(Image& image);

  ProtocolDatabase& protocols_;
  EFI_SYSTEM_TABLE& systemTable_;
  std::list<Image> images_;
  std::vector<ForeignImage> foreign_;
};

}  // namespace host
