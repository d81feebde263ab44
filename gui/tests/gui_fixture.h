// Machines for testing the graphical setup through its toolkit, without going through its screens.
//
//   GuiDesktop gui({.Theme = 14, .Screen = {1024, 768}});
//   GUI_WINDOW* button = gui->CtlCreatePushButton(7, gui.Parent(), 10, 10, 200, 40, u"Go");
//   gui.Settle();
//   gui.Click(u"Go");
//   EXPECT_EQ(gui.Received(GUI_MSG_NOTIFY_CLICKED).size(), 1);
//
// Toolkit functions that do not wait may be called directly. Run a dialog inside gui.Begin([&] { ... }).
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/engine_control.h"
#include "protocol/gui_helper.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_class.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"
#include "record/theme_ids.h"
#include "tests/harness/machine.h"

struct GuiOptions {
  uint32_t Theme = THEME_NUMBER_DEFAULT;
  // The display's only mode. With 0 x 0 it has those of the machine's options.
  host::Resolution Screen = {1920, 1080};
  // In place of the board's forms.
  const forms::FormSet* Forms = nullptr;
  // What the engine answers for these numbers, whatever the forms say.
  std::vector<std::pair<ENGINE_NUMBER, uint64_t>> Answers{};
  // The platform language that the engine finds, such as "de-DE"; null leaves it as it is.
  const char* Language = nullptr;
  MachineOptions Machine{};
};

// Booted, with the engine's forms open. The graphical setup is loaded but not yet initialised.
class GuiMachine : public Machine {
 public:
  explicit GuiMachine(GuiOptions options = {});

  GUI_TOOLKIT_PROTOCOL* operator->() const { return &Toolkit(); }
  static GUI_TOOLKIT_PROTOCOL& Toolkit();
  static GUI_HELPER_PROTOCOL& Helper();
  static SETUP_ENGINE_CONTROL_PROTOCOL& Engine();
  // The routines that Initialize offered the engine.
  static const ENGINE_HOOK_TABLE& Hooks();

  // Applies the options and opens the forms; needed again after a restart.
  void OpenEngine();
  EFI_STATUS Initialize(uint32_t startMode = GUI_START_NORMAL);
  EFI_STATUS Shutdown();

  // These need it initialised. A null target is the desktop.
  GUI_WINDOW* Desktop() const { return Special(GUI_SPECIAL_DESKTOP); }
  GUI_WINDOW* Special(GUI_SPECIAL_WINDOW which) const;
  GUI_WINDOW* Find(uint32_t id) const { return Toolkit().WndFindDescendant(Desktop(), id); }
  GUI_RESULT Send(GUI_WINDOW* target, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0, GUI_WORD p3 = 0, GUI_WORD p4 = 0);
  // F10 and Yes; once the machine has restarted, opens the engine's forms again. False, and a failure, without it.
  bool SaveAndRestart();
  // Opens the drop-down list with the pointer and picks its entry `entry` with the keys.
  void ChooseFromList(const GUI_WINDOW* list, int entry);
  // Where the window lies on the screen.
  static ScreenArea Area(const GUI_WINDOW* window);
  // The smallest area around the pixels in `area` that differ from the colour at its top-left corner; none when all
  // are that colour. Shows where a picture was drawn on a plain ground.
  std::optional<ScreenArea> InkWithin(const ScreenArea& area) const;
  // Where a picture's pixels are more than faint, in its own coordinates; to compare with the ink it leaves.
  static ScreenArea OpaquePart(const GUI_BITMAP& picture);

 private:
  GuiOptions gui_;
};

// Initialised, with both setup screens hidden and a message loop running. A transparent, screen-sized window stands
// ready to be the parent of whatever is tested.
class GuiDesktop : public GuiMachine {
 public:
  explicit GuiDesktop(GuiOptions options = {});

  GUI_WINDOW* Parent() const { return parent_; }
  // The class of that window, for making more like it. They share the record and the handler.
  uint16_t RecordingClass() const { return recordingClass_; }

  // The messages with that id that have reached such windows, oldest first.
  std::vector<GUI_MESSAGE> Received(uint32_t id) const;
  void ForgetReceived() { received_.clear(); }
  // Becomes their window procedure; it returns GUI_RESULT_PASS_TO_BASE for what it does not handle.
  void OnMessage(std::function<GUI_RESULT(GUI_MESSAGE&)> handler) { handler_ = std::move(handler); }

  // Ends the loop and shuts the setup down, for tests that then look at what is left.
  void Stop();

 private:
  static GUI_RESULT Record(GUI_MESSAGE& message);

  GUI_WINDOW* parent_ = nullptr;
  uint16_t recordingClass_ = 0;
  std::vector<GUI_MESSAGE> received_;
  std::function<GUI_RESULT(GUI_MESSAGE&)> handler_;
  bool looping_ = false;
  bool stopping_ = false;
};
