// The art, as tools/theme_art generates it at build time.
#pragma once

#include <cstdint>
#include <span>

// An HII package list with one image package.
extern constinit const std::span<const uint8_t> gArtPackageList;
// Ascending. Entry n is the image id of HII image n + 1.
extern constinit const std::span<const uint32_t> gArtImageIds;
