// The file browser's other face: it scans all drives and lists every file that the filter accepts. A choice reaches
// the parent as GUI_MSG_NOTIFY_TEXT_CHANGED, with the path in the caller's buffer.
#pragma once

#include <cstdint>

#include "gui/controls/files/file_browser.h"

enum GUI_FILE_MANAGER_MESSAGE : uint32_t {
  GUI_MSG_FILEMANAGER_SET_UP = 625,  // trades the browser's lists for the result list
  GUI_MSG_FILEMGR_SCAN = 1301,       // starts over
  GUI_MSG_FILEMANAGER_MANUAL = 1302,
  GUI_MSG_FILEMANAGER_STEP = 0x103E8,  // these two it posts to itself
  GUI_MSG_FILEMANAGER_START = 0x103E9,
};

// CtlCreateFileBrowser, turned into a GUI_CLASS_FILE_MANAGER with its set-up posted. It is idle until told to scan.
GUI_WINDOW* CtlCreateFileManager(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, char16_t* path, uint32_t mode,
                                 GUI_FILE_FILTER filter);
