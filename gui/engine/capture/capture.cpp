#include "gui/engine/capture/capture.h"

#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/capture/usb_volume.h"
#include "gui/engine/codec/png.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/file_save.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/tree.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "record/gui_dialog.h"
#include "record/gui_message_ids.h"
#include "uefi/file_system.h"

namespace {

constexpr int32_t kBufferSavedSeconds = 3;

constinit bool gCaptureBusy = false;

// One file on the stick, and what to tell the user about it.
class CaptureFile {
 public:
  CaptureFile() = default;
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  EFI_STATUS CaptureOpenFile() {
    StrCopy(notice_, TextView(GetOwnString(STR_NO_USB_KEY)));
    volume_ = TRY(CaptureFindUsbVolume());

    EFI_TIME now = {};
    gRT->GetTime(&now, nullptr);
    Print(name_, u"%02d%02d%02d%02d%02d%02d", now.Year % 100, now.Month, now.Day, now.Hour, now.Minute, now.Second);
    Print(notice_, u"%s%s", GetOwnString(STR_CANNOT_CREATE_FILE), name_);

    auto* fileSystem =
        TRY(HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume_.Handle, gEfiSimpleFileSystemProtocolGuid));
    EFI_FILE_PROTOCOL* root = nullptr;
    RETURN_IF_ERROR(fileSystem->OpenVolume(fileSystem, &root));
    const ScopeExit closeRoot([root] { root->Close(root); });
    if (!IsError(Create(root))) return EFI_SUCCESS;
    // The file system may know only 8.3 names.
    Print(name_, u"%02d%02d%02d%02d", now.Day, now.Hour, now.Minute, now.Second);
    return Create(root);
  }

  // The file is closed before success is announced, since that is when users pull the stick.
  EFI_STATUS Write(const void* data, size_t size) {
    RETURN_IF_ERROR(file_.Replace(data, size));
    RETURN_IF_ERROR(file_.Commit());
    Print(notice_, GetOwnString(STR_SCREEN_CAPTURE_SAVED), volume_.Label, name_);
    return EFI_SUCCESS;
  }

  // Says how far the file got. The box closes by itself after `seconds`, unless that is 0. A file that this capture
  // made and could not fill is gone by then.
  void Report(int32_t seconds) {
    file_.Abandon();
    if (gWindows.Desktop == nullptr) return;
    // The stick's name may hold a percent sign, which a countdown would take for its own.
    char16_t text[2 * sizeof notice_ / sizeof(char16_t)] = {};
    char16_t* end = text;
    for (const char16_t character : TextView(notice_)) {
      if (character == u'%' && seconds > 0) *end++ = character;
      *end++ = character;
    }
    gGuiToolkit.CtlMessageBoxEx(text, STR_SCREEN_CAPTURE_STATUS, MESSAGE_BOX_ICON_INFORMATION, 0, nullptr, seconds);
  }

 private:
  EFI_STATUS Create(EFI_FILE_PROTOCOL* root) {
    StrAppend(name_, u".PNG");
    return file_.Open(*root, name_);
  }

  UsbVolume volume_ = {};
  FileSave file_;
  char16_t name_[64] = {};
  char16_t notice_[256] = {};
};

EFI_STATUS SaveScreen(CaptureFile& file, const GUI_BITMAP& screen) {
  RETURN_IF_ERROR(file.CaptureOpenFile());
  void* png = nullptr;
  size_t size = 0;
  RETURN_IF_ERROR(GfxEncodeScreenPng(screen.Pixels, screen.Width, screen.Height, &png, &size));
  const ScopeExit release([png] { FreePool(png); });
  return file.Write(png, size);
}

}  // namespace

EFI_STATUS ScreenCapture() {
  if (gCaptureBusy) return EFI_ALREADY_STARTED;
  // Whatever is still waiting to be painted belongs in the picture.
  WndSendId(gWindows.Desktop, GUI_MSG_COMMIT_DIRTY);
  WndPumpUntilIdle();
  const GUI_BITMAP* screen = WndScreenBitmap();
  if (screen == nullptr || !screen->HasPixels()) return EFI_OUT_OF_RESOURCES;

  gCaptureBusy = true;
  CaptureFile file;
  const EFI_STATUS status = SaveScreen(file, *screen);
  file.Report(0);
  gCaptureBusy = false;
  return status;
}

void CaptureSaveBuffer(const void* buffer, uint32_t size) {
  if (buffer == nullptr || size == 0) return;
  CaptureFile file;
  const bool saved = !IsError(file.CaptureOpenFile()) && !IsError(file.Write(buffer, size));
  file.Report(saved ? kBufferSavedSeconds : 0);
}
