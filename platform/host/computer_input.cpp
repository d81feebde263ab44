// The computer as a person meets it: keys, the pointer, and what can be read on the screen.
#include <algorithm>
#include <ranges>

#include "platform/host/computer.h"
#include "platform/host/hardware.h"
#include "platform/host/unicode.h"

namespace host {
namespace {

using namespace std::chrono_literals;

// The setup hides the pointer, and ignores it, for 60 ms after a key that repeats.
constexpr Duration kHandToMouse = 70ms;
// It takes two clicks for a double click unless the pointer has been more than 4 pixels away between them.
constexpr int kNudge = 6;
constexpr int kDragSteps = 4;

std::u16string_view Trim(std::u16string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}

}  // namespace

size_t Computer::UnreadInput() const {
  return hardware_->Keyboard.Unread() + hardware_->Tablet.Unread() + hardware_->Mouse.Unread();
}

void Computer::Press(Key key, Modifier held) {
  hardware_->Keyboard.Push({.Pressed = key, .Held = held});
  Settle();
  lastKey_ = Now();
}

void Computer::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

void Computer::Move(Point to) {
  if (lastKey_) Wait(*std::exchange(lastKey_, std::nullopt) + kHandToMouse - Now());
  hardware_->Tablet.MoveTo(to);
  Settle();
}

void Computer::ButtonDown(Button button) {
  hardware_->Tablet.SetButton(button, true);
  Settle();
}

void Computer::ButtonUp(Button button) {
  hardware_->Tablet.SetButton(button, false);
  Settle();
}

void Computer::PressButton(Button button) {
  const int boot = bootCount_;
  ButtonDown(button);
  if (bootCount_ == boot && IsRunning()) ButtonUp(button);
}

// Moves to where the next click is to be, in such a way that it does not pair up with the last one.
void Computer::Approach(Point at) {
  if (lastClick_ && std::abs(lastClick_->X - at.X) < kNudge && std::abs(lastClick_->Y - at.Y) < kNudge) {
    Move({lastClick_->X + (lastClick_->X < kNudge ? kNudge : -kNudge), at.Y});
  }
  Move(at);
  lastClick_ = at;
}

void Computer::Click(Point at, Button button) {
  Approach(at);
  PressButton(button);
}

void Computer::DoubleClick(Point at) {
  Click(at);
  PressButton(Button::Left);
}

void Computer::Drag(Point from, Point to) {
  Approach(from);
  ButtonDown();
  for (int step = 1; step <= kDragSteps; ++step) {
    Move({from.X + (to.X - from.X) * step / kDragSteps, from.Y + (to.Y - from.Y) * step / kDragSteps});
  }
  ButtonUp();
  lastClick_ = to;
}

void Computer::Scroll(int notchesDown) {
  for (int notch = 0; notch < std::abs(notchesDown); ++notch) {
    hardware_->Mouse.Push(0, 0, notchesDown > 0 ? 1 : -1);
    Settle();
  }
}

void Computer::MoveBy(int right, int down) {
  hardware_->Mouse.Push(right, down, 0);
  Settle();
}

std::optional<ScreenText> Computer::FindText(std::u16string_view text) const {
  std::optional<ScreenText> partial;
  for (const ScreenText& shown : std::views::reverse(Texts())) {
    if (Trim(shown.Text) == Trim(text)) return shown;
    if (!partial && shown.Text.contains(text)) partial = shown;
  }
  return partial;
}

std::optional<Point> Computer::Locate(std::u16string_view text) {
  if (const std::optional<ScreenText> found = FindText(text)) return found->Centre();
  Report("\"" + ToUtf8(text) + "\" is not on the screen, which shows:\n" + DescribeScreen());
  return std::nullopt;
}

void Computer::Move(std::u16string_view text) {
  if (const std::optional<Point> at = Locate(text)) Move(*at);
}

void Computer::Click(std::u16string_view text, Button button) {
  if (const std::optional<Point> at = Locate(text)) Click(*at, button);
}

void Computer::DoubleClick(std::u16string_view text) {
  if (const std::optional<Point> at = Locate(text)) DoubleClick(*at);
}

void Computer::WaitFor(std::u16string_view text, Duration limit) {
  if (WaitUntil([&] { return Shows(text); }, limit)) {
    Settle();
  } else {
    Locate(text);
  }
}

std::string Computer::DescribeScreen() const {
  std::vector<ScreenText> texts = Texts();
  std::ranges::sort(texts, {}, [](const ScreenText& text) { return std::pair(text.Area.Top, text.Area.Left); });
  std::string lines;
  for (const ScreenText& text : texts) {
    lines +=
        "  " + std::to_string(text.Area.Left) + "," + std::to_string(text.Area.Top) + "  " + ToUtf8(text.Text) + "\n";
  }
  return lines.empty() ? "  no text\n" : lines;
}

void Computer::Screenshot(const std::string& pngFile) {
  if (!Frame().Save(pngFile)) Report("cannot write " + pngFile);
}

}  // namespace host
