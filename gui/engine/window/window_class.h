// What a window class is written with:
//
//   struct LampState {
//     static constexpr uint16_t kClass = GUI_CLASS_LAMP;
//     uint32_t Color;
//   };
//
//   class Lamp : public WindowWith<LampState> {
//    public:
//     using WindowWith::WindowWith;
//     GUI_RESULT Paint(GUI_MESSAGE& message);  // uses window_ and state_
//   };
//
//   GUI_RESULT LampProc(GUI_MESSAGE& message) {
//     Lamp lamp(*message.Target);
//     switch (message.Id) { ... default: return GUI_RESULT_PASS_TO_BASE; }
//   }
//
//   extern constexpr WindowClass kLampClass = DefineClass<LampState, GUI_CLASS_DEFAULT>(LampProc);
//
//   WndCreate(id, parent, x, y, w, h, text, GUI_FLAG_VISIBLE, GUI_CLASS_LAMP, CreateData(LampState{.Color = red}));
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/styles.h"
#include "gui/engine/window/tree.h"
#include "record/gui_message_ids.h"

// A class's state starts as zeroes or as a byte copy, is never destructed, and may be read after its window is gone.
template <typename T>
concept WindowState = std::is_trivially_copyable_v<T> && alignof(T) <= 8 && requires { uint16_t{T::kClass}; };

template <WindowState State>
State& StateOf(GUI_WINDOW& window) {
  return *static_cast<State*>(WndGetWindowClassData(&window, State::kClass));
}

// The initial state of a new window: any of the parts of its class chain, the rest zero.
class CreateData {
 public:
  template <WindowState... States>
  explicit CreateData(const States&... parts) {
    ((Part<States>() = parts), ...);
  }

  template <WindowState State>
  State& Part() {
    return *static_cast<State*>(WndGetClassData(area_, State::kClass));
  }

  operator const void*() const { return area_; }

 private:
  alignas(8) uint8_t area_[GUI_PRIVATE_AREA_SIZE] = {};
};

// Base of the short-lived object through which a procedure works on its window.
class Window {
 public:
  explicit Window(GUI_WINDOW& window) : window_(window) {}

 protected:
  int32_t Width() const { return window_.Width(); }
  int32_t Height() const { return window_.Height(); }
  GUI_RECT ClientRect() const { return window_.ClientRect(); }
  bool Has(uint32_t flags) const { return window_.Has(flags); }
  GUI_STYLE_SLOT& CurrentStyle() const { return window_.Styles[WndCurrentState(&window_)]; }

  // At any depth.
  GUI_WINDOW* Find(uint32_t id) const { return WndFindDescendant(&window_, id); }

  GUI_RESULT Send(uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0) const { return WndSendMessage(&window_, id, p1, p2); }
  void Post(uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0) const { WndPostMessage(&window_, id, p1, p2); }
  void NotifyParent(uint32_t id, GUI_WORD p2 = 0, GUI_WORD p3 = 0) const { WndNotifyParent(&window_, id, p2, p3); }

  void MarkDirty() const { WndMarkDirty(&window_); }
  void Invalidate() const { WndInvalidate(&window_); }

  GUI_WINDOW& window_;
};

template <WindowState State>
class WindowWith : public Window {
 public:
  explicit WindowWith(GUI_WINDOW& window) : Window(window), state_(StateOf<State>(window)) {}

 protected:
  // Runs the base classes now, for a handler that has more to do afterwards.
  static void CallBase(GUI_MESSAGE& message) { WndCallBaseClass(State::kClass, &message); }

  State& state_;
};

// How much of the private area a class that others derive from may fill, its own bases included. With these each class
// can prove in its own file that its chain fits. Any other class may fill the area to the end.
consteval size_t PrivateAreaShare(uint16_t classId) {
  switch (classId) {
    case GUI_CLASS_DEFAULT: return 0;
    case GUI_CLASS_DIALOG:
    case GUI_CLASS_PAGE:
    case GUI_CLASS_READOUT: return 64;
    case GUI_CLASS_PUSH_BUTTON:
    case GUI_CLASS_TAB_PAGE: return 96;
    case GUI_CLASS_CHECK_BOX:
    case GUI_CLASS_EDIT: return 128;
    case GUI_CLASS_IMAGE_BUTTON:
    case GUI_CLASS_TAB_BUTTON:
    case GUI_CLASS_LIST_BOX:
    case GUI_CLASS_NUMERIC_EDIT:
    case GUI_CLASS_PICTURE_BUTTON:
    case GUI_CLASS_FILE_BROWSER:
    case GUI_CLASS_PAGE_LIST: return 256;
    case GUI_CLASS_MESSAGE_BOX:
    case GUI_CLASS_EASY_TILE:
    case GUI_CLASS_OPTION_BUTTON_TILE: return 384;
    default: return GUI_PRIVATE_AREA_SIZE;
  }
}

// DefineClass<GUI_CLASS_X, Base>(procedure) for a class without state.
template <uint16_t Id, uint16_t Base, size_t StateSize = 0>
consteval WindowClass DefineClass(GUI_WINDOW_PROC procedure) {
  static_assert(PrivateAreaShare(Base) + StateSize <= PrivateAreaShare(Id), "the class chain outgrows its share");
  return {.Id = Id, .Base = Base, .StateSize = StateSize, .Procedure = procedure};
}

template <WindowState State, uint16_t Base>
consteval WindowClass DefineClass(GUI_WINDOW_PROC procedure) {
  return DefineClass<State::kClass, Base, (sizeof(State) + 7) / 8 * 8>(procedure);
}
