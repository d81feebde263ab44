// The update page's job: reading the file, following the flash service, and the countdown to the restart.
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/files/file_access.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "gui/pages/update/update_window.h"
#include "gui/pages/update/zip_archive.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

constexpr int32_t kCountdownSeconds = 5;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr uint32_t kProgressPerPercent = 100;
constexpr int32_t kCaptionSize = 80;

// Answers to ENGINE_QUERY_SIGNED_UPDATE_KIND.
constexpr uint32_t kSignedAsCapsule = 3;
constexpr uint32_t kSignedOnRestart = 5;

bool HasExtension(std::u16string_view path, std::u16string_view extension) {
  const size_t dot = path.rfind(u'.');
  if (dot == path.npos) return false;
  path.remove_prefix(dot + 1);
  return EqualsIgnoringCase(path, extension);
}

// An archive without an image is handed over as it is, for the service to refuse. A file of a size that the browser
// would not list is not read at all: a typed name may be that of any file.
Result<PoolBytes> ReadImage(const char16_t* path) {
  size_t size = 0;
  RETURN_IF_ERROR(ReadWholeFile(path, nullptr, &size));
  if (!IsAcceptableImageSize(size)) return Fail(EFI_BAD_BUFFER_SIZE);
  void* bytes = nullptr;
  RETURN_IF_ERROR(ReadWholeFile(path, &bytes, &size));
  PoolBytes file(static_cast<uint8_t*>(bytes), size);
  if (HasExtension(path, u"ZIP")) {
    if (Result<PoolBytes> entry = ExtractFirstZipEntry(file.Bytes(), IsAcceptableImageSize)) return entry;
  }
  return file;
}

bool Confirm(TextRef question, TextRef title) {
  return CtlMessageBox(question, title, MESSAGE_BOX_YES_NO | MESSAGE_BOX_ICON_QUESTION) == MESSAGE_BOX_RESULT_YES;
}

// The advanced screen passes the request on to the engine, which takes the capsule over.
void HandCapsuleToEngine() {
  if (!WndIsVisible(gWindows.AdvancedScreen) && WndIsAlive(gWindows.EasyScreen)) {
    WndPostMessage(gWindows.EasyScreen, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_EASY_MODE_SWITCH);
  }
  if (WndIsAlive(gWindows.AdvancedScreen)) WndPostId(gWindows.AdvancedScreen, ENGINE_REQ_UPDATE_PAGE_CLOSED);
}

}  // namespace

bool FileOpens(const char16_t* path) {
  EFI_FILE_PROTOCOL* file = nullptr;
  if (IsError(OpenFileByPath(path, EFI_FILE_MODE_READ, &file))) return false;
  file->Close(file);
  return true;
}

void BiosUpdatePage::KeepFile(PoolBytes file) {
  FreePool(state_.File.data());
  state_.File = file.Release();
}

void BiosUpdatePage::EndJob() {
  if (state_.Job != 0) Service().EndJob(std::exchange(state_.Job, 0));
}

void BiosUpdatePage::SetBusy(bool busy) {
  state_.Busy = busy;
  WndEnable(&window_, !busy);
}

bool BiosUpdatePage::BeginJob() {
  if (!IsUpdate()) return BeginSave();
  const bool confirmed =
      IsUnattended() ||
      Confirm(state_.SignedUpdate ? STR_CONFIRM_PROTECTED_UPDATE : STR_CONFIRM_UPDATE, STR_UPDATE_BIOS);
  if (!IsOpen()) return false;
  if (!confirmed) Post(GUI_MSG_TAB_SELECT, kFileTab);
  if (!confirmed || !ReadBiosImageFile()) return false;

  SetProgressMode(ProgressMode::Start);
  Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_SET_TEXT, STR_PRESS_TO_START);
  Service().SetMode(state_.Job, state_.Mode == UpdateMode::Mode0, state_.Mode == UpdateMode::Mode2);
  return true;
}

bool BiosUpdatePage::BeginSave() {
  const bool confirmed = !FileOpens(Path().data()) || Confirm(STR_FILE_EXISTS_OVERWRITE, STR_SAVE_BIOS);
  if (!IsOpen()) return false;
  if (!confirmed) {
    Post(GUI_MSG_TAB_SELECT, kFileTab);
    return false;
  }
  state_.Job = Service().StartSave();
  SetProgressMode(ProgressMode::Progress);
  SetBusy(true);
  MarkDirty();
  return true;
}

bool BiosUpdatePage::ReadBiosImageFile() {
  WndInvalidate(&window_, nullptr, /*now=*/true);
  const bool fromDisk = state_.Source != UpdateSource::GivenImage;
  if (fromDisk) {
    Service().NameFile(Path().data());
    Result<PoolBytes> file = ReadImage(Path().data());
    if (!file) {
      if (gEngine.Variant) Service().ReportNoFile();
      CtlMessageBox(STR_CANNOT_READ_FILE, STR_MIRELO_MANAGER, MESSAGE_BOX_ICON_WARNING);
      if (IsOpen()) Post(GUI_MSG_TAB_SELECT, kFileTab);
      return false;
    }
    KeepFile(*std::move(file));
  }

  if (!gEngine.Variant && fromDisk && HasExtension(Path().data(), u"CAP")) {
    state_.Capsule = true;
    Post(GUI_MSG_UPDATE_DONE);
    return false;
  }
  if (gEngine.Variant && state_.SignedUpdate) {
    state_.Capsule = state_.SignedUpdateKind == kSignedAsCapsule;
    state_.ReadyToReboot = state_.SignedUpdateKind == kSignedOnRestart && state_.Source != UpdateSource::GivenPath;
  }
  return Verify(fromDisk ? state_.File : state_.GivenImage);
}

bool BiosUpdatePage::Verify(MutableByteView image) {
  state_.Job = Service().StartUpdate(image.data(), image.size());
  SetProgressMode(ProgressMode::Progress);
  ShowAndFocus(GUI_WND_UPDATE_PROGRESS);
  SetBusy(true);
  state_.InNestedRun = true;
  // Only the poller's quit ends this loop; another's is passed on afterwards.
  size_t foreignQuits = 0;
  for (WndRunUntilQuit(); IsOpen() && state_.Busy; WndRunUntilQuit()) ++foreignQuits;
  while (foreignQuits-- > 0) WndPostId(nullptr, GUI_MSG_QUIT);
  if (!IsOpen()) return false;

  state_.InNestedRun = false;
  Show(GUI_WND_UPDATE_PROGRESS, false);
  SetProgressMode(ProgressMode::Idle);
  MarkDirty();
  return !state_.ErrorText;
}

void BiosUpdatePage::RememberPath() const { Service().RememberPath(Path().data(), TextView(Path().data()).size() + 1); }

void BiosUpdatePage::StartWhenReady() const {
  const bool waitsForUser = EngineQuery(ENGINE_QUERY_UPDATE_CHECK) != 0;
  if (waitsForUser && gEngine.Variant && (state_.ReadyToReboot || state_.Capsule)) {
    if (state_.ReadyToReboot) RememberPath();
    Post(GUI_MSG_UPDATE_DONE);
  } else if (!waitsForUser || IsUnattended()) {
    Invalidate();
    Post(GUI_MSG_NOTIFY_CLICKED, GUI_WND_UPDATE_PROGRESS);
  }
}

void BiosUpdatePage::StartWrite() {
  const bool updateBackup = IsChecked(GUI_WND_UPDATE_BACKUP);
  if (Service().ContinuesAfterRestart() && !IsUnattended()) {
    constexpr std::u16string_view kBackupOption = u"?B";
    if (updateBackup && TextView(Path().data()).size() + kBackupOption.size() < Path().size()) {
      StrAppend(Path(), kBackupOption);
    }
    CtlMessageBox(STR_SHUTDOWN_TO_UPDATE, STR_UPDATE_BIOS, MESSAGE_BOX_ICON_WARNING);
    if (!IsOpen()) return;
    RememberPath();
  }
  Service().SetUpdateBackup(updateBackup);
  SetProgressMode(ProgressMode::Progress);
  SetBusy(true);
}

void BiosUpdatePage::WriteSavedImage() {
  WndSetPointerShape(GUI_POINTER_BUSY);
  Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_SET_TEXT, STR_SAVING_FILE);
  Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_PROGBTN_SET_VALUE, 100);
  WndInvalidate(Find(GUI_WND_UPDATE_PROGRESS), nullptr, /*now=*/true);
  const void* image = nullptr;
  const size_t size = Service().GetSavedImage(state_.Job, &image);
  if (const EFI_STATUS status = size != 0 ? WriteWholeFile(Path().data(), image, size) : EFI_NOT_READY;
      IsError(status)) {
    char16_t label[kCaptionSize] = {};
    GuiCopyString(STR_SAVE_FAILED, label, kCaptionSize);
    Print(state_.Texts->SaveError, u"%s %r", label, status);
    state_.ErrorText = state_.Texts->SaveError;
  }
  WndSetPointerShape(GUI_POINTER_ARROW);
}

void BiosUpdatePage::PollFlashJob() {
  if (!state_.Busy) return;
  switch (Service().Poll(state_.Job)) {
    case FLASH_JOB_STATE::Verifying:
    case FLASH_JOB_STATE::Working:
      Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_PROGBTN_SET_VALUE, Service().GetProgress(state_.Job) / kProgressPerPercent);
      Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_SET_TEXT, Service().GetMessage(state_.Job));
      return;
    case FLASH_JOB_STATE::Verified:
      state_.Verified = true;
      state_.VerifyResult = Service().GetVerifyResult(state_.Job);
      SetBusy(false);
      if (state_.InNestedRun) Post(GUI_MSG_QUIT);
      return;
    case FLASH_JOB_STATE::Finished: break;
    case FLASH_JOB_STATE::SaveDataReady: WriteSavedImage(); break;
    case FLASH_JOB_STATE::Failed: state_.ErrorText = Service().GetMessage(state_.Job); break;
    default: return;
  }
  SetBusy(false);
  if (state_.InNestedRun) Post(GUI_MSG_QUIT);
  Post(GUI_MSG_UPDATE_DONE);
}

void BiosUpdatePage::Done() {
  if (state_.ErrorText) {
    Show(GUI_WND_UPDATE_PROGRESS, false);
    MarkDirty();
    CtlMessageBox(state_.ErrorText, STR_MIRELO_MANAGER, MESSAGE_BOX_ICON_WARNING);
    if (!IsOpen()) return;
    state_.ErrorText = nullptr;
    Send(GUI_MSG_TAB_SELECT, kFileTab);
  } else {
    Send(GUI_MSG_TAB_SELECT, kDoneTab);
    if (IsUpdate()) {
      if (const uint32_t timer = WndSetTimer(&window_, kMillisecondsPerSecond); timer != GUI_NO_TIMER)
        state_.Timer = timer;
      state_.SecondsLeft = kCountdownSeconds;
      ShowCountdown();
    }
  }
  EndJob();
}

void BiosUpdatePage::ShowCountdown() const {
  const bool ready = gEngine.Variant && (state_.Capsule || state_.ReadyToReboot);
  char16_t format[kCaptionSize] = {};
  char16_t caption[kCaptionSize];
  GuiCopyString(ready ? STR_READY_TO_REBOOT : STR_REBOOT_COUNTDOWN, format, kCaptionSize);
  Print(caption, format, state_.SecondsLeft);
  Tell(GUI_WND_UPDATE_REBOOT, GUI_MSG_SET_TEXT, caption);
}

void BiosUpdatePage::Reboot() const { Service().Reboot(gEngine.Variant && IsCapsuleFromDisk()); }

void BiosUpdatePage::Tick(uint32_t timer) {
  if (timer != state_.Timer) return;
  if (state_.SecondsLeft > 0) {
    --state_.SecondsLeft;
    ShowCountdown();
  } else if (IsCapsuleFromDisk() && !gEngine.Variant) {
    HandCapsuleToEngine();
    WndDestroy(&window_);
  } else {
    Reboot();
  }
}
