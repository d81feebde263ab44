// The hardware around a volume: its device path and, on USB, the device that tells its name.
#pragma once

#include "platform/host/core/interface.h"
#include "platform/host/volumes/volume.h"
#include "uefi/file_system.h"
#include "uefi/usb_io.h"

namespace host {

class Drive {
 public:
  Drive(VolumeOptions options, uint8_t port) : options_(std::move(options)), port_(port) {}

  void Connect(Core& core, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* fileSystem);
  EFI_HANDLE Handle() const { return handle_; }

 private:
  std::vector<uint8_t> BuildPath(PartitionTable table) const;

  EFI_STATUS GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS GetStringDescriptor(uint16_t language, uint8_t index, char16_t** text);
  EFI_STATUS GetSupportedLanguages(uint16_t** languages, uint16_t* tableSize);

  VolumeOptions options_;
  uint8_t port_;
  Core* core_ = nullptr;
  EFI_HANDLE handle_ = nullptr;
  std::vector<uint8_t> devicePath_;
  std::vector<uint8_t> volumePath_;
  Interface<EFI_USB_IO_PROTOCOL, Drive> usb_{this};
  uint16_t language_ = 0x0409;  // US English
};

}  // namespace host
