// The favorites page: for every listed key it holds clones of the question, which edit the question's own value.
#pragma once

#include "protocol/setup_engine.h"

// Adds or removes a question of the engine's current page. Removing one releases its clones, which may include
// `control` itself. EFI_INVALID_PARAMETER for a question that cannot be a favorite.
EFI_STATUS ToggleFavorite(ENGINE_CONTROL_OBJECT* control);

// The engine's hooks.

// Without a page, fills the favorites page. With one, marks the favorites on it.
void RefreshFavoritesPage(ENGINE_ITEM_LIST* page);
// Takes all clones away again; the list stays.
void ClearFavoritesPage();
// Gives the record of a clone the page index of its source.
void MapFavoriteToSourcePage(ENGINE_CONTROL_RECORD* record);

// At the end of a run: the clones go with the engine's pages.
void ForgetFavoritesPage();
