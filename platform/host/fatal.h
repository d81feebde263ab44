// For faults after which the process cannot go on: the operating system refuses memory, or firmware breaks the rules.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/sanitizer.h"

namespace host {

[[noreturn]] inline void Fatal(const std::string& message) {
  std::fprintf(stderr, "virtual board: %s\n", message.c_str());
  sanitizer::PrintStack();
  std::abort();
}

}  // namespace host
