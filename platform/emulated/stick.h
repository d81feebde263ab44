// Files on the stick that the running image came from, under firmware that is not ours.
#pragma once

#include "lib/pool.h"
#include "lib/print.h"
#include "uefi/file_system.h"

namespace stick {

// The stick's device, which the launcher loads the other images from.
Result<EFI_HANDLE> Device();

// Fills `into` from the start of the file, which must be exactly that long.
EFI_STATUS ReadInto(const char16_t* name, MutableByteView into);
// The whole file.
Result<PoolBytes> Read(const char16_t* name);
// Replaces the file, or makes it.
EFI_STATUS Write(const char16_t* name, ByteView bytes);
bool Exists(const char16_t* name);

// A line on the firmware's error console, which is the serial port.
void Say(const char16_t* text);

inline constexpr size_t kSayLength = 400;

// A formatted line; what goes beyond kSayLength characters is cut.
template <typename... Arguments>
void Say(std::u16string_view format, const Arguments&... arguments) {
  char16_t line[kSayLength];
  Print(line, format, arguments...);
  Say(line);
}

}  // namespace stick
