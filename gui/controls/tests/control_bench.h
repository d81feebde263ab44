// A desktop with what the tests of the standard controls share.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui/controls/controls.h"
#include "gui/tests/gui_fixture.h"

// The id that Reported() filters by. Give it to the control under test and other ids to its
// helpers, or their notifications will mix.
inline constexpr uint32_t kId = 0x100;

class ControlBench : public GuiDesktop {
 public:
  using GuiDesktop::GuiDesktop;

  // For the classes whose creators the toolkit does not publish.
  template <typename... States>
  GUI_WINDOW* Create(uint16_t classId, const GUI_BOX& box, TextRef text, const States&... states) {
    // A data block is made only if there are states to put in. Each is copied to the part that
    // belongs to its kClass, before WndCreate, because a class may read its data as soon as it is
    // created.
    void* data = sizeof...(States) > 0 ? Toolkit().WndAllocCreateData(classId) : nullptr;
    ((*static_cast<States*>(Toolkit().WndGetClassData(data, States::kClass)) = states), ...);
    GUI_WINDOW* window =
        Toolkit().WndCreate(kId, Parent(), box.X, box.Y, box.Width, box.Height, text, GUI_FLAG_CONTROL, classId, data);
    Settle();
    return window;
  }

  // The reference points into the live window: it shows later changes and ends with the window.
  // The window has to be of the State's class or derived from it.
  template <typename State>
  static State& StateOf(GUI_WINDOW* window) {
    return *static_cast<State*>(Toolkit().WndGetClassData(window->Private, State::kClass));
  }

  void Focus(GUI_WINDOW* window) {
    Toolkit().WndSetFocus(window);
    Settle();
  }

  static ScreenArea AreaOf(const GUI_WINDOW* window) {
    GUI_RECT rect = window->Rect;
    // A window's rectangle is relative to its parent, so the origins of all its ancestors are
    // added to get screen coordinates.
    for (const GUI_WINDOW* w = window->Parent; w != nullptr; w = w->Parent)
      rect = rect.Offset(w->Rect.Left, w->Rect.Top);
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
  }

  static Point CentreOf(const GUI_WINDOW* window) {
    const auto [left, top, right, bottom] = AreaOf(window);
    return {(left + right) / 2, (top + bottom) / 2};
  }

  std::vector<uint32_t> PixelsOf(const GUI_WINDOW* window) const { return Frame().Crop(AreaOf(window)).Pixels; }

  // P2 of each such notification from the window kId.
  std::vector<int64_t> Reported(uint32_t id) const {
    std::vector<int64_t> values;
    for (const GUI_MESSAGE& message : Received(id)) {
      if (message.P1 == kId) values.push_back(message.P2.As<int64_t>());
    }
    return values;
  }
};

using Values = std::vector<int64_t>;
