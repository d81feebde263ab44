// The firmware's own text screen: the simple text output protocol over a grid of characters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/core/interface.h"
#include "uefi/text_output.h"

namespace host {

class Core;

class TextConsole {
 public:
  void Connect(Core& core);

  // Each as wide as the screen.
  const std::vector<std::u16string>& Lines() const { return lines_; }

  // Called after text has been written or cleared. The console has no font; whoever wants it seen draws it.
  std::function<void()> OnChange;

 private:
  void NextLine();
  EFI_STATUS Changed() const;

  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS OutputString(const char16_t* text);
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS SetAttribute(size_t attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(size_t column, size_t row);
  EFI_STATUS EnableCursor(bool visible);

  Interface<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, TextConsole> protocol_{this};
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{};
  std::vector<std::u16string> lines_;
};

}  // namespace host
