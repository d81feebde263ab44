// The board's boot options, for the forms that order them and those that start one.
#pragma once

#include "platform/engine/description.h"

namespace forms {

inline constexpr uint16_t kBbsHardDisk = 2;
inline constexpr BOOT_LEGACY_DEVICE kHardDisks[] = {{0, u"SATA 0: 2 TB Hard Disk"}, {1, u"SATA 1: 1 TB SSD"}};

// The visible options are numbered from 0.
inline constexpr BootOption kBootOptions[] = {
    {.Number = 0, .Name = u"UEFI: NVMe SSD 2 TB"},
    {.Number = 1, .Name = u"UEFI: USB Flash Drive"},
    {.Number = 2, .Name = u"Hard Disks", .BbsDeviceType = kBbsHardDisk, .Devices = kHardDisks},
    {.Number = 3, .Name = u"UEFI: Recovery", .Hidden = true},
};

}  // namespace forms
