// A running setup whose root screens a plug-in has replaced by probes: windows that paint one colour and record what
// they receive. The tests then see the window system alone, as another module does.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "gui/tests/gui_fixture.h"

inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kPageColour = 0x404040;

// An id that means nothing to the window system.
inline constexpr uint32_t kPing = 0x7001;

class WindowTest : public testing::Test {
 protected:
  struct Delivery {
    uint32_t Window;
    uint64_t Id;
    bool operator==(const Delivery&) const = default;
    friend void PrintTo(const Delivery& delivery, std::ostream* out) {
      *out << delivery.Id << " to " << delivery.Window;
    }
  };
  using Deliveries = std::vector<Delivery>;
  using Ids = std::vector<uint32_t>;

  void SetUp() override;
  // Runs as the plug-in's start event, before any window exists.
  virtual void OnClassesRegistered() {}

  GUI_WINDOW* Add(uint32_t id, GUI_WINDOW* parent, GUI_BOX box, uint32_t style = GUI_FLAG_VISIBLE, uint32_t rgb = 0);
  GUI_RESULT Send(GUI_WINDOW* window, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0) const {
    return gui_->WndSendMessage(window, id, p1, p2);
  }
  // Lets the loop work off what is pending, and starts a new record.
  void SettleAndForget();

  // Of the messages with these ids, in the order they arrived.
  Deliveries Received(std::initializer_list<uint32_t> ids) const;
  std::optional<GUI_MESSAGE> Last(uint32_t id) const;
  uint32_t Pixel(int x, int y) const { return machine_->Frame().At(x, y); }
  uint32_t FocusId() const { return gui_->WndGetFocus()->Id; }
  static Ids ChildIds(const GUI_WINDOW* window);

  std::optional<GuiMachine> machine_;
  const GUI_TOOLKIT_PROTOCOL* gui_ = nullptr;
  GUI_WINDOW* page_ = nullptr;  // the current page; it fills the screen
  uint16_t probeClass_ = 0;
  // Sees each message of a probe first. True keeps it from the default procedure.
  std::function<bool(GUI_MESSAGE&)> intercept_;

 private:
  static EFI_STATUS OnPluginEvent(uint32_t event);
  static GUI_RESULT ProbeProc(GUI_MESSAGE& message);

  GUI_PLUGIN_PROTOCOL plugin_{};
  std::vector<std::pair<uint32_t, GUI_MESSAGE>> log_;
};
