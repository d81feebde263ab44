// The USB I/O protocol, as far as it tells what a device is called.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiUsbIoProtocolGuid = Guid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");

struct [[gnu::packed]] EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;  // string indexes; 0 where the device has no such string
  uint8_t StrProduct;
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct EFI_USB_IO_PROTOCOL {
  void* Transfers[6];  // control, bulk, interrupt and isochronous: no driver here moves data itself
  EFI_STATUS (*UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  void* UsbGetConfigDescriptor;
  void* UsbGetInterfaceDescriptor;
  void* UsbGetEndpointDescriptor;
  // The caller frees `*text` with FreePool.
  EFI_STATUS (*UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, uint16_t language, uint8_t index, char16_t** text);
  // The table stays the device's. Its size is in bytes.
  EFI_STATUS (*UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, uint16_t** languages, uint16_t* tableSize);
  void* UsbPortReset;
};
static_assert(sizeof(EFI_USB_IO_PROTOCOL) == 104);
