// The whole setup, entered as a person enters it and switched to its advanced mode.
#pragma once

#include <string>

#include "gui/tests/gui_fixture.h"

// For test questions that only need somewhere to keep a value.
constexpr forms::Field Scratch(uint16_t index) {
  return {ENGINE_STORE_SETUP, static_cast<uint16_t>(offsetof(SETUP_DATA, Reserved5) + index), 1};
}

class AdvancedSetup : public GuiMachine {
 public:
  explicit AdvancedSetup(GuiOptions options = {});

  // F10 and Yes, and back into the advanced mode after the restart.
  void SaveAndReturn();

  // The prompt on the row that has the focus; empty when no row has.
  std::u16string FocusedPrompt() const;
  // The text to the right of a prompt.
  std::u16string ValueOf(std::u16string_view prompt) const;
  // The crumbs, joined by '>'.
  std::u16string Path() const;
  // In the engine's working copy.
  static uint64_t Value(forms::Field field) { return Engine().Context->Read(field); }

  void Press(Key key, Modifier held = Modifier::None) { Machine::Press(key, held); }
  void Press(char16_t character, Modifier held = Modifier::None) { Machine::Press(character, held); }
  void Press(std::initializer_list<Key> keys);

 private:
  void Enter();
};
