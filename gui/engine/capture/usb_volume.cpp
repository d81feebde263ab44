/*
 * Picks the USB stick for captures and builds the label shown to the user. CaptureFindUsbVolume
 * passes each file system handle to Describe, which goes from its device path to the USB device
 * and reads the strings there. An error at any step only rules out that handle.
 */
#include "gui/engine/capture/usb_volume.h"

#include "lib/device_path.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "uefi/file_system.h"
#include "uefi/usb_io.h"

namespace {

// Cheap sticks fill the manufacturer with a blank or two.
constexpr size_t kShortestManufacturer = 3;

Result<EFI_USB_IO_PROTOCOL*> UsbDeviceOn(EFI_DEVICE_PATH_PROTOCOL* path) {
  if (FindDevicePathNode(path, MESSAGING_DEVICE_PATH, MSG_USB_DP) == nullptr) return Fail(EFI_NOT_FOUND);
  EFI_HANDLE device = nullptr;
  // The file system usually sits deeper in the path than the USB device, and this call finds the
  // nearest handle above it that has USB I/O. It also advances `path`, which is only the local
  // copy.
  RETURN_IF_ERROR(gBS->LocateDevicePath(&gEfiUsbIoProtocolGuid, &path, &device));
  return HandleProtocol<EFI_USB_IO_PROTOCOL>(device, gEfiUsbIoProtocolGuid);
}

// Null when the device has no such string.
PoolPtr<char16_t> ReadUsbString(EFI_USB_IO_PROTOCOL* usb, uint16_t language, uint8_t index) {
  char16_t* text = nullptr;
  return PoolPtr(IsError(usb->UsbGetStringDescriptor(usb, language, index, &text)) ? nullptr : text);
}

// "Acme" and "Key" give "Acme Key"; a manufacturer of two blanks is dropped, leaving "Key" without
// a leading space. What does not fit is cut off.
void CaptureJoinLabel(std::span<char16_t> label, std::u16string_view manufacturer, std::u16string_view product) {
  const size_t length = StrCopy(label, manufacturer.size() >= kShortestManufacturer ? manufacturer : u"");
  if (length != 0 && !product.empty()) StrAppend(label, u" ");
  StrAppend(label, product);
}

Result<UsbVolume> Describe(EFI_HANDLE fileSystem) {
  EFI_USB_IO_PROTOCOL* usb = TRY(UsbDeviceOn(DevicePathOf(fileSystem)));
  EFI_USB_DEVICE_DESCRIPTOR descriptor = {};
  RETURN_IF_ERROR(usb->UsbGetDeviceDescriptor(usb, &descriptor));
  uint16_t* languages = nullptr;
  uint16_t tableSize = 0;
  RETURN_IF_ERROR(usb->UsbGetSupportedLanguages(usb, &languages, &tableSize));
  // The size is in bytes, so this makes sure that languages[0] exists.
  if (tableSize < sizeof(*languages)) return Fail(EFI_NOT_FOUND);

  const PoolPtr<char16_t> manufacturer = ReadUsbString(usb, languages[0], descriptor.StrManufacturer);
  const PoolPtr<char16_t> product = ReadUsbString(usb, languages[0], descriptor.StrProduct);
  // A missing manufacturer is tolerated, but a device without a product string is passed over.
  if (!product) return Fail(EFI_NOT_FOUND);
  UsbVolume volume = {.Handle = fileSystem};
  CaptureJoinLabel(volume.Label, TextView(manufacturer.Get()), product.Get());
  return volume;
}

}  // namespace

Result<UsbVolume> CaptureFindUsbVolume() {
  for (EFI_HANDLE handle : HandlesWith(gEfiSimpleFileSystemProtocolGuid)) {
    // With several sticks, the first in the order of the handles wins.
    if (Result<UsbVolume> volume = Describe(handle)) return volume;
  }
  return Fail(EFI_NOT_FOUND);
}
