// Drive letters. A volume keeps its letter from boot to boot, since the UI settings remember a key for each.
#pragma once

#include <span>

#include "protocol/volume_browse.h"

// 'A' to 'Z', or 0 when other volumes have taken them all. A letter is never given back.
char16_t GetDriveLetter(const VOLUME_LOCATION& volume);

// Such as "B:STICK (Part.1 of 5EED0001)".
void FormatDriveName(const VOLUME_LOCATION& volume, std::span<char16_t> buffer);
