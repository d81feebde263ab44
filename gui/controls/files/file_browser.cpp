// The browser as a child window of a page.
#include "gui/controls/files/file_browser.h"

#include "gui/controls/files/browser_view.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

class FileBrowser : public BrowserView {
 public:
  explicit FileBrowser(GUI_WINDOW& window) : BrowserView(window, StateOf<EMBEDDED_BROWSER_DATA>(window).Browser) {}

  // Without a drive it stays empty.
  void Build() const {
    window_.SubId = GUI_SUB_ID_EMBEDDED_BROWSER;
    Create({0, 0});
    if (GUI_WINDOW* name = Find(GUI_WND_BROWSER_NAME)) name->SetFlags(GUI_FLAG_KEYS_TO_PARENT, false);
  }

  // The parent must not go on with the path of the last name that fitted.
  void Report(uint32_t notification) const {
    if (notification == GUI_MSG_NOTIFY_ENTER) {
      if (!TakePath()) return;
    } else if (IsError(FileBrowserComposePath())) {
      StrCopy(data_.CallerPath, u"");
    }
    NotifyParent(notification);
  }
};

GUI_RESULT FileBrowserProc(GUI_MESSAGE& message) {
  const FileBrowser browser(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: browser.Build(); return GUI_RESULT_HANDLED;
    case GUI_MSG_PAINT: browser.PaintPath(message, {0, 0}); break;
    case GUI_MSG_NOTIFY_ESCAPE: WndNotifyParent(message.Target, GUI_MSG_NOTIFY_ESCAPE); break;
    case GUI_MSG_NOTIFY_ENTER:
      // A double click on a directory only opens it.
      if (message.P1 != GUI_WND_BROWSER_DIRECTORIES) browser.Report(GUI_MSG_NOTIFY_ENTER);
      break;
    case GUI_MSG_NOTIFY_TEXT_CHANGED:
      if (message.P1 == GUI_WND_BROWSER_NAME) browser.Report(GUI_MSG_NOTIFY_TEXT_CHANGED);
      break;
    default: return browser.FileBrowserHandleMessage(message);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFileBrowserClass = DefineClass<EMBEDDED_BROWSER_DATA, GUI_CLASS_DEFAULT>(FileBrowserProc);

GUI_WINDOW* CtlCreateFileBrowser(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, char16_t* path, uint32_t mode,
                                 GUI_FILE_FILTER filter) {
  if (path == nullptr) return nullptr;
  const EMBEDDED_BROWSER_DATA data = {
      {.CallerPath = {path, FILE_BROWSER_PATH_SIZE}, .Filter = filter, .Mode = static_cast<uint8_t>(mode)}};
  return WndCreate(id, parent, x, y, GfxScaleX(kBrowserSize.Width), GfxScaleY(kBrowserSize.Height), nullptr,
                   GUI_FLAG_VISIBLE, GUI_CLASS_FILE_BROWSER, CreateData(data));
}
