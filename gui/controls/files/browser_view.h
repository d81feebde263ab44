// What the file dialog, the embedded browser and the file manager share: the four controls, and the walk through
// drives and directories behind them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "gui/controls/files/file_browser.h"
#include "gui/controls/files/volume_list.h"
#include "gui/engine/window/window_class.h"

// An item of the drive list. It names the whole list, since a volume's letter may depend on the others.
struct BrowserDrive {
  VOLUME_LOCATION* Volume;
  const VolumeList* Volumes;
};

struct FILE_BROWSER_DATA {
  struct Texts {
    std::array<char16_t, FILE_BROWSER_PATH_SIZE> Directory;  // from the root of the current volume
    std::array<char16_t, FILE_BROWSER_PATH_SIZE> Name;       // the name field's buffer
  };

  // From the creator.
  std::span<char16_t> CallerPath;
  GUI_FILE_FILTER Filter;
  uint8_t Mode;

  Texts* Text;  // owned; null when memory was short, and then there are no controls either
  VolumeList Volumes;
  BrowserDrive* Drives;  // owned: one for each volume with a medium, in the drive list's order
  VolumeList Listing;
  VOLUME_LOCATION* CurrentVolume;
};

// The state of GUI_CLASS_FILE_BROWSER.
struct EMBEDDED_BROWSER_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_FILE_BROWSER;

  FILE_BROWSER_DATA Browser;
};

// In design pixels.
inline constexpr GUI_SIZE kBrowserSize = {1104, 672};
// In screen pixels, from the corner of the browser's area.
inline constexpr GUI_POINT kBrowserPathPosition = {8, 16};

class BrowserView : public Window {
 public:
  BrowserView(GUI_WINDOW& window, FILE_BROWSER_DATA& data) : Window(window), data_(data) {}

  // Creates the controls from `origin` on and lists the first drive. EFI_NOT_FOUND without a drive.
  EFI_STATUS Create(GUI_POINT origin) const;
  // The messages that both forms of the browser treat alike.
  GUI_RESULT FileBrowserHandleMessage(GUI_MESSAGE& message) const;

  // Drive, directory and name, into the caller's buffer. EFI_NOT_FOUND when the drive has no letter of its own and
  // EFI_BUFFER_TOO_SMALL when the path does not fit; either leaves the buffer as it was.
  EFI_STATUS FileBrowserComposePath() const;
  EFI_STATUS FileBrowserComposePath(std::u16string_view name, std::span<char16_t> path) const;
  // The same, and when it fails says why in a message box.
  bool TakePath() const;
  void PaintPath(const GUI_MESSAGE& paint, GUI_POINT origin) const;

  int32_t CountOf(uint32_t listId) const;
  // Of the directory list or the file list; null for no such item.
  VOLUME_LOCATION* EntryAt(uint32_t listId, int32_t index) const;
  // Lists its root.
  void SelectDrive(int32_t index) const;
  // When the directory cannot be listed, the present one stays.
  bool FileBrowserListDirectory(VOLUME_LOCATION& directory) const;

  // Gives a control the browser's font and sub id and, if it is a list, its colours.
  static void Adopt(GUI_WINDOW* control);
  static void AdoptList(GUI_WINDOW* list);

 protected:
  FILE_BROWSER_DATA& data_;

 private:
  void FileBrowserLayout(GUI_POINT origin) const;
  EFI_STATUS FileBrowserFillDrives() const;
  void Destroy() const;

  GUI_RESULT Tell(uint32_t childId, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0, GUI_WORD p3 = 0) const;
  VOLUME_LOCATION* DriveAt(int32_t index) const;
  // Ignoring case; -1 when there is none.
  int32_t IndexOf(uint32_t listId, std::u16string_view name) const;
  bool Accepts(const VOLUME_LOCATION& file) const;
  void Show(VolumeList listing, std::u16string_view path) const;
  void Selected(uint32_t listId, int32_t index) const;
  void FileBrowserGoToPath(const char16_t* path) const;
};
