// Two lists made from the engine's boot options: the boot order, and the devices that can be started at once.
// Both are built on entering setup and stay as they are until it is entered again.
#pragma once

#include "protocol/setup_services.h"

void SetupSvcClearBootDeviceList();
void SetupSvcBuildBootDeviceList();
void SetupSvcBuildBootNowList();

// These answer a SETUP_HOOK_ result.
uint32_t SetupSvcGetBootDeviceList(uint32_t* count, BOOT_DEVICE_RECORD* records);
uint32_t SetupSvcSetBootDeviceList(uint32_t count, const BOOT_DEVICE_RECORD* records);
uint32_t SetupSvcGetBootNowList(uint32_t* count, BOOT_DEVICE_RECORD* records);
uint32_t SetupSvcBootNow(uint32_t option, uint64_t ignored, uint64_t first, uint64_t second);
