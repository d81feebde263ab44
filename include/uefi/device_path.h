// Device paths: chains of packed nodes that say where a device or a file is.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiDevicePathProtocolGuid = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 1;
inline constexpr uint8_t HW_PCI_DP = 1;
inline constexpr uint8_t ACPI_DEVICE_PATH = 2;
inline constexpr uint8_t ACPI_DP = 1;
inline constexpr uint8_t MESSAGING_DEVICE_PATH = 3;
inline constexpr uint8_t MSG_USB_DP = 5;
inline constexpr uint8_t MSG_SATA_DP = 18;
inline constexpr uint8_t MEDIA_DEVICE_PATH = 4;
inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 1;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 4;
inline constexpr uint8_t BBS_DEVICE_PATH = 5;
inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

// The header of every node.
struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

inline constexpr EFI_DEVICE_PATH_PROTOCOL END_DEVICE_PATH_NODE = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
                                                                  4};

// Each node type starts out with its own header filled in.

struct [[gnu::packed]] PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6};
  uint8_t Function;
  uint8_t Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

inline constexpr uint32_t EISA_ID_PCI_ROOT = 0x0A0341D0;  // PNP0A03

struct [[gnu::packed]] ACPI_HID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header = {ACPI_DEVICE_PATH, ACPI_DP, 12};
  uint32_t HID;
  uint32_t UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

struct [[gnu::packed]] USB_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header = {MESSAGING_DEVICE_PATH, MSG_USB_DP, 6};
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct [[gnu::packed]] SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header = {MESSAGING_DEVICE_PATH, MSG_SATA_DP, 10};
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

inline constexpr uint8_t MBR_TYPE_PCAT = 1;
inline constexpr uint8_t MBR_TYPE_EFI_PARTITION_TABLE_HEADER = 2;
inline constexpr uint8_t SIGNATURE_TYPE_MBR = 1;
inline constexpr uint8_t SIGNATURE_TYPE_GUID = 2;

struct [[gnu::packed]] HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header = {MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, 42};
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);
