// Picking a file: lists of directories and files, a drive selector and a name field, as a dialog or embedded in a page.
// Paths come out as "D:\EFI\a.bin". A null filter lists every file; `mode` is kept but changes nothing.
#pragma once

#include <cstdint>

#include "record/gui_dialog.h"
#include "record/gui_window.h"

inline constexpr int32_t FILE_BROWSER_PATH_SIZE = 512;  // in characters

enum GUI_FILE_BROWSER_WINDOW : uint32_t {
  GUI_WND_FILE_DIALOG = 43008,
  GUI_WND_BROWSER_DIRECTORIES = 43010,
  GUI_WND_BROWSER_FILES = 43011,
  GUI_WND_BROWSER_DRIVES = 43012,
  GUI_WND_BROWSER_NAME = 43013,
  GUI_WND_BROWSER_OK = 43014,
  GUI_WND_BROWSER_CANCEL = 43015,
  GUI_WND_FILE_MANAGER_RESULTS = 43016,
};

enum GUI_FILE_BROWSER_MESSAGE : uint32_t {
  GUI_MSG_FILEBROWSER_QUERY = 2321,      // a browser answers 0
  GUI_MSG_FILEBROWSER_GET_PATH = 2322,   // answers the caller's buffer
  GUI_MSG_FILEBROWSER_TAKE_NAME = 2323,  // the same, after putting the bare name into it
  GUI_MSG_FILEBROWSER_GO_TO = 2326,      // P1 path: selects its drive, directory and file
};

// `path` holds the name to propose, and after Ok the choice. EFI_ABORTED leaves it as it was.
EFI_STATUS CtlSelectFileDialog(char16_t* path, int32_t size, TextRef title, uint32_t mode, GUI_FILE_FILTER filter);

// `path` has FILE_BROWSER_PATH_SIZE characters and must outlive the browser. It is filled before the parent gets
// GUI_MSG_NOTIFY_TEXT_CHANGED or GUI_MSG_NOTIFY_ENTER. Esc is passed on as GUI_MSG_NOTIFY_ESCAPE.
GUI_WINDOW* CtlCreateFileBrowser(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, char16_t* path, uint32_t mode,
                                 GUI_FILE_FILTER filter);
