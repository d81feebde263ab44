#include "gui/pages/shared/profile_file.h"

#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/files/file_access.h"
#include "gui/controls/files/file_browser.h"
#include "gui/engine/text/text.h"
#include "lib/print.h"

namespace {

using Path = char16_t[FILE_BROWSER_PATH_SIZE];

EFI_STATUS AskForPath(Path& path, TextRef title, bool save) {
  return CtlSelectFileDialog(path, FILE_BROWSER_PATH_SIZE, title, save ? 1 : 0, nullptr) == EFI_SUCCESS ? EFI_SUCCESS
                                                                                                        : EFI_ABORTED;
}

}  // namespace

Result<ByteView> ProfilePayload(ByteView file, uint32_t magic, EFI_STATUS foreign) {
  const Result<PROFILE_FILE_HEADER> header = file.Load<PROFILE_FILE_HEADER>();
  if (!header || header->Magic != magic) return Fail(foreign);
  const ByteView payload = TRY(file.From(sizeof(PROFILE_FILE_HEADER)));
  if (Crc32(payload) != header->PayloadCrc) return Fail(EFI_CRC_ERROR);
  return payload;
}

Result<PoolBytes> LoadProfileFile(TextRef title) {
  Path path = {};
  RETURN_IF_ERROR(AskForPath(path, title, /*save=*/false));
  void* bytes = nullptr;
  size_t size = 0;
  RETURN_IF_ERROR(ReadWholeFile(path, &bytes, &size));
  return PoolBytes(static_cast<uint8_t*>(bytes), size);
}

EFI_STATUS SaveProfileFile(TextRef title, TextRef overwriteQuestion, uint32_t magic, ByteView payload) {
  Path path = {};
  RETURN_IF_ERROR(AskForPath(path, title, /*save=*/true));
  if (ReadWholeFile(path, nullptr, nullptr) == EFI_SUCCESS &&
      CtlMessageBox(overwriteQuestion, title, MESSAGE_BOX_ICON_QUESTION | MESSAGE_BOX_OK_CANCEL) !=
          MESSAGE_BOX_RESULT_OK) {
    return EFI_ABORTED;
  }

  const PoolBytes file = TRY(PoolBytes::Allocate(sizeof(PROFILE_FILE_HEADER) + payload.size()));
  StoreUnaligned(file.data(), PROFILE_FILE_HEADER{magic, Crc32(payload)});
  CopyMem(file.data() + sizeof(PROFILE_FILE_HEADER), payload.data(), payload.size());
  return WriteWholeFile(path, file.data(), file.size());
}

void ReportProfileOutcome(EFI_STATUS status, TextRef title, TextRef success, TextRef failure) {
  if (status == EFI_ABORTED) return;
  if (status == EFI_SUCCESS) {
    CtlMessageBox(success, title, MESSAGE_BOX_ICON_INFORMATION);
    return;
  }
  char16_t reason[128] = {};
  GuiCopyString(failure, reason, std::size(reason));
  char16_t text[192];
  Print(text, u"%s %r", +reason, status);
  CtlMessageBox(text, title, MESSAGE_BOX_ICON_WARNING);
}
