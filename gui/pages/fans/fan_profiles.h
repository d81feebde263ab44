// Fan profiles: the settings of all fans at once, kept in a file or in a slot of the flash that updates leave alone.
#pragma once

#include <cstdint>

#include "lib/bytes.h"

inline constexpr uint32_t FAN_PROFILE_MAGIC = 0x2052514B;  // "KQR "

inline constexpr EFI_STATUS FAN_PROFILE_OTHER_BOARD = 0x8000000000009001;
inline constexpr EFI_STATUS FAN_PROFILE_OTHER_SIZE = 0x8000000000009002;
inline constexpr EFI_STATUS FAN_PROFILE_NOT_A_PROFILE = 0x8000000000009003;

// The profile in a file's bytes, if it can take the place of `current`.
Result<ByteView> FanProfileInFile(ByteView file, ByteView current);

// Asks where, and tells how it went. `onLoaded` runs before that, so that the page behind the message is up to date.
EFI_STATUS SaveLoadFanProfile(bool save, void (*onLoaded)(void* context), void* context);
