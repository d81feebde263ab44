// Scripts for the board without a window: one command a line, with # for comments.
#pragma once

#include <istream>
#include <string_view>

#include "platform/host/computer.h"

namespace host {

inline constexpr std::string_view kScriptHelp = R"(A script has one command a line:
  key F10, key Ctrl+F6   press a key
  type TEXT              type the text
  move X Y               move the pointer
  click X Y              click there
  drag X Y X Y           drag from one place to the other
  wait MS                let milliseconds pass
  expect TEXT            fail unless the text is on the screen
  screenshot FILE.png    save the screen
  power-cycle            switch off and on)";

// Throws std::runtime_error, with the line's number, at the first line that is wrong or fails.
void RunScript(Computer& computer, std::istream& script);

}  // namespace host
