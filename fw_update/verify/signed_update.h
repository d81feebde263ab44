// The verification steps that hand a signed image to SMM, whose verdict decides. For other images they do nothing.
#pragma once

#include "fw_update/update_state.h"

EFI_STATUS FwUpdateSignedPrepare(const ImagePair& images);
EFI_STATUS FwUpdateSignedCheckState(const ImagePair& images);
EFI_STATUS FwUpdateSignedLoadChunk(const ImagePair& images, uint32_t index);
EFI_STATUS FwUpdateSignedSetUpdateType(const ImagePair& images);
EFI_STATUS FwUpdateSignedFinish(const ImagePair& images);
