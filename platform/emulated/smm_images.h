// SMM's images under firmware that has no SMRAM to load them into.
//
// A board's SMM core loads its drivers itself, into memory of its own, and fixes them up once for the addresses at
// which they run for good. The firmware here would load them as runtime images instead, and fix them up again at the
// virtual address change, so that their own pointer slots and function tables would lead to new addresses while what
// they stored during the boot still held the old ones. The launcher therefore loads SMM's images itself, into runtime
// pages that the firmware has no record of as an image, and nothing moves them at the address change.
#pragma once

#include <string_view>

#include "lib/result.h"
#include "uefi/system_table.h"

namespace smm_images {

// The images that an SMI enters, by module name.
bool IsSmmImage(std::string_view name);

// Loads the image file from the device into runtime pages, fixed up for their physical address, gives it a handle of
// its own with the loaded image protocol, and starts it. An image whose entry fails is given back.
EFI_STATUS Start(EFI_HANDLE device, std::u16string_view name, const char16_t* file);

}  // namespace smm_images
