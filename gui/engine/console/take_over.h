// While the setup runs nobody else may draw or read keys: the entries of the graphics output, the console and the
// cursor service are replaced in place. The setup itself goes through the saved entries, by the functions here.
#pragma once

#include <cstdint>

#include "uefi/base.h"
#include "uefi/graphics_output.h"
#include "uefi/text_input.h"

// Stands in for any protocol entry that is to do nothing.
template <typename... Arguments>
EFI_STATUS DummyGopNoOp(Arguments...) {
  return EFI_SUCCESS;
}

// Also allocates the captured console's buffers.
EFI_STATUS ConsoleTakeOver();
// Restores every entry and leaves a blank screen.
EFI_STATUS ConsoleGiveBack();

// Lend the devices out, and take them again, without ending the take-over.
void RemoveConsoleHooks();
void InstallConsoleHooks();

// The devices' own operations, whether or not the console is taken over. The cursor service must be open.
EFI_STATUS ConsoleReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input, EFI_KEY_DATA* key);
EFI_STATUS ConsoleReadCursorState(uint32_t* state);
EFI_STATUS ConsoleReadCursorPosition(int32_t* x, int32_t* y, int32_t* wheel);

// What the window system's pointer did, for the other clients of the cursor service while it is hooked.
void ConsoleNoteCursorReport(int32_t x, int32_t y, int32_t wheel, uint32_t buttons);

// Hands a key to whoever reads the console. EFI_VOLUME_FULL when 15 are already waiting.
EFI_STATUS PushKeyEvent(const EFI_KEY_DATA& key);

// For its lifetime the graphics output has its own entries and mode record again.
class RealGraphicsOutput {
 public:
  RealGraphicsOutput();
  ~RealGraphicsOutput();
  RealGraphicsOutput(const RealGraphicsOutput&) = delete;
  RealGraphicsOutput& operator=(const RealGraphicsOutput&) = delete;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* get() const { return output_; }
  EFI_GRAPHICS_OUTPUT_PROTOCOL* operator->() const { return output_; }

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output_;
  bool wasHooked_;
};
