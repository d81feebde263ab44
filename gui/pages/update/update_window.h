// The update page's window class, shared by the files that make it up.
#pragma once

#include "gui/controls/files/file_browser.h"
#include "gui/controls/tabs/tab_page.h"
#include "gui/engine/window/window_class.h"
#include "gui/pages/update/progress_button.h"
#include "gui/pages/update/update_page.h"
#include "lib/pool.h"
#include "protocol/setup_engine/flash_service.h"

// From the page to itself.
enum GUI_UPDATE_MESSAGE : uint32_t {
  GUI_MSG_UPDATE_DONE = 0x107D0,
  GUI_MSG_UPDATE_AUTOSTART = 0x107D1,
};

enum UpdateTab : int32_t { kTaskTab, kFileTab, kRunTab, kDoneTab, kUpdateTabCount };

enum class UpdateTask : uint8_t { Update, Save };
enum class UpdateSource : uint8_t { Browser, GivenPath, GivenImage };
// What they mean is up to the flash service.
enum class UpdateMode : uint8_t { Mode0, Default, Mode2 };

struct UpdateTexts {
  char16_t BrowsedPath[FILE_BROWSER_PATH_SIZE];  // the browsers write into it whenever their selection changes
  char16_t GivenPath[FILE_BROWSER_PATH_SIZE];
  char16_t SaveError[128];
};

struct BIOS_UPDATE_PAGE_RECORD {
  static constexpr uint16_t kClass = GUI_CLASS_BIOS_UPDATE_PAGE;

  const ENGINE_FLASH_SERVICE* Service;
  UpdateTexts* Texts;  // owned
  UpdateSource Source;
  MutableByteView GivenImage;
  UpdateMode Mode;
  bool UpdateBackup;  // how its check box starts
  bool SignedUpdate;
  uint32_t SignedUpdateKind;

  UpdateTask Task;
  MutableByteView File;  // owned: what was last read
  FLASH_JOB Job;
  uint8_t VerifyResult;
  bool Verified;
  bool Busy;  // the job is being polled
  bool InNestedRun;
  bool Capsule;        // the firmware core applies it, after a restart
  bool ReadyToReboot;  // so it does with this signed image
  TextRef ErrorText;
  uint32_t Timer;
  int32_t SecondsLeft;
};

class BiosUpdatePage : public WindowWith<BIOS_UPDATE_PAGE_RECORD> {
 public:
  using WindowWith::WindowWith;

  // layout.cpp
  void LayoutBiosUpdatePage() const;
  void PlaceInfoPanels() const;
  void PaintInfoPanel(uint32_t id, GUI_PAINT_CONTEXT& context) const;
  GUI_RESULT Paint(GUI_MESSAGE& message) const;

  // update_page.cpp: the tabs and what is done on them
  void Create();
  void Destroy();
  void AutoStart();
  GUI_RESULT SelectTab(GUI_MESSAGE& message);
  GUI_RESULT BiosUpdateCommand(GUI_MESSAGE& message);
  GUI_RESULT Escape(GUI_MESSAGE& message) const;
  void ScanToggled(bool scanning) const;
  void BiosUpdateFileChanged(uint32_t senderId) const;
  void FileChosen(uint32_t senderId) const;
  bool IsUnattended() const { return state_.Source != UpdateSource::Browser; }

  // update_flow.cpp: the job, from reading the file to the restart
  void PollFlashJob();
  void Done();
  void Tick(uint32_t timer);

 private:
  int32_t& Tab() const { return StateOf<TAB_PAGE_DATA>(window_).Current; }
  const ENGINE_FLASH_SERVICE& Service() const { return *state_.Service; }
  bool IsUpdate() const { return state_.Task == UpdateTask::Update; }
  std::span<char16_t> Path() const {
    return state_.Source == UpdateSource::GivenPath ? state_.Texts->GivenPath : state_.Texts->BrowsedPath;
  }
  // To be asked after any dialog or nested loop, before the state is touched again.
  bool IsOpen() const { return WndIsAlive(&window_) && window_.Id == GUI_WND_BIOS_UPDATE_PAGE; }

  void Show(uint32_t id, bool show = true) const;
  void ShowAndFocus(uint32_t id) const;
  void Tell(uint32_t id, uint32_t message, GUI_WORD p1 = 0) const;
  // A box that is not there counts as checked.
  bool IsChecked(uint32_t id) const;
  void SetProgressMode(ProgressMode mode) const { Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_PROGBTN_SET_MODE, mode); }
  uint32_t ActiveBrowser() const { return IsUpdate() ? GUI_WND_UPDATE_OPEN_BROWSER : GUI_WND_UPDATE_SAVE_BROWSER; }

  void RunBiosUpdate(int32_t previousTab);
  void EnterTask() const;
  void EnterFile();
  void EnterRun(int32_t previousTab);
  void EnterDone() const;
  void ProgressClicked();

  // These answer false when the page has gone, or is on its way to another tab.
  bool BeginJob();
  bool BeginSave();
  bool ReadBiosImageFile();
  bool Verify(MutableByteView image);
  void StartWhenReady() const;
  void StartWrite();
  void SetBusy(bool busy);
  void WriteSavedImage();
  void EndJob();
  void KeepFile(PoolBytes file);
  void RememberPath() const;
  void ShowCountdown() const;
  bool IsCapsuleFromDisk() const { return state_.Capsule && state_.Source != UpdateSource::GivenImage; }
  void Reboot() const;
};

bool IsAcceptableImageSize(uint64_t size);
bool FileOpens(const char16_t* path);
