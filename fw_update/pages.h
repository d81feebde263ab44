// What an update tool shows: the lines that describe the two images, and the pages made of them.
#pragma once

#include "protocol/fw_update.h"

// Into the driver's own package.
void FwUpdateWriteInfoStrings();
void FwUpdateWriteFileInfoStrings();

EFI_STATUS FwUpdateGetMainPage(FW_UPDATE_PAGE* page);
EFI_STATUS FwUpdateGetFilePage(FW_UPDATE_PAGE* page);
EFI_STATUS FwUpdateGetNoticePage(FW_UPDATE_PAGE* page);
