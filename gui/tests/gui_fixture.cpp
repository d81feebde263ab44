#include "gui/tests/gui_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "lib/pcd.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "record/pcd_tokens.h"

namespace {

constexpr uint32_t kParentId = 0x7E570000;

GuiDesktop* gRecorder = nullptr;
const ENGINE_HOOK_TABLE* gHooks = nullptr;

void AskEngine(GUI_MESSAGE* request) {
  if (request->Id == ENGINE_REQ_EXCHANGE_TABLES) gHooks = request->P2.As<const ENGINE_HOOK_TABLE*>();
  GuiMachine::Engine().HostCallback(request);
}

MachineOptions MachineFor(const GuiOptions& options) {
  MachineOptions machine = options.Machine;
  machine.Board.ThemeNumber = options.Theme;
  if (options.Screen.Width != 0) machine.ScreenModes = {options.Screen};
  machine.Before.push_back({"ThemeProvider", [theme = options.Theme] { PcdSet(PCD_THEME_NUMBER, theme); }});
  return machine;
}

// Throws, since no test can go on without these.
template <typename Protocol>
Protocol& Require(const EFI_GUID& guid, const char* name) {
  auto* protocol = FindProtocol<Protocol>(guid);
  if (protocol == nullptr) throw std::runtime_error(std::string(name) + " is not installed");
  return *protocol;
}

}  // namespace

GuiMachine::GuiMachine(GuiOptions options) : Machine(MachineFor(options)), gui_(std::move(options)) {
  OpenEngine();
  if (gui_.Forms == nullptr) return;
  // The variables start out with the defaults of the board's forms, not with those of the test's.
  Engine().Context->Run(forms::Command::LoadDefaults);
  EXPECT_EQ(Call([] { return Engine().Save(); }), EFI_SUCCESS);
}

GUI_TOOLKIT_PROTOCOL& GuiMachine::Toolkit() {
  return Require<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid, "the toolkit");
}

GUI_HELPER_PROTOCOL& GuiMachine::Helper() {
  return Require<GUI_HELPER_PROTOCOL>(gGuiHelperProtocolGuid, "the helper table");
}

SETUP_ENGINE_CONTROL_PROTOCOL& GuiMachine::Engine() {
  return Require<SETUP_ENGINE_CONTROL_PROTOCOL>(gSetupEngineControlProtocolGuid, "the setup engine");
}

const ENGINE_HOOK_TABLE& GuiMachine::Hooks() { return *gHooks; }

void GuiMachine::OpenEngine() {
  if (gui_.Forms != nullptr) Engine().UseForms(gui_.Forms);
  Engine().SetAnswer(ENGINE_QUERY_THEME_NUMBER, gui_.Theme);
  for (const auto& [number, answer] : gui_.Answers) Engine().SetAnswer(number, answer);
  if (const std::string_view code = gui_.Language != nullptr ? gui_.Language : ""; !code.empty()) {
    EXPECT_EQ(Call([&] {
                return WriteVariable(u"PlatformLang", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT,
                                     ByteView::At(code.data(), code.size() + 1));
              }),
              EFI_SUCCESS);
  }
  EXPECT_EQ(Call([] { return Engine().Open(); }), EFI_SUCCESS);
}

EFI_STATUS GuiMachine::Initialize(uint32_t startMode) {
  return Call([&] { return Toolkit().GuiInitialize(AskEngine, startMode); });
}

EFI_STATUS GuiMachine::Shutdown() {
  return Call([] { return Toolkit().GuiShutdown(); });
}

GUI_WINDOW* GuiMachine::Special(GUI_SPECIAL_WINDOW which) const {
  return (*this)->WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, which, 0).As<GUI_WINDOW*>();
}

GUI_RESULT GuiMachine::Send(GUI_WINDOW* target, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3, GUI_WORD p4) {
  GUI_MESSAGE message = {target, id, p1, p2, p3, p4, nullptr, GUI_RESULT_NOT_ANSWERED};
  return Call([&] { return Toolkit().WndSendMessageRecord(&message); });
}

bool GuiMachine::SaveAndRestart() {
  const int boots = BootCount();
  Press(Key::F10);
  Click(u"Yes");
  if (!WaitUntil([&] { return BootCount() > boots; })) {
    ADD_FAILURE() << "the machine did not restart after saving";
    return false;
  }
  OpenEngine();
  return true;
}

void GuiMachine::ChooseFromList(const GUI_WINDOW* list, int entry) {
  ASSERT_NE(list, nullptr);
  GUI_POINT centre = {};
  Toolkit().WndClientToScreenXY(list, list->Width() / 2, list->Height() / 2, &centre);
  Click(Point{centre.X, centre.Y});
  Press(Key::Home);
  for (int i = 0; i < entry; ++i) Press(Key::Down);
  Press(Key::Enter);
  Settle();
}

ScreenArea GuiMachine::Area(const GUI_WINDOW* window) {
  GUI_POINT corner = {};
  Toolkit().WndClientToScreenXY(window, 0, 0, &corner);
  return {corner.X, corner.Y, corner.X + window->Width(), corner.Y + window->Height()};
}

std::optional<ScreenArea> GuiMachine::InkWithin(const ScreenArea& area) const {
  const host::Picture& frame = Frame();
  const uint32_t ground = frame.At(area.Left, area.Top);
  std::optional<ScreenArea> ink;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (frame.At(x, y) == ground) continue;
      if (!ink) ink = ScreenArea{x, y, x + 1, y + 1};
      ink = ScreenArea{std::min(ink->Left, x), std::min(ink->Top, y), std::max(ink->Right, x + 1),
                       std::max(ink->Bottom, y + 1)};
    }
  }
  return ink;
}

ScreenArea GuiMachine::OpaquePart(const GUI_BITMAP& picture) {
  constexpr uint32_t kFaint = 0x40;
  ScreenArea part = {picture.Width, picture.Height, 0, 0};
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      if (picture.Row(y)[x] >> 24 <= kFaint) continue;
      part = {std::min(part.Left, x), std::min(part.Top, y), std::max(part.Right, x + 1), std::max(part.Bottom, y + 1)};
    }
  }
  return part;
}

GuiDesktop::GuiDesktop(GuiOptions options) : GuiMachine(std::move(options)) {
  gRecorder = this;
  if (const EFI_STATUS status = Initialize(); IsError(status)) {
    throw std::runtime_error("GuiInitialize failed with error " + std::to_string(status & 0xFFFF));
  }
  Toolkit().WndRegisterDynamicClass(Record, GUI_CLASS_DEFAULT, 0, &recordingClass_);
  parent_ = Toolkit().WndCreate(kParentId, Desktop(), 0, 0, Desktop()->Width(), Desktop()->Height(), nullptr,
                                GUI_FLAG_VISIBLE, recordingClass_, nullptr);
  Begin([this] {
    looping_ = true;
    while (!stopping_) Toolkit().WndPumpUntilIdle();
    looping_ = false;
  });
  ForgetReceived();
}

void GuiDesktop::Stop() {
  stopping_ = true;
  EXPECT_TRUE(WaitUntil([this] { return !looping_; })) << "a dialog is still open";
  EXPECT_EQ(Shutdown(), EFI_SUCCESS);
}

std::vector<GUI_MESSAGE> GuiDesktop::Received(uint32_t id) const {
  std::vector<GUI_MESSAGE> matching;
  std::ranges::copy_if(received_, std::back_inserter(matching),
                       [id](const GUI_MESSAGE& each) { return each.Id == id; });
  return matching;
}

GUI_RESULT GuiDesktop::Record(GUI_MESSAGE& message) {
  // That one comes every idle millisecond.
  if (message.Id != GUI_MSG_COMMIT_DIRTY) gRecorder->received_.push_back(message);
  return gRecorder->handler_ ? gRecorder->handler_(message) : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
}
