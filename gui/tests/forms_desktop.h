// A running desktop on a test's own forms, with the engine's side of them within reach.
#pragma once

#include <string>

#include "gui/controls/list/list_box.h"
#include "gui/tests/gui_fixture.h"
#include "platform/engine/tests/engine_fixture.h"
#include "record/gui_question.h"

class FormsDesktop : public GuiDesktop {
 public:
  // The engine enters through the advanced-mode frame, with no tabs, so that its questions can open their options; the
  // screens stay hidden.
  enum class Entry : uint8_t { Entered, NotEntered };

  explicit FormsDesktop(const forms::FormSet& forms, GuiOptions options = {}, Entry entry = Entry::Entered)
      : GuiDesktop((options.Forms = &forms, std::move(options))) {
    if (entry == Entry::Entered) Send(Special(GUI_SPECIAL_ADVANCED_SCREEN), GUI_MSG_ENGINE_ENTER, 0, nullptr);
  }

  static ENGINE_CONTROL_OBJECT& Control(std::u16string_view prompt) { return Access::Control(prompt); }
  static ENGINE_CONTROL_UTILITIES& Utilities() { return Access::Utilities(); }
  static ENGINE_APP_STATE& App() { return Access::App(); }
  static EFI_HII_HANDLE Handle() { return Access::DynamicHandle(); }
  static std::u16string StringOf(uint16_t id) { return Access::StringOf(id); }
  static uint16_t IdOf(const char16_t* english) { return Engine().Context->StringId(english); }
  static const ENGINE_HOOK_TABLE& Hooks() { return *Engine().Hooks(); }
  static uint64_t Stored(forms::Field field) { return Engine().Context->Read(field); }

  // A focused setup item list of eight rows, holding the first questions of the first form.
  GUI_WINDOW* ListQuestions(uint32_t count) {
    const int32_t rowHeight = 36 * Desktop()->Height() / 1080;
    GUI_WINDOW* list = Toolkit().CtlCreateSetupItemList(0x77, Parent(), 40, 160, Desktop()->Width() / 2, 8 * rowHeight);
    for (uint32_t index = 0; index < count; ++index) Send(list, GUI_MSG_LIST_ADD_ITEM, MakeQuestionKey(1, index));
    Send(list, GUI_MSG_LIST_SET_SELECTION, 0);
    Settle();
    return list;
  }

  static ScreenArea AreaOf(GUI_WINDOW* window) {
    GUI_POINT corner = {};
    Toolkit().WndClientToScreenXY(window, 0, 0, &corner);
    return {corner.X, corner.Y, corner.X + window->Width(), corner.Y + window->Height()};
  }

 private:
  struct Access : EngineFixture {
    using EngineFixture::App;
    using EngineFixture::Control;
    using EngineFixture::DynamicHandle;
    using EngineFixture::StringOf;
    using EngineFixture::Utilities;
  };
};
