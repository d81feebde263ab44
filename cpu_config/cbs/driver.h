// The CBS/AOD setup driver's steps, shared by both builds.
#pragma once

#include "cpu_config/cbs/build.h"

EFI_STATUS CbsSetupDriverEntry();
EFI_STATUS CbsSync();
void CbsLoadDefaults();
void CbsMapLinkKey(uint16_t* key, uint16_t* item);
void CbsComboIdentify(CbsRecord& cbs);
EFI_STATUS CbsSendToSmm(ByteView record);
EFI_STATUS AodSaveRecord(const AodRecord& aod);
EFI_STATUS AodSendToSmm(const AodRecord& aod);

// V-cache core mode.
bool CbsDetectX3dCcd(uint32_t signature);
void AodApplyX3dCoreMode(AodRecord& aod);
