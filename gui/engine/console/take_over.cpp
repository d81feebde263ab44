#include "gui/engine/console/take_over.h"

#include "gui/engine/console/text_console.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/pointer_devices.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/message_loop.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/result.h"

namespace {

constexpr size_t kKeyRingSize = 16;

// A protocol that has been hooked, with a copy of it from before.
template <typename Protocol>
struct Hooked {
  Protocol* Live;
  Protocol Real;

  void Save(Protocol* protocol) {
    Live = protocol;
    if (protocol != nullptr) Real = *protocol;
  }

  // Only the named entries go back: the protocol's owner may have changed others meanwhile.
  template <typename... Members>
  void Restore(Members... members) {
    if (Live != nullptr) ((Live->*members = Real.*members), ...);
  }
};

// Keys that our own windows pass on to a text-mode reader. One entry always stays free.
struct CONSOLE_KEY_RING {
  EFI_KEY_DATA Keys[kKeyRingSize];
  size_t Write;
  size_t Read;
};

// What other clients of the cursor service are told while it is hooked: the window system's pointer, with the wheel
// and the presses that they have not yet asked for.
struct CURSOR_HOOK_STATE {
  int32_t X;
  int32_t Y;
  int32_t Wheel;
  uint32_t PendingButtons;
  uint32_t HeldButtons;
};

struct TakeOver {
  bool Active;
  bool HooksInstalled;
  bool GraphicsHooked;  // also off within a RealGraphicsOutput
  Hooked<EFI_GRAPHICS_OUTPUT_PROTOCOL> Graphics;
  Hooked<EFI_SIMPLE_TEXT_INPUT_PROTOCOL> Input;
  Hooked<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL> ExtendedInput;
  Hooked<CURSOR_SERVICE_PROTOCOL> Cursor;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* RealConOut;

  // The mode that other clients see and believe they set.
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE ClientMode;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION ClientInformation;

  CONSOLE_KEY_RING KeyRing;
  CURSOR_HOOK_STATE CursorHook;
};

constexpr uint32_t kHookButtonBits = 0x1FFF;

constinit TakeOver gTakeOver{};

EFI_STATUS GopSetModeRecorder(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  const RealGraphicsOutput output;
  size_t size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* information = nullptr;
  RETURN_IF_ERROR(output->QueryMode(output.get(), mode, &size, &information));
  gTakeOver.ClientMode.Mode = mode;
  if (information != nullptr) gTakeOver.ClientInformation = *information;
  UtilFreeAndClear(&information);
  return EFI_SUCCESS;
}

EFI_STATUS PopKeyEvent(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  // The keys come from our own windows, which get to run only if the reader lets them.
  WndPumpUntilIdle();
  CONSOLE_KEY_RING& ring = gTakeOver.KeyRing;
  if (ring.Read == ring.Write) return EFI_NOT_READY;
  *key = ring.Keys[ring.Read];
  ring.Read = (ring.Read + 1) % kKeyRingSize;
  return EFI_SUCCESS;
}

EFI_STATUS ConInReadKeyHook(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data{};
  RETURN_IF_ERROR(PopKeyEvent(nullptr, &data));
  *key = data.Key;
  return EFI_SUCCESS;
}

// A text-mode client scrolls with the arrow keys, so the wheel reaches it as one of those as well.
EFI_STATUS CursorGetStateHook(CURSOR_SERVICE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* wheel) {
  if (x == nullptr || y == nullptr || wheel == nullptr) return EFI_INVALID_PARAMETER;
  CURSOR_HOOK_STATE& hook = gTakeOver.CursorHook;
  *x = hook.X;
  *y = hook.Y;
  *wheel = hook.Wheel;
  if (hook.Wheel != 0) {
    PushKeyEvent({.Key = {hook.Wheel < 0 ? SCAN_UP : SCAN_DOWN, 0}});
    hook.Wheel = 0;
  }
  return EFI_SUCCESS;
}

// One press a call, the lowest button first.
EFI_STATUS CursorGetButtonHook(CURSOR_SERVICE_PROTOCOL*, uint32_t* buttons) {
  if (buttons == nullptr) return EFI_INVALID_PARAMETER;
  uint32_t& pending = gTakeOver.CursorHook.PendingButtons;
  *buttons = pending & kHookButtonBits & ~((pending & kHookButtonBits) - 1);
  pending &= ~*buttons;
  return EFI_SUCCESS;
}

void HookGraphics() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = GraphicsOutput();
  gTakeOver.Graphics.Save(output);
  output->Blt = DummyGopNoOp;
  output->SetMode = GopSetModeRecorder;
  output->Mode = &gTakeOver.ClientMode;
  gTakeOver.GraphicsHooked = true;
}

void UnhookGraphics() {
  using Output = EFI_GRAPHICS_OUTPUT_PROTOCOL;
  gTakeOver.Graphics.Restore(&Output::Blt, &Output::SetMode, &Output::Mode);
  gTakeOver.GraphicsHooked = false;
}

void HookCursor() {
  CURSOR_SERVICE_PROTOCOL* cursor = CursorService();
  gTakeOver.Cursor.Save(cursor);
  if (cursor == nullptr) return;
  cursor->Start = cursor->Stop = cursor->Refresh = cursor->Freeze = DummyGopNoOp;
  cursor->Show = cursor->Hide = cursor->Redraw = DummyGopNoOp;
  cursor->GetPosition = CursorGetStateHook;
  cursor->GetButtons = cursor->GetState = CursorGetButtonHook;
}

void UnhookCursor() {
  using Cursor = CURSOR_SERVICE_PROTOCOL;
  gTakeOver.Cursor.Restore(&Cursor::Start, &Cursor::Stop, &Cursor::Refresh, &Cursor::Freeze, &Cursor::Show,
                           &Cursor::Hide, &Cursor::Redraw, &Cursor::GetPosition, &Cursor::GetButtons,
                           &Cursor::GetState);
}

void SetConsoleOutput(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  gST->ConOut = console;
  uint32_t crc = 0;
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc);
  gST->Hdr.CRC32 = crc;
}

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* ExtendedInput() {
  return HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle, gEfiSimpleTextInputExProtocolGuid)
      .ValueOr(nullptr);
}

const CURSOR_SERVICE_PROTOCOL& RealCursor() {
  return gTakeOver.HooksInstalled && gTakeOver.Cursor.Live != nullptr ? gTakeOver.Cursor.Real : *CursorService();
}

}  // namespace

EFI_STATUS ConsoleTakeOver() {
  if (GraphicsOutput() == nullptr || ExtendedInput() == nullptr) return EFI_NOT_READY;
  if (gTakeOver.Active) return EFI_ALREADY_STARTED;
  RETURN_IF_ERROR(ConsoleStartCapture());

  gTakeOver = {.Active = true, .ClientMode = *GraphicsOutput()->Mode};
  if (gTakeOver.ClientMode.Info != nullptr) gTakeOver.ClientInformation = *gTakeOver.ClientMode.Info;
  gTakeOver.ClientMode.Info = &gTakeOver.ClientInformation;
  InstallConsoleHooks();
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleGiveBack() {
  if (!gTakeOver.Active) return EFI_NOT_STARTED;
  RemoveConsoleHooks();

  // A client that believes it changed the mode expects the display to have been reset.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = GraphicsOutput();
  if (gTakeOver.ClientMode.Mode != output->Mode->Mode) {
    output->SetMode(output, output->Mode->Mode);
  } else {
    ClearScreenBlack();
  }
  ConsoleStopCapture();
  gTakeOver = {};
  return EFI_SUCCESS;
}

// The entries are saved anew each time, because whoever borrowed the devices may have reconnected them.
void InstallConsoleHooks() {
  if (!gTakeOver.Active || gTakeOver.HooksInstalled) return;
  gTakeOver.HooksInstalled = true;
  HookGraphics();
  HookCursor();

  gTakeOver.RealConOut = gST->ConOut;
  SetConsoleOutput(CapturedConsole());

  gTakeOver.Input.Save(gST->ConIn);
  if (gTakeOver.Input.Live != nullptr) gTakeOver.Input.Live->ReadKeyStroke = ConInReadKeyHook;
  gTakeOver.ExtendedInput.Save(ExtendedInput());
  if (gTakeOver.ExtendedInput.Live != nullptr) gTakeOver.ExtendedInput.Live->ReadKeyStrokeEx = PopKeyEvent;
}

void RemoveConsoleHooks() {
  if (!gTakeOver.HooksInstalled) return;
  gTakeOver.HooksInstalled = false;
  UnhookGraphics();
  UnhookCursor();
  SetConsoleOutput(gTakeOver.RealConOut);
  gTakeOver.Input.Restore(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke);
  gTakeOver.ExtendedInput.Restore(&EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::ReadKeyStrokeEx);
}

EFI_STATUS ConsoleReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input, EFI_KEY_DATA* key) {
  const bool hooked = gTakeOver.HooksInstalled && gTakeOver.ExtendedInput.Live == input;
  return (hooked ? gTakeOver.ExtendedInput.Real : *input).ReadKeyStrokeEx(input, key);
}

EFI_STATUS ConsoleReadCursorState(uint32_t* state) { return RealCursor().GetState(CursorService(), state); }

EFI_STATUS ConsoleReadCursorPosition(int32_t* x, int32_t* y, int32_t* wheel) {
  return RealCursor().GetPosition(CursorService(), x, y, wheel);
}

void ConsoleNoteCursorReport(int32_t x, int32_t y, int32_t wheel, uint32_t buttons) {
  if (!gTakeOver.HooksInstalled) return;
  CURSOR_HOOK_STATE& hook = gTakeOver.CursorHook;
  hook.X = x;
  hook.Y = y;
  hook.Wheel += wheel;
  hook.PendingButtons |= buttons & ~hook.HeldButtons & kHookButtonBits;
  hook.HeldButtons = buttons;
}

EFI_STATUS PushKeyEvent(const EFI_KEY_DATA& key) {
  CONSOLE_KEY_RING& ring = gTakeOver.KeyRing;
  const size_t next = (ring.Write + 1) % kKeyRingSize;
  if (next == ring.Read) return EFI_VOLUME_FULL;
  ring.Keys[ring.Write] = key;
  ring.Write = next;
  gBS->SignalEvent(gST->ConIn->WaitForKey);
  return EFI_SUCCESS;
}

RealGraphicsOutput::RealGraphicsOutput() : output_(GraphicsOutput()), wasHooked_(gTakeOver.GraphicsHooked) {
  if (wasHooked_) UnhookGraphics();
}

RealGraphicsOutput::~RealGraphicsOutput() {
  if (wasHooked_) HookGraphics();
}
