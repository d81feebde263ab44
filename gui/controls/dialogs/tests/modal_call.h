// A dialog that a test opens, works through the keyboard and the pointer, and then asks for its answer.
#pragma once

#include <memory>
#include <optional>

#include "gui/tests/gui_fixture.h"

template <typename Call>
class ModalCall {
 public:
  using Value = std::invoke_result_t<Call>;

  ModalCall(GuiDesktop& gui, Call call) {
    gui.Begin([answer = answer_, call] { *answer = call(); });
  }

  bool IsOpen() const { return !answer_->has_value(); }
  // Nothing while the dialog is open.
  std::optional<Value> Answer() const { return *answer_; }

 private:
  std::shared_ptr<std::optional<Value>> answer_ = std::make_shared<std::optional<Value>>();
};

inline ScreenArea AreaOf(const GuiMachine& gui, const GUI_WINDOW* window) {
  GUI_POINT corner{};
  gui->WndClientToScreenXY(window, 0, 0, &corner);
  return {corner.X, corner.Y, corner.X + window->Width(), corner.Y + window->Height()};
}

inline Point CentreOf(const GuiMachine& gui, const GUI_WINDOW* window) {
  if (window == nullptr) throw std::runtime_error("there is no such window");
  const ScreenArea area = AreaOf(gui, window);
  return {(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2};
}

inline Point CentreOf(const GuiMachine& gui, uint32_t id) {
  const GUI_WINDOW* window = gui.Find(id);
  if (window == nullptr) throw std::runtime_error("there is no window " + std::to_string(id));
  return CentreOf(gui, window);
}

// The creation data of a class, with that class's own part filled in.
template <typename State>
void* CreationData(const GuiMachine& gui, uint16_t classId, const State& state) {
  void* data = gui->WndAllocCreateData(classId);
  *static_cast<State*>(gui->WndGetClassData(data, State::kClass)) = state;
  return data;
}
