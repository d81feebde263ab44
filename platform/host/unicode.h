// Between the firmware's UCS-2 and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string ToUtf8(std::u16string_view text);

// Malformed bytes, and characters that UCS-2 lacks, become U+FFFD.
std::u16string ToUcs2(std::string_view text);

}  // namespace host
