// Which modules the build made for this program, so that it never boots one that is left over or out of date.
#pragma once

#include <string>

// Names parted by blanks; empty for all. The build defines it in each program.
extern const char kProgramModules[];

namespace host {

inline bool IsBuiltForThisProgram(const std::string& module) {
  return kProgramModules[0] == '\0' || (" " + std::string(kProgramModules) + " ").contains(" " + module + " ");
}

}  // namespace host
