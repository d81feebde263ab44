// The image resource file in the firmware volume, which carries the fonts.
#pragma once

#include "lib/bytes.h"

inline constexpr EFI_GUID gStandardImageFileGuid = Guid("8A0A450A-BEE9-42C1-9549-2BB8296AB3C3");
inline constexpr EFI_GUID gAlternativeImageFileGuid = Guid("8CD9CBB3-21C5-4D23-A184-975044DF5DCF");

// Loads the file that the theme asks for and sets up the fonts for the current resolution. Without a file no text can
// be drawn.
void GfxLoadImageResources();
void GfxUnloadImageResources();

// The same from a file's content. Records that do not decode are left out.
EFI_STATUS GfxLoadImageRecords(ByteView records, bool wideScreen);
