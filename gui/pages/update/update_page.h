// The firmware update page: choose a file, have the engine's flash service verify and write it, and restart.
#pragma once

#include "uefi/base.h"

enum GUI_UPDATE_WINDOW : uint32_t {
  GUI_WND_UPDATE_TASK = 0x39001000,
  GUI_WND_UPDATE_SAVE_TASK = 0x39001001,  // a click with this id saves the flash; the page offers no such button
  GUI_WND_UPDATE_SCAN_TOGGLE = 0x39001002,
  GUI_WND_UPDATE_FILE_MANAGER = 0x39001003,
  GUI_WND_UPDATE_OPEN_BROWSER = 0x39001004,
  GUI_WND_UPDATE_SAVE_BROWSER = 0x39001005,
  GUI_WND_UPDATE_PROGRESS = 0x39001008,
  GUI_WND_UPDATE_REBOOT = 0x39001009,
  GUI_WND_UPDATE_BACKUP = 0x3900100A,
  GUI_WND_UPDATE_KEEP_DMI = 0x3900100B,
};

// With a size, `pathOrImage` is an image, which stays the caller's and must outlive the page. Without one it is a path,
// which may end in "?" and options: 1, 2 or 3 for the service's mode, B or b to update the backup flash or not. Either
// is flashed without a question. In the stand-alone start mode this returns when the page has closed.
EFI_STATUS OpenBiosUpdatePage(void* pathOrImage, uint64_t imageSize);
