// The setup engine's boot options as lists of devices.
#pragma once

#include <span>

#include "protocol/setup_services.h"

enum BOOT_DEVICE_TYPE : uint8_t {
  BOOT_DEVICE_NONE,
  BOOT_DEVICE_FLOPPY,
  BOOT_DEVICE_DISK,  // and every UEFI option
  BOOT_DEVICE_OPTICAL,
  BOOT_DEVICE_CARD,
  BOOT_DEVICE_USB,
  BOOT_DEVICE_NETWORK,
  BOOT_DEVICE_LAST = 12,
};

struct BootDeviceList {
  static constexpr size_t kCapacity = 128;
  BOOT_DEVICE_RECORD Records[kCapacity];
  size_t Count;
  // Where each record stood in the boot order, and its entry there. The order may have entries that are not listed.
  struct {
    uint16_t Position;
    uint16_t Entry;
  } Origins[kCapacity];
};

// The options in boot order.
EFI_STATUS BuildBootOrderList(BootDeviceList* list);
// Every device that can be started at once; a legacy group counts once for each of its devices.
EFI_STATUS BuildBootNowList(BootDeviceList* list);

// `order` has the index of each record of a boot-order list, in their new order. What is not listed stays in its place.
void WriteBootOrder(const BootDeviceList& list, std::span<const uint8_t> order);
