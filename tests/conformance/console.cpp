#include "lib/protocols.h"
#include "tests/conformance/check.h"
#include "uefi/absolute_pointer.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_pointer.h"
#include "uefi/text_input.h"
#include "uefi/text_output.h"

namespace {

EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* screen, uint32_t* pixels, auto... arguments) {
  return screen->Blt(screen, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels), arguments...);
}

uint32_t PixelAt(EFI_GRAPHICS_OUTPUT_PROTOCOL* screen, size_t x, size_t y) {
  uint32_t pixel = 0;
  CHECK(Blt(screen, &pixel, EfiBltVideoToBltBuffer, x, y, 0, 0, 1, 1, 0) == EFI_SUCCESS);
  return pixel & 0xFFFFFF;
}

bool SetResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL* screen, uint32_t width, uint32_t height) {
  for (uint32_t mode = 0; mode < screen->Mode->MaxMode; ++mode) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (!CHECK(screen->QueryMode(screen, mode, &size, &info) == EFI_SUCCESS && size == sizeof *info)) return false;
    const PoolPtr owner(info);
    if (info->HorizontalResolution == width && info->VerticalResolution == height) {
      return screen->SetMode(screen, mode) == EFI_SUCCESS && screen->Mode->Mode == mode;
    }
  }
  return false;
}

}  // namespace

void CheckGraphics() {
  auto* screen = FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(gEfiGraphicsOutputProtocolGuid);
  REQUIRE(screen != nullptr);
  const uint32_t firstMode = screen->Mode->Mode;
  REQUIRE(SetResolution(screen, 1920, 1080));
  CHECK(screen->Mode->Info->HorizontalResolution == 1920 && screen->Mode->SizeOfInfo == sizeof *screen->Mode->Info);
  CHECK(screen->SetMode(screen, screen->Mode->MaxMode) == EFI_UNSUPPORTED);

  uint32_t colour = 0x123456;
  CHECK(Blt(screen, &colour, EfiBltVideoFill, 0, 0, 1900, 1070, 20, 10, 0) == EFI_SUCCESS);
  CHECK(PixelAt(screen, 1919, 1079) == colour && PixelAt(screen, 1899, 1079) == 0);
  CHECK(Blt(screen, &colour, EfiBltVideoFill, 0, 0, 1900, 1070, 21, 10, 0) == EFI_INVALID_PARAMETER);
  CHECK(Blt(screen, &colour, EfiBltVideoFill, 0, 0, 0, 0, 0, 10, 0) == EFI_INVALID_PARAMETER);

  uint32_t tile[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  CHECK(Blt(screen, tile[0], EfiBltBufferToVideo, 1, 1, 500, 600, 2, 2, sizeof tile[0]) == EFI_SUCCESS);
  CHECK(PixelAt(screen, 500, 600) == 5 && PixelAt(screen, 501, 601) == 9);
  CHECK(Blt(screen, nullptr, EfiBltVideoToVideo, 500, 600, 510, 610, 2, 2, 0) == EFI_SUCCESS);
  CHECK(PixelAt(screen, 510, 611) == 8);
  CHECK(screen->SetMode(screen, firstMode) == EFI_SUCCESS && PixelAt(screen, 500, 600) == 0);
}

void CheckConsole() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
  CHECK(HandleProtocol<void>(gST->ConsoleOutHandle, gEfiSimpleTextOutProtocolGuid).ValueOr(nullptr) == out);
  size_t columns = 0;
  size_t rows = 0;
  CHECK(out->QueryMode(out, 0, &columns, &rows) == EFI_SUCCESS && columns == 80 && rows == 25);
  constexpr uint8_t kAttribute = EfiTextAttribute(EFI_YELLOW, EFI_BLUE);
  CHECK(out->SetAttribute(out, kAttribute) == EFI_SUCCESS && out->Mode->Attribute == kAttribute);
  CHECK(out->SetCursorPosition(out, 5, 3) == EFI_SUCCESS && out->OutputString(out, u"ab\ncd") == EFI_SUCCESS);
  CHECK(out->Mode->CursorColumn == 9 && out->Mode->CursorRow == 4);
  CHECK(out->SetCursorPosition(out, 5000, 3) == EFI_UNSUPPORTED);
  out->OutputString(out, u"\r\n");

  EFI_INPUT_KEY key{};
  CHECK(HandleProtocol<void>(gST->ConsoleInHandle, gEfiSimpleTextInProtocolGuid).ValueOr(nullptr) == gST->ConIn);
  CHECK(gST->ConIn->Reset(gST->ConIn, false) == EFI_SUCCESS &&
        gST->ConIn->ReadKeyStroke(gST->ConIn, &key) == EFI_NOT_READY);
  CHECK(gBS->CheckEvent(gST->ConIn->WaitForKey) == EFI_NOT_READY);
  const auto extended =
      HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle, gEfiSimpleTextInputExProtocolGuid);
  EFI_KEY_DATA data{};
  CHECK(extended && (*extended)->ReadKeyStrokeEx(*extended, &data) == EFI_NOT_READY);
  CHECK(extended && gBS->CheckEvent((*extended)->WaitForKeyEx) == EFI_NOT_READY);

  auto* mouse = FindProtocol<EFI_SIMPLE_POINTER_PROTOCOL>(gEfiSimplePointerProtocolGuid);
  EFI_SIMPLE_POINTER_STATE movement{};
  CHECK(mouse && mouse->GetState(mouse, &movement) == EFI_NOT_READY &&
        gBS->CheckEvent(mouse->WaitForInput) == EFI_NOT_READY);
  auto* tablet = FindProtocol<EFI_ABSOLUTE_POINTER_PROTOCOL>(gEfiAbsolutePointerProtocolGuid);
  EFI_ABSOLUTE_POINTER_STATE position{};
  CHECK(tablet && tablet->GetState(tablet, &position) == EFI_NOT_READY && tablet->Mode->AbsoluteMaxX > 0);
}
