/*
 * Keeps the favorites page in step with the list of favorite keys. ToggleFavorite finds a
 * control's key, then either lists it and clones its question into the page, or removes both the
 * clones and the key. RefreshFavoritesPage rebuilds missing clones from the list and marks
 * favorites on other pages. The rows in gFavorites tie each clone or placeholder to its key, which
 * is how removal finds the controls and how a clone is recognised when it is toggled.
 */
#include "gui/pages/favorites/favorites_page.h"

#include <algorithm>

#include "gui/controls/dialogs/message_box.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/composer/clones.h"
#include "gui/engine/composer/new_pages.h"
#include "gui/engine/composer/page_lookup.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/prompt_names.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/favorites/favorites_list.h"
#include "gui/pages/page_view/page_list.h"
#include "lib/result.h"
#include "record/gui_question.h"
#include "record/ui_settings.h"

namespace {

// One key can match several controls. This limits how many of them are cloned, and sizes the row
// table for a full list.
constexpr size_t kMaxControlsPerFavorite = 16;
constexpr uint32_t kNoticeMissingFavorite = 1;
constexpr char16_t kPlaceholderText[] =
    u"WARNING! Pre-defined item not found. Please examine Tarvik for what's supposed to be here.";

// A clone or placeholder, and the key that it stands for.
struct FavoriteRow {
  // Compared and never released through this pointer. The row has to go together with its control,
  // or it would point at freed memory.
  const ENGINE_CONTROL_OBJECT* Control;
  uint32_t Key;
};

struct FavoritesPageState {
  FavoriteRow Rows[FAVORITES_SLOTS * kMaxControlsPerFavorite];
  size_t RowCount;
  EFI_IFR_SUBTITLE Placeholder;
  // The language question has other prompts on other pages. Whichever was cloned stands for them all.
  uint32_t LanguageKey;
};
constinit FavoritesPageState gFavorites = {};

std::span<FavoriteRow> Rows() { return {gFavorites.Rows, gFavorites.RowCount}; }

// The cast keeps the low half of the key: 0x00120034 gives prompt 0x0034.
uint16_t PromptOf(uint32_t key) { return static_cast<uint16_t>(key); }

// 0 when there is no such page.
uint32_t FavoriteKey(const ENGINE_CONTROL_RECORD& record, uint32_t pageIndex) {
  // Once the language question has been cloned, its key answers for it on whatever page it is met.
  if (record.StoreIndex == ENGINE_STORE_LANGUAGE && gFavorites.LanguageKey != 0) return gFavorites.LanguageKey;
  const ENGINE_PAGE_RECORD* page = FormPageRecord(pageIndex);
  return page != nullptr ? MakeFormKey(page->FormId, ControlValueId(&record)) : 0;
}

// A question that the composer has copied to another page may be listed under that one.
uint32_t AlternativeKey(const ENGINE_CONTROL_RECORD& record, uint32_t pageIndex) {
  const uint16_t other = FindAltPage(ControlValueId(&record), static_cast<uint16_t>(pageIndex));
  return other != 0 ? FavoriteKey(record, other) : 0;
}

// Sets or clears the mark on the question that the key names, on both of its pages.
void MarkSources(uint32_t key, bool favorite) {
  const auto mark = [favorite](std::span<ENGINE_CONTROL_OBJECT*> controls) {
    for (ENGINE_CONTROL_OBJECT* control : controls) {
      // Only the favorite bit changes. The word also carries the source page, which
      // MapFavoriteToSourcePage reads.
      control->UserWord = (control->UserWord & ~ENGINE_USER_FAVORITE) | (favorite ? ENGINE_USER_FAVORITE : 0);
    }
  };
  ENGINE_PAGE_OBJECT* page = nullptr;
  const std::span<ENGINE_CONTROL_OBJECT*> sources = FindControlsByKeyEx(FormKeyFormId(key), PromptOf(key), &page);
  // The page pointer starts as null and is used below, so a key that matches nothing has to leave
  // here.
  if (sources.empty()) return;
  mark(sources);
  if (const uint16_t other = FindAltPage(PromptOf(key), page->Record.PageIndex)) {
    mark(FindControlsByKey(other, PromptOf(key)));
  }
}

// Notes the key of what `append` adds to the page.
template <typename Append>
EFI_STATUS AppendFor(uint32_t key, ENGINE_ITEM_LIST& page, Append append) {
  // Room is checked before anything is appended, so no control gets onto the page without a row to
  // remove it by. A successful append that added nothing gets no row.
  if (gFavorites.RowCount == std::size(gFavorites.Rows)) return EFI_OUT_OF_RESOURCES;
  const uint32_t before = page.ControlCount;
  RETURN_IF_ERROR(append());
  if (page.ControlCount > before) gFavorites.Rows[gFavorites.RowCount++] = {page.All().back(), key};
  return EFI_SUCCESS;
}

void AppendPlaceholder(ENGINE_ITEM_LIST& page, uint32_t key) {
  EFI_IFR_SUBTITLE& placeholder = gFavorites.Placeholder;
  // The string is created for the first placeholder and shared by later ones, until
  // ForgetFavoritesPage clears it.
  if (placeholder.Statement.Prompt == 0) {
    placeholder = {.Header = {.OpCode = EFI_IFR_SUBTITLE_OP, .Length = sizeof placeholder},
                   .Statement = {.Prompt = gEngine.Services->NewString(gEngine.DynamicHandle, kPlaceholderText)}};
  }
  AppendFor(key, page, [&] { return AppendIfrData(&page, &placeholder.Header); });
  WndPostMessage(gWindows.Desktop, GUI_MSG_PENDING_ENGINE_NOTICE, kNoticeMissingFavorite);
}

EFI_STATUS CloneFavoriteIntoPage(ENGINE_ITEM_LIST& page, uint32_t key) {
  // Copied, since the array that they are found in moves if it is the one that grows.
  ENGINE_CONTROL_OBJECT* sources[kMaxControlsPerFavorite];
  const std::span<ENGINE_CONTROL_OBJECT*> found = FindControlsByKeyEx(FormKeyFormId(key), PromptOf(key));
  const size_t count = std::min(found.size(), std::size(sources));
  std::copy_n(found.begin(), count, sources);
  if (count == 0) {
    AppendPlaceholder(page, key);
    return EFI_NOT_FOUND;
  }
  for (ENGINE_CONTROL_OBJECT* source : std::span(sources, count)) {
    RETURN_IF_ERROR(AppendFor(key, page, [&] { return CloneControlIntoPage(&page, source, ENGINE_USER_FAVORITE); }));
    // From now on FavoriteKey gives this key for the language question.
    if (source->Record.StoreIndex == ENGINE_STORE_LANGUAGE) gFavorites.LanguageKey = key;
  }
  MarkSources(key, true);
  return EFI_SUCCESS;
}

void RemoveClonedControl(ENGINE_ITEM_LIST& page, const ENGINE_CONTROL_OBJECT* clone) {
  const std::span<ENGINE_CONTROL_OBJECT*> controls = page.All();
  const auto place = std::ranges::find(controls, clone);
  if (place == controls.end()) return;
  ENGINE_CONTROL_OBJECT* control = *place;
  // Controls after the removed one move up a row. This runs before the shift, while place still
  // marks the removed control.
  for (ENGINE_CONTROL_OBJECT* later : std::span(place + 1, controls.end())) --later->Row;
  std::shift_left(place, controls.end(), 1);
  controls.back() = nullptr;
  --page.ControlCount;

  // Windows are told first, while the control still exists, so that they can let go of it before
  // it is released.
  WndSendToDescendants(gWindows.Desktop, GUI_MSG_CONTROL_RELEASED, control);
  control->Methods->Release(control, true);
}

void RemoveFavoriteFromPage(ENGINE_ITEM_LIST& page, uint32_t key) {
  // The controls go first, as the rows are what names them; only then are the rows packed and the
  // count lowered.
  for (const FavoriteRow& row : Rows()) {
    if (row.Key == key) RemoveClonedControl(page, row.Control);
  }
  gFavorites.RowCount -= std::ranges::remove(Rows(), key, &FavoriteRow::Key).size();
  MarkSources(key, false);
  gEngine.App->ClearBuffer = true;
  gEngine.App->Redraw = true;
}

// The boot order is refused, and so is a marked submenu that leads to the favorites page itself.
// Another submenu is refused only if it has an action whose target is pinned.
bool CanBeFavorite(const ENGINE_CONTROL_OBJECT& control, const ENGINE_ITEM_LIST& favorites) {
  const ENGINE_CONTROL_RECORD& record = control.Record;
  if (record.StoreIndex == ENGINE_STORE_BOOT_ORDER) return false;
  if (record.Type != ENGINE_CONTROL_SUBMENU) return true;
  if (control.SubmenuStyle == ENGINE_SUBMENU_MARKED) return record.TargetPageIndex != favorites.PageIndex;
  const ENGINE_ACTION_TARGET* target = nullptr;
  const bool acts = gEngine.Utilities->GetActionTarget(&record, &target) != ENGINE_ACTION_TARGET::kNone;
  return !acts || target == nullptr || target->Pinned != 1;
}

// Gives the key under which the control is, or would be, listed, and answers as FindFavoriteKey does.
EFI_STATUS LookUp(const ENGINE_CONTROL_OBJECT& control, uint32_t pageIndex, uint32_t* key) {
  // A clone or placeholder already knows its key. Deriving one from the page it stands on would
  // name the favorites form and not the question's source.
  if (const auto row = std::ranges::find(Rows(), &control, &FavoriteRow::Control); row != Rows().end()) {
    *key = row->Key;
    return EFI_SUCCESS;
  }
  *key = FavoriteKey(control.Record, pageIndex);
  const EFI_STATUS status = FindFavoriteKey(*key);
  const uint32_t alternative = AlternativeKey(control.Record, pageIndex);
  // A full list is reported at once, so toggling a source question then brings the warning even if
  // it is listed. If neither key is listed, the alternative is what the caller adds.
  if (status != EFI_NOT_FOUND || alternative == 0) return status;
  *key = alternative;
  return FindFavoriteKey(*key);
}

void MarkFavoritesOn(const ENGINE_ITEM_LIST& page) {
  for (ENGINE_CONTROL_OBJECT* control : page.All()) {
    // Marks are only set here; clearing them is left to MarkSources.
    if (IsFavoriteKey(FavoriteKey(control->Record, page.PageIndex)) ||
        IsFavoriteKey(AlternativeKey(control->Record, page.PageIndex))) {
      control->UserWord |= ENGINE_USER_FAVORITE;
    }
  }
}

// An action leads nowhere: its target is the page that it stands on.
void KeepActionsOn(const ENGINE_ITEM_LIST& page) {
  for (ENGINE_CONTROL_OBJECT* control : page.All()) {
    if (control->Record.Type == ENGINE_CONTROL_SUBMENU && control->SubmenuStyle == ENGINE_SUBMENU_EXEC) {
      control->Record.TargetPageIndex = static_cast<uint16_t>(page.PageIndex);
    }
  }
}

}  // namespace

EFI_STATUS ToggleFavorite(ENGINE_CONTROL_OBJECT* control) {
  ENGINE_ITEM_LIST* favorites = GetFavoritesPage();
  const uint32_t page = gEngine.App->CurrentPage;
  // The current page must have an item list too, since the key is derived from that page.
  if (control == nullptr || favorites == nullptr || PageFirstItemList(FormPageObject(page)) == nullptr ||
      !CanBeFavorite(*control, *favorites)) {
    return EFI_INVALID_PARAMETER;
  }

  uint32_t key = 0;
  const EFI_STATUS status = LookUp(*control, page, &key);
  if (status == EFI_VOLUME_FULL) {
    CtlMessageBox(STR_TOO_MANY_FAVORITES, STR_ATTENTION, MESSAGE_BOX_ICON_WARNING);
    return status;
  }
  if (status == EFI_SUCCESS) {
    // Clones, marks and rows are taken away before the key leaves the list. RemoveFavoriteKey's
    // answer is what the caller gets.
    RemoveFavoriteFromPage(*favorites, key);
    return RemoveFavoriteKey(key);
  }
  RETURN_IF_ERROR(AddFavoriteKey(key));
  gEngine.App->Redraw = true;
  // The key stays listed even if its question cannot be found: the page then shows a placeholder
  // and the answer is EFI_NOT_FOUND.
  return CloneFavoriteIntoPage(*favorites, key);
}

// With a page, marks its favorites and pins its actions; the favorites page skips the marking
// because its clones are created marked. With null, fills the favorites page, passing over keys
// that already have rows, so repeated calls add no duplicates.
void RefreshFavoritesPage(ENGINE_ITEM_LIST* page) {
  ENGINE_ITEM_LIST* favorites = GetFavoritesPage();
  if (page != nullptr) {
    if (page != favorites) MarkFavoritesOn(*page);
    KeepActionsOn(*page);
  } else if (favorites != nullptr) {
    for (const uint32_t key : FavoriteKeys()) {
      if (std::ranges::count(Rows(), key, &FavoriteRow::Key) == 0) CloneFavoriteIntoPage(*favorites, key);
    }
  }
  gEngine.App->Redraw = true;
}

// Takes the last row's key with all its rows until none is left. The keys stay in the settings, so
// RefreshFavoritesPage with null can build the page again.
void ClearFavoritesPage() {
  ENGINE_ITEM_LIST* favorites = GetFavoritesPage();
  if (favorites == nullptr) return;
  while (!Rows().empty()) RemoveFavoriteFromPage(*favorites, Rows().back().Key);
  favorites->SelectedRow = -1;
  gEngine.App->ClearBuffer = true;
  gEngine.App->Redraw = true;
}

// Redirects a record from the page it was cloned to back to the page it came from. The first
// control with the same prompt decides; a source of 0 leaves the record unchanged.
void MapFavoriteToSourcePage(ENGINE_CONTROL_RECORD* record) {
  if (record == nullptr || gEngine.App == nullptr) return;
  const uint16_t prompt = ControlValueId(record);
  const ENGINE_ITEM_LIST* page = PageFirstItemList(FormPageObject(record->PageIndex));
  if (prompt == 0 || page == nullptr) return;
  for (const ENGINE_CONTROL_OBJECT* control : page->All()) {
    if (!ControlMatchesId(control, prompt)) continue;
    const uint64_t source = (control->UserWord & ENGINE_USER_SOURCE_PAGE_MASK) >> ENGINE_USER_SOURCE_PAGE_SHIFT;
    if (source != 0) record->PageIndex = static_cast<uint16_t>(source);
    return;
  }
}

// Releases no controls and clears no marks, unlike ClearFavoritesPage. It suits the moment when
// the controls and strings are already gone and the stored pointers and string id must not be used
// again.
void ForgetFavoritesPage() {
  gFavorites.RowCount = 0;
  gFavorites.Placeholder = {};
  gFavorites.LanguageKey = 0;
}
