#include "platform/host/app/script.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <stdexcept>

#include "platform/host/unicode.h"

namespace host {
namespace {

constexpr const char* kBlanks = " \t\r";

template <size_t Count>
std::array<int, Count> Numbers(const std::string& text) {
  std::istringstream words(text);
  std::array<int, Count> numbers{};
  for (int& number : numbers) words >> number;
  if (words.fail() || !words.eof() || std::ranges::min(numbers) < 0) {
    throw std::runtime_error("expected " + std::to_string(Count) + " number(s), none negative, not \"" + text + "\"");
  }
  return numbers;
}

Point PointIn(const std::string& text) {
  const auto [x, y] = Numbers<2>(text);
  return {x, y};
}

// As in the window: once the firmware has halted, any key switches the board off and on.
void PressKey(Computer& computer, const std::string& name) {
  const std::optional<Keystroke> keystroke = ParseKeystroke(name);
  if (!keystroke) throw std::runtime_error("there is no key \"" + name + "\"");
  if (!computer.IsRunning()) return computer.PowerCycle();
  computer.Press(keystroke->Pressed, keystroke->Held);
}

void Drag(Computer& computer, const std::string& places) {
  const auto [fromX, fromY, toX, toY] = Numbers<4>(places);
  computer.Drag({fromX, fromY}, {toX, toY});
}

void Wait(Computer& computer, const std::string& time) {
  computer.Wait(std::chrono::milliseconds(Numbers<1>(time)[0]));
}

struct Command {
  std::string_view Name;
  void (*Run)(Computer& computer, const std::string& argument);
  bool TakesArgument = true;
};

constexpr Command kCommands[] = {
    {"key", PressKey},
    {"type", [](Computer& computer, const std::string& text) { computer.Type(ToUcs2(text)); }},
    {"move", [](Computer& computer, const std::string& place) { computer.Move(PointIn(place)); }},
    {"click", [](Computer& computer, const std::string& place) { computer.Click(PointIn(place)); }},
    {"drag", Drag},
    {"wait", Wait},
    {"expect", [](Computer& computer, const std::string& text) { computer.WaitFor(ToUcs2(text), {}); }},
    {"screenshot", [](Computer& computer, const std::string& file) { computer.Screenshot(file); }},
    {"power-cycle", [](Computer& computer, const std::string&) { computer.PowerCycle(); }, false},
};

void RunLine(Computer& computer, std::string line) {
  line.erase(line.find_last_not_of(kBlanks) + 1);
  std::istringstream words(line);
  std::string name;
  std::string argument;
  std::getline(words >> name >> std::ws, argument);
  if (name.empty() || name.starts_with('#')) return;

  const Command* command = std::ranges::find(kCommands, name, &Command::Name);
  if (command == std::end(kCommands)) throw std::runtime_error("there is no command \"" + name + "\"");
  if (command->TakesArgument == argument.empty()) {
    throw std::runtime_error(name + (command->TakesArgument ? " needs an argument" : " takes no argument"));
  }
  command->Run(computer, argument);
}

}  // namespace

void RunScript(Computer& computer, std::istream& script) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    try {
      RunLine(computer, line);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
    }
  }
}

}  // namespace host
