// The verification steps that copy into the new image what must outlive the update. What is missing on either side is
// skipped; what lies outside its file or the image fails the step.
#pragma once

#include "fw_update/update_state.h"

// The files on both preserve lists, and the DMI data.
EFI_STATUS FwUpdatePreserveFiles(const ImagePair& images);
// An image without an OEM identity of its own takes the board's; another one is refused.
EFI_STATUS FwUpdateCheckOemId(const ImagePair& images);
EFI_STATUS FwUpdateCopyIdentityArea(const ImagePair& images);
EFI_STATUS FwUpdateCopyCarriedRegion(const ImagePair& images);
