// The update page's way through its four tabs.
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/files/file_access.h"
#include "gui/controls/files/file_manager.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/update/image_info.h"
#include "gui/pages/update/update_window.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kTabTitles[kUpdateTabCount] = {STR_TASK, STR_FILE, STR_UPDATE_RUN, STR_DONE};
constexpr int32_t kInfoPanelCount = 2;

bool IsStandAlone() { return gRunState.StartMode != GUI_START_NORMAL; }

void TakePath(std::u16string_view path, BIOS_UPDATE_PAGE_RECORD& record) {
  const size_t mark = path.rfind(u'?');
  for (size_t i = mark; i < path.size(); ++i) {
    switch (path[i]) {
      case u'1': record.Mode = UpdateMode::Mode0; break;
      case u'2': record.Mode = UpdateMode::Mode2; break;
      case u'3': record.Mode = UpdateMode::Default; break;
      case u'B': record.UpdateBackup = true; break;
      case u'b': record.UpdateBackup = false; break;
      default: break;
    }
  }
  if (mark != path.npos) path.remove_suffix(path.size() - mark);
  StrCopy(record.Texts->GivenPath, path);
  record.Source = UpdateSource::GivenPath;
}

bool HasDrive() {
  char16_t letters[26];
  return ListDriveLetters(letters) != 0;
}

GUI_RESULT BiosUpdatePageProc(GUI_MESSAGE& message) {
  BiosUpdatePage page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(); break;
    case GUI_MSG_DESTROY: page.Destroy(); break;
    case GUI_MSG_UPDATE_TAB_ORDER:
      page.PlaceInfoPanels();
      if (page.IsUnattended()) WndPostId(message.Target, GUI_MSG_UPDATE_AUTOSTART);
      break;
    case GUI_MSG_UPDATE_AUTOSTART: page.AutoStart(); return message.Answer();
    case GUI_MSG_UPDATE_DONE: page.Done(); return message.Answer();
    case GUI_MSG_TAB_SELECT: return page.SelectTab(message);
    case GUI_MSG_TAB_TITLE:
      if (message.P1.U32() < kUpdateTabCount) return message.Answer(kTabTitles[message.P1.U32()]);
      break;
    case GUI_MSG_TAB_PAINT_BODY:
      page.PaintInfoPanel(message.P1.U32(), *message.P2.As<GUI_PAINT_CONTEXT*>());
      return message.Answer();
    case GUI_MSG_PAINT: return page.Paint(message);
    case GUI_MSG_NOTIFY_CLICKED: return page.BiosUpdateCommand(message);
    case GUI_MSG_NOTIFY_SELECTION:
      if (message.P1.U32() == GUI_WND_UPDATE_SCAN_TOGGLE) page.ScanToggled(message.P2.Bool());
      break;
    case GUI_MSG_NOTIFY_TEXT_CHANGED: page.BiosUpdateFileChanged(message.P1.U32()); return message.Answer();
    case GUI_MSG_NOTIFY_ENTER: page.FileChosen(message.P1.U32()); return message.Answer();
    case GUI_MSG_NOTIFY_ESCAPE: return page.Escape(message);
    case GUI_MSG_GLOBAL_HELP: return message.Answer(GUI_STATUS_DONE);
    case GUI_MSG_COMMIT_DIRTY: page.PollFlashJob(); break;
    case GUI_MSG_TIMER: page.Tick(message.P1.U32()); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBiosUpdatePageClass =
    DefineClass<BIOS_UPDATE_PAGE_RECORD, GUI_CLASS_TAB_PAGE>(BiosUpdatePageProc);

EFI_STATUS OpenBiosUpdatePage(void* pathOrImage, uint64_t imageSize) {
  void* item = nullptr;
  RETURN_IF_ERROR(gEngine.Services->GetItem(ENGINE_ITEM_FLASH_SERVICE, &item));
  if (WndFindChild(gWindows.Desktop, GUI_WND_BIOS_UPDATE_PAGE) != nullptr) return EFI_ALREADY_STARTED;

  PoolPtr<UpdateTexts> texts = TRY(PoolPtr<UpdateTexts>::Allocate());
  BIOS_UPDATE_PAGE_RECORD record = {
      .Service = static_cast<const ENGINE_FLASH_SERVICE*>(item), .Texts = texts.Get(), .Mode = UpdateMode::Default};
  if (pathOrImage != nullptr && imageSize != 0) {
    record.Source = UpdateSource::GivenImage;
    record.GivenImage = MutableByteView::At(pathOrImage, imageSize);
  } else if (pathOrImage != nullptr) {
    TakePath(static_cast<const char16_t*>(pathOrImage), record);
  }

  const Result<ImageDescription> flash = DescribeImage(*record.Service, FLASH_IMAGE::Current);
  if (!flash) {
    CtlMessageBox(STR_MIRELO_NOT_INSTALLED, STR_MIRELO_MANAGER, MESSAGE_BOX_ICON_WARNING);
    return flash.Status();
  }
  if (record.Source != UpdateSource::GivenImage && !HasDrive()) {
    if (gEngine.Variant) record.Service->ReportNoFile();
    CtlMessageBox(STR_NO_DISK_DRIVE_FOUND, STR_MIRELO_MANAGER, MESSAGE_BOX_ICON_WARNING);
    return EFI_NOT_AVAILABLE_YET;
  }

  if (WndCreate(GUI_WND_BIOS_UPDATE_PAGE, gWindows.Desktop, 0, 0, 0, 0, flash->Title, GUI_FLAG_VISIBLE,
                GUI_CLASS_BIOS_UPDATE_PAGE, CreateData(record)) == nullptr) {
    return EFI_OUT_OF_RESOURCES;
  }
  static_cast<void>(texts.Release());
  if (IsStandAlone()) WndRunUntilQuit();
  return EFI_SUCCESS;
}

void BiosUpdatePage::Create() {
  state_.SignedUpdate = EngineQuery(ENGINE_QUERY_SIGNED_UPDATE) != 0;
  state_.SignedUpdateKind = EngineQuery(ENGINE_QUERY_SIGNED_UPDATE_KIND);
  StateOf<TAB_PAGE_DATA>(window_) = {.SideCount = kInfoPanelCount, .TabCount = kUpdateTabCount, .Current = kTaskTab};
  // The children are placed in the page's coordinates, which the base class has yet to set.
  window_.Rect = gWindows.Desktop->ClientRect();
  LayoutBiosUpdatePage();
  Post(GUI_MSG_UPDATE_TAB_ORDER);
}

void BiosUpdatePage::Destroy() {
  EndJob();
  KeepFile({});
  if (state_.Timer != 0) WndKillTimer(std::exchange(state_.Timer, 0));
  FreePool(std::exchange(state_.Texts, nullptr));
  if (state_.InNestedRun) WndPostId(nullptr, GUI_MSG_QUIT);
  if (IsStandAlone()) WndPostId(nullptr, GUI_MSG_QUIT);
}

void BiosUpdatePage::Show(uint32_t id, bool show) const {
  if (GUI_WINDOW* child = WndFindChild(&window_, id)) WndShow(child, show);
}

void BiosUpdatePage::ShowAndFocus(uint32_t id) const {
  Show(id);
  if (GUI_WINDOW* child = WndFindChild(&window_, id)) WndSetFocus(child);
}

void BiosUpdatePage::Tell(uint32_t id, uint32_t message, GUI_WORD p1) const {
  if (GUI_WINDOW* child = WndFindChild(&window_, id)) WndSendMessage(child, message, p1);
}

bool BiosUpdatePage::IsChecked(uint32_t id) const {
  const GUI_WINDOW* box = WndFindChild(&window_, id);
  return box == nullptr || WndGetValue(box).Bool();
}

void BiosUpdatePage::AutoStart() {
  if (!IsUnattended() || Tab() != kTaskTab) return;
  state_.Task = UpdateTask::Update;
  Tab() = kFileTab;
  Send(GUI_MSG_TAB_SELECT, kRunTab);
}

GUI_RESULT BiosUpdatePage::SelectTab(GUI_MESSAGE& message) {
  if (message.P1.U32() >= kUpdateTabCount) return message.Answer(EFI_INVALID_PARAMETER);
  if (state_.Busy) return message.Answer(GUI_STATUS_REFUSED);
  const int32_t previous = Tab();
  CallBase(message);
  RunBiosUpdate(previous);
  return message.Answer();
}

void BiosUpdatePage::RunBiosUpdate(int32_t previousTab) {
  for (uint32_t id = GUI_WND_UPDATE_TASK; id <= GUI_WND_UPDATE_KEEP_DMI; ++id) Show(id, false);
  Show(GUI_WND_TAB_PREV, Tab() == kFileTab || (Tab() == kRunTab && !IsUnattended()));
  Show(GUI_WND_TAB_NEXT, Tab() == kFileTab);
  switch (Tab()) {
    case kTaskTab: return EnterTask();
    case kFileTab: return EnterFile();
    case kRunTab: return EnterRun(previousTab);
    default: return EnterDone();
  }
}

void BiosUpdatePage::EnterTask() const {
  Show(GUI_WND_UPDATE_TASK);
  Show(GUI_WND_UPDATE_KEEP_DMI);
  if (gEngine.Variant && IsUpdate() && !IsUnattended()) {
    CtlMessageBox(STR_BITLOCKER_NOTICE, STR_IMPORTANT_NOTICE, MESSAGE_BOX_ICON_WARNING);
  }
  if (IsOpen()) ShowAndFocus(GUI_WND_UPDATE_TASK);
}

// Whatever came before, from here on it is the user's choice that is flashed.
void BiosUpdatePage::EnterFile() {
  EndJob();
  KeepFile({});
  state_.Source = UpdateSource::Browser;
  state_.Verified = state_.Capsule = state_.ReadyToReboot = false;
  ShowAndFocus(ActiveBrowser());
  if (!IsUpdate()) return;
  if (GUI_WINDOW* toggle = Find(GUI_WND_UPDATE_SCAN_TOGGLE)) WndSetValue(toggle, 0);
  Show(GUI_WND_UPDATE_SCAN_TOGGLE);
}

void BiosUpdatePage::EnterRun(int32_t previousTab) {
  if (previousTab == kFileTab && !BeginJob()) return;
  if (IsUpdate() && Service().HasBackupFlash()) Show(GUI_WND_UPDATE_BACKUP);
  ShowAndFocus(GUI_WND_UPDATE_PROGRESS);
  if (IsUpdate()) StartWhenReady();
}

void BiosUpdatePage::EnterDone() const {
  if (state_.ErrorText) return;
  if (!IsUpdate()) Tell(GUI_WND_UPDATE_PROGRESS, GUI_MSG_SET_TEXT, STR_BIOS_IMAGE_SAVED);
  ShowAndFocus(IsUpdate() ? GUI_WND_UPDATE_REBOOT : GUI_WND_UPDATE_PROGRESS);
}

GUI_RESULT BiosUpdatePage::BiosUpdateCommand(GUI_MESSAGE& message) {
  if (state_.Busy) return message.Answer(GUI_STATUS_REFUSED);
  const uint32_t id = message.P1.U32();
  switch (id) {
    case GUI_WND_UPDATE_TASK:
    case GUI_WND_UPDATE_SAVE_TASK:
      if (Tab() != kTaskTab) break;
      state_.Task = id == GUI_WND_UPDATE_TASK ? UpdateTask::Update : UpdateTask::Save;
      Post(GUI_MSG_TAB_SELECT, kFileTab);
      break;
    case GUI_WND_UPDATE_PROGRESS: ProgressClicked(); break;
    case GUI_WND_UPDATE_REBOOT: Reboot(); break;
    case GUI_WND_UPDATE_BACKUP: ShowAndFocus(GUI_WND_UPDATE_PROGRESS); break;
    case GUI_WND_UPDATE_KEEP_DMI:
      Service().SetKeepDmi(IsChecked(id));
      ShowAndFocus(GUI_WND_UPDATE_TASK);
      break;
    case GUI_WND_TAB_NEXT:
      if (GUI_WINDOW* browser = Find(ActiveBrowser()); browser != nullptr && Tab() == kFileTab) {
        WndPostId(browser, GUI_MSG_NOTIFY_ENTER);
      }
      break;
    default: return GUI_RESULT_PASS_TO_BASE;
  }
  return message.Answer();
}

void BiosUpdatePage::ProgressClicked() {
  GUI_WINDOW* button = Find(GUI_WND_UPDATE_PROGRESS);
  if (button == nullptr) return;
  const auto mode = WndSendId(button, GUI_MSG_PROGBTN_GET_MODE).As<ProgressMode>();
  if (mode == ProgressMode::Start && Tab() == kRunTab) {
    StartWrite();
  } else if (mode == ProgressMode::Progress && Tab() == kDoneTab) {
    Post(IsUpdate() ? uint32_t{GUI_MSG_CLOSE} : uint32_t{GUI_MSG_TAB_SELECT}, kTaskTab);
  }
}

GUI_RESULT BiosUpdatePage::Escape(GUI_MESSAGE& message) const {
  if (Tab() == kTaskTab || (Tab() == kDoneTab && !IsUpdate())) return GUI_RESULT_PASS_TO_BASE;
  if (Tab() == kFileTab) Post(GUI_MSG_TAB_SELECT, kTaskTab);
  return message.Answer(GUI_STATUS_REFUSED);
}

void BiosUpdatePage::ScanToggled(bool scanning) const {
  Tell(GUI_WND_UPDATE_FILE_MANAGER, scanning ? GUI_MSG_FILEMGR_SCAN : GUI_MSG_FILEMANAGER_MANUAL);
  if (Tab() != kFileTab || !IsUpdate()) return;
  Show(GUI_WND_UPDATE_FILE_MANAGER, scanning);
  Show(GUI_WND_UPDATE_OPEN_BROWSER, !scanning);
}

void BiosUpdatePage::BiosUpdateFileChanged(uint32_t senderId) const {
  GUI_WINDOW* sender = WndFindChild(&window_, senderId);
  if (Tab() != kFileTab || sender == nullptr || !sender->Has(GUI_FLAG_VISIBLE)) return;
  if (senderId == GUI_WND_UPDATE_SAVE_BROWSER) {
    Show(GUI_WND_TAB_NEXT, !TextView(WndSendId(sender, GUI_MSG_FILEBROWSER_TAKE_NAME).As<const char16_t*>()).empty());
  } else if (senderId == GUI_WND_UPDATE_OPEN_BROWSER || senderId == GUI_WND_UPDATE_FILE_MANAGER) {
    char16_t path[FILE_BROWSER_PATH_SIZE];
    StrCopy(path, TextView(WndSendId(sender, GUI_MSG_FILEBROWSER_GET_PATH).As<const char16_t*>()));
    if (senderId == GUI_WND_UPDATE_FILE_MANAGER) Tell(GUI_WND_UPDATE_OPEN_BROWSER, GUI_MSG_FILEBROWSER_GO_TO, path);
    Show(GUI_WND_TAB_NEXT, FileOpens(path));
  }
}

void BiosUpdatePage::FileChosen(uint32_t senderId) const {
  if (Tab() == kFileTab && senderId == ActiveBrowser()) Send(GUI_MSG_TAB_SELECT, kRunTab);
}
