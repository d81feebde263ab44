// The firmware volumes of an image, and their files. A length that leaves its volume or the image is an error.
#pragma once

#include "fw_update/image/image_bytes.h"

// What a header whose length cannot hold the header itself means: that the image is damaged, or, where such bytes may
// be anybody's, that no volume begins there.
enum class ShortVolume : uint8_t { Refused, NoVolume };

// The volume that begins at the position; nothing when no header with a valid checksum lies there.
Result<std::optional<Extent>> FvVolumeAt(const ImageBytes& image, uint32_t position,
                                         ShortVolume shortVolume = ShortVolume::Refused);

// The first file of that name, with its header; an empty extent when there is none.
Result<Extent> FvFindFileByGuid(const ImageBytes& image, Extent volume, const EFI_GUID& name);

// These two are for an image in memory.
bool FvFilesChecksumValid(const ImageBytes& image, Extent volume);
void FvRepairDataChecksum(const ImageBytes& image, Extent file);
