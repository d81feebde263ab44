#include "platform/host/build_paths.h"

namespace host {

std::string BuildPath(const std::string& relative) { return BUILD_DIRECTORY "/" + relative; }
std::string SourcePath(const std::string& relative) { return SOURCE_DIRECTORY "/" + relative; }

}  // namespace host
