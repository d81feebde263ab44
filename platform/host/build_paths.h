// Where the build has put what the host programs need at run time.
#pragma once

#include <string>

namespace host {

std::string BuildPath(const std::string& relative);
std::string SourcePath(const std::string& relative);

}  // namespace host
