// The verification steps that copy into the new image what must outlive the update. What is missing on either side is
// skipped; what lies outside its file or the image fails the step.
#pragma once

#include "fw_update/update_state.h"

// The files on both preserve lists, and the DMI data.
EFI_STATUS FwUpdatePreserveFiles(const ImagePair& images);
// An image without an OEM identity of its own takes the board's; another one is refused.
EFI_STATUS FwUpdateCheckOemId(const ImagePair& images);
// The identity area: the last region of that type where an image has one, else the firmware-ID block's own.
EFI_STATUS FwUpdateCopyRegionType7(const ImagePair& images);
// The last region that is carried over, when both images give it the same length.
EFI_STATUS FwUpdateCopyRegionType10(const ImagePair& images);
