/*
 * Keeps the favorites in the settings record's slots, packed from the front, with 0 marking the
 * first free one.
 */
#include "gui/pages/favorites/favorites_list.h"

#include <algorithm>

#include "gui/engine/settings/ui_settings.h"

namespace {

// Without settings there are no slots, so the list is empty and full at once: lookups and
// additions then answer EFI_VOLUME_FULL.
std::span<uint32_t> Slots() { return UiSettings() != nullptr ? UiSettings()->Favorites : std::span<uint32_t>(); }
std::span<uint32_t> UsedSlots() { return {Slots().begin(), std::ranges::find(Slots(), 0U)}; }
bool IsFull() { return UsedSlots().size() == Slots().size(); }

}  // namespace

std::span<const uint32_t> FavoriteKeys() { return UsedSlots(); }

bool IsFavoriteKey(uint32_t key) { return std::ranges::count(UsedSlots(), key) != 0; }

EFI_STATUS FindFavoriteKey(uint32_t key) {
  if (IsFull()) return EFI_VOLUME_FULL;
  return IsFavoriteKey(key) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS AddFavoriteKey(uint32_t key) {
  if (IsFavoriteKey(key)) return EFI_ACCESS_DENIED;
  if (IsFull()) return EFI_VOLUME_FULL;
  Slots()[UsedSlots().size()] = key;
  return EFI_SUCCESS;
}

// Every copy goes: a record from elsewhere may hold one twice, and a copy left behind keeps the favorite.
EFI_STATUS RemoveFavoriteKey(uint32_t key) {
  const std::span<uint32_t> used = UsedSlots();
  // Removing 5 from 5, 7, 5 moves 7 to the front, and the fill below clears the tail: 7, 0, 0.
  const auto kept = std::remove(used.begin(), used.end(), key);
  if (kept == used.end()) return EFI_INVALID_PARAMETER;
  std::fill(kept, used.end(), 0U);
  return EFI_SUCCESS;
}
