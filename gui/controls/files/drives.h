// Drive letters. A volume keeps its letter from boot to boot, since the UI settings remember a key for each.
#pragma once

#include <span>

#include "gui/controls/files/volume_list.h"
#include "protocol/volume_browse.h"

// 'A' to 'Z', or 0 when other volumes have taken them all. A volume that has none takes a free one. One that cannot be
// told from others (its key is 0) keeps none, and takes a free letter that no other volume of its list has.
char16_t GetDriveLetter(const VOLUME_LOCATION& volume, const VolumeList& volumes);

// Gives every volume of the list that has a medium a letter, in list order, and notes them as seen. When all 26 are
// taken, a volume that has none takes over the letter of an absent one, the one seen longest ago first.
void AssignDriveLetters(const VolumeList& volumes);

// False when an earlier volume of the list has the same key, as copies of one disk do: a path with the letter names
// that earlier one.
bool OwnsItsLetter(const VOLUME_LOCATION& volume, const VolumeList& volumes);

// Such as "B:STICK (Part.1 of 5EED0001)".
void FormatDriveName(const VOLUME_LOCATION& volume, const VolumeList& volumes, std::span<char16_t> buffer);
