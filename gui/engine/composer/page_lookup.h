// Finding the engine's page objects and controls by form id and key, either of which may be a pre-defined name.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/setup_engine.h"

// The controls of the first page that matches, or null. `page` is optional.
ENGINE_ITEM_LIST* GetPageById(uint16_t formId, ENGINE_PAGE_OBJECT** page = nullptr);
// Null when the engine has no favorites page.
ENGINE_ITEM_LIST* GetFavoritesPage();

// The first control that matches and the matching ones directly behind it. Each gets its position on the page written
// into its user word. The span lies in the page's control array, which moves when the page grows.
std::span<ENGINE_CONTROL_OBJECT*> FindControlsByKey(uint32_t pageIndex, uint16_t key);
// The same on the first page with that form id that has any.
std::span<ENGINE_CONTROL_OBJECT*> FindControlsByKeyEx(uint16_t formId, uint16_t key,
                                                      ENGINE_PAGE_OBJECT** page = nullptr);
