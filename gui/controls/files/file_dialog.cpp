// The browser as a modal dialog.
#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/files/browser_view.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

// In design pixels.
constexpr int32_t kContentHeight = 736;
constexpr GUI_BOX kOkButton = {356, 688, 200, 32};
constexpr GUI_BOX kCancelButton = {564, 688, 200, 32};

struct FILE_DIALOG_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_FILE_DIALOG;

  FILE_BROWSER_DATA Browser;
};

class FileDialog : public BrowserView {
 public:
  explicit FileDialog(GUI_WINDOW& window) : BrowserView(window, StateOf<FILE_DIALOG_DATA>(window).Browser) {}

  void Build() const {
    const EFI_STATUS status = Create(Origin());
    CreateButton(GUI_WND_BROWSER_OK, kOkButton, STR_OK);
    CreateButton(GUI_WND_BROWSER_CANCEL, kCancelButton, STR_CANCEL);
    CtlFitAndCenterDialog(&window_, {GfxScaleX(kBrowserSize.Width), GfxScaleY(kContentHeight)});
    if (!IsError(status)) return;

    WndShow(&window_, false);
    CtlMessageBox(STR_NO_DRIVE_FOUND, window_.Text, MESSAGE_BOX_ICON_INFORMATION | MESSAGE_BOX_OK);
    Post(GUI_MSG_NOTIFY_CLICKED, GUI_WND_BROWSER_CANCEL);
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    WndCallBaseClass(GUI_CLASS_FILE_DIALOG, &message);
    PaintPath(message, Origin());
    return GUI_RESULT_HANDLED;
  }

  // A path that cannot be taken keeps the dialog open, so that another drive or a shorter name can be chosen.
  void Clicked(uint32_t id) const {
    if (id == GUI_WND_BROWSER_OK) {
      if (!TakePath()) return;
      window_.Value = GUI_DIALOG_ACCEPTED;
    }
    WndDestroy(&window_);
  }

 private:
  GUI_POINT Origin() const { return DialogContentRect(window_).Origin(); }

  // It keeps the sub id by which the theme knows a button.
  void CreateButton(uint32_t id, const GUI_BOX& design, TextRef caption) const {
    CtlCreatePushButton(id, &window_, Origin().X + GfxScaleX(design.X), Origin().Y + GfxScaleY(design.Y),
                        GfxScaleX(design.Width), GfxScaleY(design.Height), caption);
  }
};

GUI_RESULT FileDialogProc(GUI_MESSAGE& message) {
  const FileDialog dialog(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: dialog.Build(); break;
    case GUI_MSG_PAINT: return dialog.Paint(message);
    case GUI_MSG_NOTIFY_CLICKED: dialog.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_ESCAPE: WndDestroy(message.Target); break;
    case GUI_MSG_NOTIFY_ENTER:
      // A double click on a directory only opens it.
      if (message.P1 == GUI_WND_BROWSER_DIRECTORIES) break;
      WndPostMessage(message.Target, GUI_MSG_NOTIFY_CLICKED, GUI_WND_BROWSER_OK);
      break;
    default: return dialog.FileBrowserHandleMessage(message);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFileDialogClass = DefineClass<FILE_DIALOG_DATA, GUI_CLASS_DIALOG>(FileDialogProc);

EFI_STATUS CtlSelectFileDialog(char16_t* path, int32_t size, TextRef title, uint32_t mode, GUI_FILE_FILTER filter) {
  if (path == nullptr || size <= 0) return EFI_INVALID_PARAMETER;
  const FILE_DIALOG_DATA data = {
      {.CallerPath = {path, static_cast<size_t>(size)}, .Filter = filter, .Mode = static_cast<uint8_t>(mode)}};
  const GUI_WINDOW* dialog = CtlRunDialog(GUI_WND_FILE_DIALOG, title, GUI_CLASS_FILE_DIALOG, CreateData(data));
  return dialog != nullptr && dialog->Value == GUI_DIALOG_ACCEPTED ? EFI_SUCCESS : EFI_ABORTED;
}
