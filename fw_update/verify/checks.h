// The verification steps that judge the new image and plan its writing. A refusal is EFI_UNSUPPORTED.
#pragma once

#include "fw_update/update_state.h"

EFI_STATUS FwUpdateScanNewImage(const WorkUnit& unit);
EFI_STATUS FwUpdateScanCurrentFlash(const WorkUnit& unit);

EFI_STATUS FwUpdateCheckBiosId(const ImagePair& images);
EFI_STATUS FwUpdateCheckToolVersion(const ImagePair& images);
EFI_STATUS FwUpdateCheckImageVersion(const ImagePair& images);
EFI_STATUS FwUpdateCheckRegionSums(const ImagePair& images);
EFI_STATUS FwUpdateAddByteSum(const ImagePair& images);
// The checksums of every file of every volume.
EFI_STATUS FwUpdateValidateImage(const ImagePair& images);

// Every block is written where it differs; the next step may set a range aside.
EFI_STATUS FwUpdateBuildBlockLists(const ImagePair& images);
// Both images have to agree on where it is, when the running firmware has one.
EFI_STATUS FwUpdateSkipLockedRegion(const ImagePair& images);
EFI_STATUS FwUpdateApplyNoWritePolicy(const ImagePair& images);
