// The user's favorites as the settings record keeps them: keys of form id << 16 | prompt id, from slot 0 without gaps.
#pragma once

#include <cstdint>
#include <span>

#include "uefi/base.h"

// Empty outside a run.
std::span<const uint32_t> FavoriteKeys();

bool IsFavoriteKey(uint32_t key);

// A full list answers EFI_VOLUME_FULL, whether or not it holds the key.
EFI_STATUS FindFavoriteKey(uint32_t key);
// EFI_ACCESS_DENIED for a key that is listed, EFI_VOLUME_FULL when there is no room.
EFI_STATUS AddFavoriteKey(uint32_t key);
// Removes every copy of the key. EFI_INVALID_PARAMETER for a key that is not listed.
EFI_STATUS RemoveFavoriteKey(uint32_t key);
