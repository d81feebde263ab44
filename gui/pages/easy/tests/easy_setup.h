// The whole setup, entered as a person enters it: on the dashboard.
#pragma once

#include "gui/tests/gui_fixture.h"

class EasySetup : public GuiMachine {
 public:
  explicit EasySetup(GuiOptions options = {}) : GuiMachine(std::move(options)) { Enter(); }

  // F10 and Yes, and back onto the dashboard after the restart.
  void SaveAndReturn() {
    if (SaveAndRestart()) Enter();
  }

  void OpenMenu(std::u16string_view tab) {
    Press(Key::F2);
    Click(tab);
  }

  void Answer(std::u16string_view text) {
    Type(text);
    Press(Key::Enter);
  }

  Point CentreOf(std::u16string_view text) const { return FindText(text).value().Centre(); }
  Point CentreOf(uint32_t windowId) const { return CentreOf(Find(windowId)); }
  static Point CentreOf(const GUI_WINDOW* window) {
    GUI_RECT rect = window->Rect;
    while ((window = window->Parent) != nullptr) rect = rect.Offset(window->Rect.Left, window->Rect.Top);
    return {rect.Centre().X, rect.Centre().Y};
  }

  static SETUP_DATA& Settings() { return Engine().Context->Setup(); }
  static std::vector<uint8_t> Store(uint32_t index) {
    const std::span<uint8_t> data = Engine().Context->StoreData(index);
    return {data.begin(), data.end()};
  }

 private:
  void Enter() {
    Call([] { Engine().Close(); });
    EnterSetup();
    // Past the pause in which a change of mode would be dropped.
    Wait(150ms);
  }
};
