#include "gui/controls/files/file_manager.h"

#include "gui/controls/files/browser_view.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kPumpInterval = 500;  // milliseconds
constexpr int32_t kMaxLevels = 32;
constexpr int32_t kScanOver = -1;

// What an item of the result list points into. They are chained, since the list is destroyed before its parent.
struct FoundFile {
  FoundFile* Earlier;
  char16_t Path[FILE_BROWSER_PATH_SIZE];
};

// The scan moves the browser's hidden lists through the drives, one directory for each posted step, last items first.
struct FILE_MANAGER_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_FILE_MANAGER;

  GUI_RECT StatusRect;
  FoundFile* Found;
  uint64_t NextPump;
  int32_t Drive;
  int32_t Depth;
  int32_t Unvisited[kMaxLevels];  // items of the directory list, from the root down
};

bool IsParentEntry(const VOLUME_LOCATION& entry) { return TextView(entry.FileName) == u".."; }

class FileManager : public BrowserView {
 public:
  explicit FileManager(GUI_WINDOW& window)
      : BrowserView(window, StateOf<EMBEDDED_BROWSER_DATA>(window).Browser),
        scan_(StateOf<FILE_MANAGER_DATA>(window)) {}

  void FileManagerSetUp() const {
    const GUI_WINDOW* directories = Find(GUI_WND_BROWSER_DIRECTORIES);
    if (directories == nullptr || Results() != nullptr) return;
    scan_.NextPump = GetMilliseconds() + kPumpInterval;
    const GUI_SIZE size = directories->Rect.Size();
    const int32_t top = Height() - size.Height;
    scan_.StatusRect = {kBrowserPathPosition.X, kBrowserPathPosition.Y, Width() - kBrowserPathPosition.X, top};
    for (GUI_WINDOW& control : ChildrenOf(&window_)) WndShow(&control, false);

    GUI_WINDOW* results = CtlCreateListBox(GUI_WND_FILE_MANAGER_RESULTS, &window_, (Width() - size.Width) / 2, top,
                                           size.Width, size.Height, nullptr, 0);
    AdoptList(results);
    if (results != nullptr) WndSetFocus(results);
  }

  void Start() const {
    scan_.Drive = kScanOver;  // an earlier scan's step may be waiting
    FileManagerClearResults();
    if (!PumpUntilIdle() || Results() == nullptr) return;
    FileManagerClearResults();  // another request may have run meanwhile
    scan_.Drive = CountOf(GUI_WND_BROWSER_DRIVES);
    FileManagerNextDrive();
    Continue();
  }

  void FileManagerStep() const {
    if (scan_.Drive >= 0 && GetMilliseconds() >= scan_.NextPump) {
      if (!PumpUntilIdle()) return;
      scan_.NextPump = GetMilliseconds() + kPumpInterval;
    }
    if (scan_.Drive < 0) return;
    CollectFiles();
    if (!NextDirectory()) FileManagerNextDrive();
    Continue();
  }

  void FileManagerClearResults() const {
    if (Results() != nullptr) WndSendId(Results(), GUI_MSG_LIST_CLEAR);
    FreeResults();
  }

  void FreeResults() const {
    while (scan_.Found != nullptr) FreePool(std::exchange(scan_.Found, scan_.Found->Earlier));
  }

  void Choose(int32_t index) const {
    const char16_t* path = ResultPath(index);
    if (path == nullptr) return;
    ShowChoice(path);
    NotifyParent(GUI_MSG_NOTIFY_TEXT_CHANGED);
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (data_.Text == nullptr || !WndBeginPaint(&message, &context)) return;
    const char16_t* path = data_.Text->Directory.data();
    const GUI_SIZE size = TextSize(path, &context.TextStyle);
    const GUI_POINT centre = scan_.StatusRect.Centre();
    WndDrawTextClipped(&context, centre.X - size.Width / 2, centre.Y - size.Height / 2, path, &scan_.StatusRect);
  }

 private:
  GUI_WINDOW* Results() const { return WndFindChild(&window_, GUI_WND_FILE_MANAGER_RESULTS); }

  const char16_t* ResultPath(int32_t index) const {
    return WndSendMessage(Results(), GUI_MSG_LIST_GET_DATA, index).As<const char16_t*>();
  }

  // Posted steps would keep the loop from painting. False when the window has gone meanwhile.
  bool PumpUntilIdle() const {
    const uint32_t id = window_.Id;
    if (WndPumpUntilIdle() == GUI_RESULT_QUIT) WndPostId(gWindows.Desktop, GUI_MSG_QUIT);
    return WndIsAlive(&window_) && window_.Id == id && WndIsClass(&window_, GUI_CLASS_FILE_MANAGER);
  }

  void ShowChoice(const char16_t* path) const {
    StrCopy(data_.CallerPath, path);
    StrCopy(data_.Text->Directory, path);
    WndInvalidate(&window_, &scan_.StatusRect);
  }

  void Continue() const {
    if (scan_.Drive >= 0) {
      Post(GUI_MSG_FILEMANAGER_STEP);
    } else {
      ShowChoice(u"");
    }
  }

  void CollectFiles() const {
    for (int32_t index = CountOf(GUI_WND_BROWSER_FILES) - 1; index >= 0; --index) {
      AddResult(TextView(EntryAt(GUI_WND_BROWSER_FILES, index)->FileName));
    }
  }

  // The item shows the name; its data word is the whole path.
  void AddResult(std::u16string_view name) const {
    Result<PoolPtr<FoundFile>> file = PoolPtr<FoundFile>::Allocate();
    if (!file) return;
    const char16_t* path = (*file)->Path;
    FileBrowserComposePath(name, (*file)->Path);
    if (path[0] == 0) return;
    WndSendMessage3(Results(), GUI_MSG_LIST_ADD_ITEM, path + TextView(path).rfind(u'\\') + 1, 0, path);
    (*file)->Earlier = scan_.Found;
    scan_.Found = file->Release();
  }

  void FileManagerNextDrive() const {
    if (--scan_.Drive < 0) return;
    SelectDrive(scan_.Drive);
    scan_.Depth = 0;
    scan_.Unvisited[0] = CountOf(GUI_WND_BROWSER_DIRECTORIES);
  }

  // False when the drive has no more.
  bool NextDirectory() const {
    while (!FileManagerDescend()) {
      if (!Ascend()) return false;
    }
    return true;
  }

  bool FileManagerDescend() const {
    while (scan_.Depth + 1 < kMaxLevels && scan_.Unvisited[scan_.Depth] > 0) {
      VOLUME_LOCATION* directory = EntryAt(GUI_WND_BROWSER_DIRECTORIES, --scan_.Unvisited[scan_.Depth]);
      if (directory == nullptr || IsParentEntry(*directory) || !FileBrowserListDirectory(*directory)) continue;
      scan_.Unvisited[++scan_.Depth] = CountOf(GUI_WND_BROWSER_DIRECTORIES);
      return true;
    }
    return false;
  }

  bool Ascend() const {
    VOLUME_LOCATION* parent = EntryAt(GUI_WND_BROWSER_DIRECTORIES, 0);
    if (scan_.Depth == 0 || parent == nullptr || !IsParentEntry(*parent) || !FileBrowserListDirectory(*parent))
      return false;
    --scan_.Depth;
    return true;
  }

  FILE_MANAGER_DATA& scan_;
};

GUI_RESULT FileManagerProc(GUI_MESSAGE& message) {
  const FileManager manager(*message.Target);
  switch (message.Id) {
    case GUI_MSG_FILEMANAGER_SET_UP: manager.FileManagerSetUp(); break;
    case GUI_MSG_FILEMGR_SCAN: WndPostId(message.Target, GUI_MSG_FILEMANAGER_START); return message.Answer();
    case GUI_MSG_FILEMANAGER_MANUAL: return message.Answer();
    case GUI_MSG_FILEMANAGER_START: manager.Start(); return GUI_RESULT_HANDLED;
    case GUI_MSG_FILEMANAGER_STEP: manager.FileManagerStep(); return GUI_RESULT_HANDLED;
    case GUI_MSG_DESTROY: manager.FreeResults(); break;
    case GUI_MSG_PAINT: manager.Paint(message); return WndDefaultProc(message);
    case GUI_MSG_LIST_SELECTION_NOTICE:
      if (message.P1 == GUI_WND_FILE_MANAGER_RESULTS) manager.Choose(message.P2.Int());
      return GUI_RESULT_HANDLED;
    // The browser would compose a path from its hidden controls, over the chosen one.
    case GUI_MSG_NOTIFY_ENTER: WndNotifyParent(message.Target, GUI_MSG_NOTIFY_ENTER); return GUI_RESULT_HANDLED;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFileManagerClass =
    DefineClass<FILE_MANAGER_DATA, GUI_CLASS_FILE_BROWSER>(FileManagerProc);

GUI_WINDOW* CtlCreateFileManager(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, char16_t* path, uint32_t mode,
                                 GUI_FILE_FILTER filter) {
  GUI_WINDOW* manager = CtlCreateFileBrowser(id, parent, x, y, path, mode, filter);
  if (manager == nullptr) return nullptr;
  WndChangeClass(manager, GUI_CLASS_FILE_MANAGER);
  WndPostId(manager, GUI_MSG_FILEMANAGER_SET_UP);
  return manager;
}
