#include "gui/engine/window/tests/window_test.h"

#include <algorithm>
#include <ranges>

#include "lib/protocols.h"

namespace {

WindowTest* gTest = nullptr;

}  // namespace

void WindowTest::SetUp() {
  gTest = this;
  plugin_.OnEvent = OnPluginEvent;
  plugin_.GetMetric = [](uint64_t, uint64_t) { return uint64_t{0}; };

  machine_.emplace();
  ASSERT_EQ(InstallProtocol(gGuiPluginProtocolGuid, &plugin_), EFI_SUCCESS);
  ASSERT_EQ(machine_->Initialize(), EFI_SUCCESS);
  machine_->Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, /*p1=*/false);
  page_ = machine_->Special(GUI_SPECIAL_CURRENT_PAGE);
  ASSERT_NE(page_, nullptr);
  machine_->Begin(gui_->WndRunMessageLoop);

  for (GUI_WINDOW* other = page_->Parent->FirstChild; other != nullptr; other = other->NextSibling) {
    gui_->WndShow(other, other == page_);
  }
  page_->Data = kPageColour;
  gui_->WndMarkDirty(page_);
  machine_->Move(Point{1800, 1000});
  SettleAndForget();
}

EFI_STATUS WindowTest::OnPluginEvent(uint32_t event) {
  if (event != GUI_PLUGIN_EVENT_STARTED) return EFI_SUCCESS;
  const GUI_TOOLKIT_PROTOCOL* gui = gTest->gui_ = gTest->plugin_.Toolkit;
  gui->WndRegisterClass(ProbeProc, GUI_CLASS_DEFAULT, 0, GUI_CLASS_MAIN_FRAME);
  gui->WndRegisterClass(ProbeProc, GUI_CLASS_DEFAULT, 0, GUI_CLASS_EASY_MODE_PAGE);
  gui->WndRegisterDynamicClass(ProbeProc, GUI_CLASS_DEFAULT, 0, &gTest->probeClass_);
  gTest->OnClassesRegistered();
  return EFI_SUCCESS;
}

GUI_RESULT WindowTest::ProbeProc(GUI_MESSAGE& message) {
  const GUI_TOOLKIT_PROTOCOL* gui = gTest->gui_;
  if (message.Id != GUI_MSG_COMMIT_DIRTY) gTest->log_.emplace_back(message.Target->Id, message);
  if (gTest->intercept_ && gTest->intercept_(message)) return GUI_RESULT_HANDLED;
  if (message.Id == GUI_MSG_PAINT) {
    if (GUI_PAINT_CONTEXT* context = gui->WndAcquirePaintContext(&message)) {
      gui->WndFillRect(context, nullptr, GUI_COLOUR_BLACK | message.Target->Data.U32());
      gui->WndReleasePaintContext(context);
    }
  }
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_WINDOW* WindowTest::Add(uint32_t id, GUI_WINDOW* parent, GUI_BOX box, uint32_t style, uint32_t rgb) {
  GUI_WINDOW* window =
      gui_->WndCreate(id, parent, box.X, box.Y, box.Width, box.Height, nullptr, style, probeClass_, nullptr);
  window->Data = rgb;
  return window;
}

void WindowTest::SettleAndForget() {
  machine_->Settle();
  log_.clear();
  machine_->Display().BltLog().clear();
}

WindowTest::Deliveries WindowTest::Received(std::initializer_list<uint32_t> ids) const {
  Deliveries deliveries;
  for (const auto& [window, message] : log_) {
    if (std::ranges::find(ids, message.Id) != ids.end()) deliveries.push_back({window, message.Id});
  }
  return deliveries;
}

std::optional<GUI_MESSAGE> WindowTest::Last(uint32_t id) const {
  for (const auto& [window, message] : std::views::reverse(log_)) {
    if (message.Id == id) return message;
  }
  return {};
}

WindowTest::Ids WindowTest::ChildIds(const GUI_WINDOW* window) {
  Ids ids;
  for (const GUI_WINDOW* child = window->FirstChild; child != nullptr; child = child->NextSibling) {
    ids.push_back(child->Id);
  }
  return ids;
}
