// From the cursor service's reports to pointer messages.
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "gui/engine/console/take_over.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/pointer_devices.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window_system.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint64_t GUI_DOUBLE_CLICK_MS = 900;
constexpr int32_t kDoubleClickSlack = 4;  // pixels
constexpr uint32_t kButtonCount = 3;
constexpr uint32_t kDefaultSpeed = 4;
constexpr uint32_t kSpeedReferenceWidth = 1024;

struct Gain {
  int32_t Threshold;
  int32_t Multiplier;
  int32_t Divisor;
};
constexpr Gain kMovementGains[] = {{64, 2, 1}, {40, 5, 3}, {24, 4, 3}};
constexpr Gain kWheelGains[] = {{8, 2, 1}, {4, 3, 2}};

struct PointerReport {
  GUI_POINT Position;
  uint32_t Buttons;
  int32_t Wheel;
};

// A release that a second one would turn into a double click.
struct FirstClick {
  GUI_POINT Position;
  uint32_t Buttons;
  uint64_t Time;
};

struct PointerInput {
  std::optional<GUI_POINT> Accepted;  // where relative movement goes on from
  std::optional<GUI_RECT> Confinement;
  std::optional<FirstClick> Click;
  PointerReport Reported;
  bool ReportAnyway;
  GUI_WINDOW* Under;
  GUI_WINDOW* Capture;
};
constinit PointerInput gPointer = {};

int32_t Magnitude(int32_t value) { return value < 0 ? -value : value; }

int32_t Accelerate(int32_t amount, std::span<const Gain> gains) {
  for (const Gain& gain : gains) {
    if (Magnitude(amount) >= gain.Threshold) return amount * gain.Multiplier / gain.Divisor;
  }
  return amount;
}

GUI_RECT WholeScreen() {
  return {0, 0, static_cast<int32_t>(CurrentScreenSize().Width), static_cast<int32_t>(CurrentScreenSize().Height)};
}

// A confinement may be a mere line, as along a scroll bar.
GUI_POINT Confine(GUI_POINT point) {
  const GUI_RECT bounds = gPointer.Confinement.value_or(WholeScreen());
  return {std::max(bounds.Left, std::min(point.X, bounds.Right - 1)),
          std::max(bounds.Top, std::min(point.Y, bounds.Bottom - 1))};
}

std::optional<PointerReport> WndReadPointer() {
  CURSOR_SERVICE_PROTOCOL* service = CursorService();
  if (service == nullptr) return {};
  PointerReport report = {.Position = {}, .Buttons = gPointer.Reported.Buttons, .Wheel = 0};
  if (ConsoleReadCursorState(&report.Buttons) != EFI_SUCCESS && !gPointer.ReportAnyway) return {};
  ConsoleReadCursorPosition(&report.Position.X, &report.Position.Y, &report.Wheel);

  if ((report.Buttons & GUI_BUTTON_ABSOLUTE_DEVICE) == 0) {
    const GUI_POINT last = gPointer.Accepted.value_or(report.Position);
    report.Position = {last.X + Accelerate(report.Position.X - last.X, kMovementGains),
                       last.Y + Accelerate(report.Position.Y - last.Y, kMovementGains)};
    report.Wheel = Accelerate(report.Wheel, kWheelGains);
  }
  report.Position = Confine(report.Position);
  service->AcceptPosition(service, report.Position.X, report.Position.Y);
  ConsoleNoteCursorReport(report.Position.X, report.Position.Y, report.Wheel, report.Buttons);
  gPointer.Accepted = report.Position;
  gPointer.ReportAnyway = false;
  return report;
}

GUI_WINDOW* WindowAt(const PointerReport& report) {
  GUI_WINDOW* root = WndIsAlive(gWindows.Modal) ? gWindows.Modal : gWindows.Desktop;
  if (GUI_WINDOW* hit = WndHitTest(root, report.Position, report.Buttons)) return hit;
  GUI_WINDOW* outside = WndHitTest(gWindows.Desktop, report.Position, report.Buttons);
  return outside != nullptr && outside->Has(GUI_FLAG_BESIDE_MODAL) ? outside : root;
}

void EnterWindow(GUI_WINDOW* window, GUI_POINT position) {
  if (gPointer.Under != nullptr) {
    WndCloseHint();
    WndPostId(gPointer.Under, GUI_MSG_POINTER_LEAVE);
    // A window that was destroyed under the pointer cannot take its shape back.
    if (!WndIsAlive(gPointer.Under)) WndSetPointerShape(GUI_POINTER_ARROW);
  }
  WndPostId(window, GUI_MSG_POINTER_ENTER);
  // Asked rather than read, so that a class whose hint word means something else can say that it has no hint.
  const GUI_RESULT hint = WndSendId(window, GUI_MSG_GET_HINT);
  if (hint != 0 && hint < GUI_RESULT_NOT_ANSWERED)
    gWindowHooks.ShowHintPopup(position.X, position.Y, hint.As<TextRef>());
  gPointer.Under = window;
}

GUI_WINDOW* ChooseTarget(const PointerReport& report) {
  if (WndIsAlive(gPointer.Capture)) {
    GUI_WINDOW* hit = WndHitTest(gPointer.Capture, report.Position, report.Buttons);
    return hit != nullptr ? hit : gPointer.Capture;
  }
  GUI_WINDOW* window = WindowAt(report);
  if (window != gPointer.Under) EnterWindow(window, report.Position);
  return window;
}

void PostAs(GUI_MESSAGE message, uint32_t id) {
  message.Id = id;
  WndQueueMessage(&message, QueueRow::Pointer);
}

// `firstId` is the message of button 0, which those of the other buttons follow.
void WndPostButtonMessages(const GUI_MESSAGE& message, uint32_t buttons, uint32_t firstId) {
  if (buttons == 0 || !WndIsEnabled(message.Target)) return;
  for (uint32_t button = 0; button < kButtonCount; ++button) {
    if ((buttons >> button & 1) != 0) PostAs(message, firstId + button);
  }
  WndCloseHint();
}

void ReportMove(const GUI_MESSAGE& message, GUI_POINT position) {
  PostAs(message, GUI_MSG_POINTER_MOVE);
  WndMovePointerImage(position.X, position.Y);
  if (gPointer.Click && (Magnitude(position.X - gPointer.Click->Position.X) > kDoubleClickSlack ||
                         Magnitude(position.Y - gPointer.Click->Position.Y) > kDoubleClickSlack)) {
    gPointer.Click.reset();
  }
}

void ReportRelease(const GUI_MESSAGE& message, GUI_POINT position, uint32_t buttons) {
  WndPostButtonMessages(message, buttons, GUI_MSG_BUTTON0_UP);
  const uint64_t now = GetMilliseconds();
  const std::optional<FirstClick> first = std::exchange(gPointer.Click, std::nullopt);
  if (!first) {
    gPointer.Click = FirstClick{position, buttons, now};
  } else if (now - first->Time < GUI_DOUBLE_CLICK_MS) {
    WndPostButtonMessages(message, buttons & first->Buttons, GUI_MSG_BUTTON0_DBLCLK);
  }
}

// The child one step below `above`; with null, the topmost child.
GUI_WINDOW* ChildBelow(const GUI_WINDOW& parent, const GUI_WINDOW* above) {
  GUI_WINDOW* child = parent.FirstChild;
  while (child != nullptr && child->NextSibling != above) child = child->NextSibling;
  return child;
}

}  // namespace

void ResetPointerInput() { gPointer = {}; }

void WndPollPointer() {
  if (!IsPointerShown() || gWindows.Desktop == nullptr) return;
  const std::optional<PointerReport> report = WndReadPointer();
  if (!report) return;
  const PointerReport previous = std::exchange(gPointer.Reported, *report);
  const bool moved = report->Position != previous.Position;
  const uint32_t changed = (report->Buttons ^ previous.Buttons) & GUI_BUTTON_ANY;
  if (!moved && changed == 0 && report->Wheel == 0) return;

  GUI_WINDOW* target = ChooseTarget(*report);
  const GUI_POINT point = WndScreenToClientPoint(target, report->Position);
  const GUI_MESSAGE message = MakeMessage(target, GUI_MSG_NONE, point.X, point.Y, report->Buttons, report->Wheel);
  if (moved) ReportMove(message, report->Position);
  if (report->Wheel != 0) PostAs(message, GUI_MSG_POINTER_WHEEL);
  WndPostButtonMessages(message, changed & report->Buttons, GUI_MSG_BUTTON0_DOWN);
  if (const uint32_t released = changed & ~report->Buttons) ReportRelease(message, report->Position, released);
}

GUI_WINDOW* WndHitTest(GUI_WINDOW* root, GUI_POINT position, uint32_t buttons) {
  if (!WndIsVisible(root)) return nullptr;
  for (GUI_WINDOW* child = ChildBelow(*root, nullptr); child != nullptr; child = ChildBelow(*root, child)) {
    if (GUI_WINDOW* hit = WndHitTest(child, position, buttons)) return hit;
  }
  GUI_MESSAGE query = MakeMessage(root, GUI_MSG_HIT_TEST, position.X, position.Y, buttons);
  WndDispatch(&query);
  return query.Out;
}

GUI_WINDOW* WndExchangeHook(GUI_WINDOW* capture) { return std::exchange(gPointer.Capture, capture); }
GUI_WINDOW* WndGetCapture() { return gPointer.Capture; }

GUI_POINT WndGetPointerPosition() { return gPointer.Accepted.value_or(GUI_POINT{}); }

EFI_STATUS WndSetPointerPosition(int32_t x, int32_t y) {
  CURSOR_SERVICE_PROTOCOL* service = CursorService();
  if (service == nullptr) return EFI_UNSUPPORTED;
  const GUI_POINT position = {std::clamp(x, 0, WholeScreen().Right), std::clamp(y, 0, WholeScreen().Bottom)};
  gPointer.Accepted = position;  // a jump is no movement to accelerate
  gPointer.ReportAnyway = true;
  return service->MoveTo(service, position.X, position.Y);
}

void WndSetPointerClip(const GUI_RECT* rect) {
  gPointer.Confinement = rect != nullptr ? std::optional(*rect) : std::nullopt;
  if (CURSOR_SERVICE_PROTOCOL* service = CursorService()) {
    service->SetRange(service, 0, 0, WholeScreen().Right, WholeScreen().Bottom, false);
  }
}

EFI_STATUS WndSetPointerSpeed(uint32_t setting) {
  CURSOR_SERVICE_PROTOCOL* service = CursorService();
  if (service == nullptr) return EFI_UNSUPPORTED;
  const uint32_t speed = setting != 0 ? setting : kDefaultSpeed;
  return service->SetSpeed(service, speed * CurrentScreenSize().Width / kSpeedReferenceWidth);
}

void WndCloseHint() { WndDestroy(WndFindChild(gWindows.Desktop, GUI_WND_HINT_POPUP)); }
