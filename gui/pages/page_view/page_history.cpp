// The page list's ways from page to page: tabs, the history and its crumbs, the favorites and search hits.
#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/util/scaling.h"
#include "gui/pages/page_view/breadcrumbs.h"
#include "gui/pages/page_view/page_list_window.h"

namespace {

constexpr int32_t kCrumbsY = 168;
constexpr uint32_t kFavoritesTab = 0;

// FormPageCount() when there is none.
uint32_t FavoritesPageIndex() {
  uint32_t page = 0;
  while (page < FormPageCount() && FormPageRecord(page)->FormId != kEngineFavoritesFormId) ++page;
  return page;
}

}  // namespace

// Goes to a tab's page and forgets the way back. A number past the last tab is ignored.
void PageList::SelectTab(uint32_t tab) {
  if (tab >= EngineTabs().size()) return;
  if (ENGINE_TAB_LIST& tabs = *EngineTabList(); tabs.Callback != nullptr && tabs.Request != nullptr) {
    // CurrentPage is read from the request after the callback has run, so a page that the callback
    // puts there wins over the tab's own.
    tabs.Request->PageIndex = tabs.Entries[tab].PageIndex;
    tabs.Callback(tabs.CallbackContext, &tabs, tabs.Request);
    gEngine.App->CurrentPage = tabs.Request->PageIndex;
  }
  // Callers that want entries in the history have to append them after this call, as
  // GoToFavorites() and GoToSearchPath() do.
  state_.HistoryCount = 0;
  state_.CurrentTab = static_cast<int32_t>(tab);
  StartAfresh();
  WndPostMessage(window_.Parent, GUI_MSG_SELECT_TAB, tab);
}

// Wraps at both ends. Adding the count first keeps the sum from going negative: with 5 tabs, a
// step of -1 from tab 0 gives (0 + 5 - 1) % 5 = 4.
void PageList::StepTab(Direction direction) {
  const auto count = static_cast<int32_t>(EngineTabs().size());
  if (count != 0) SelectTab((state_.CurrentTab + count + static_cast<int32_t>(direction)) % count);
}

// A full history drops its oldest entry, so the latest steps can still be retraced.
void PageList::AppendHistory(PAGE_HISTORY_ENTRY entry) {
  if (state_.HistoryCount == PAGE_LIST_STATE::kMaxHistory) {
    std::shift_left(std::begin(state_.History), std::end(state_.History), 1);
    --state_.HistoryCount;
  }
  state_.History[state_.HistoryCount++] = entry;
}

// Coming to a page that is already on the way back cuts the loop out.
void PageList::PushHistory(uint32_t newPage, uint32_t oldPage) {
  // Set before the test below, so that a push of the same page still rebuilds the list.
  state_.Rebuild = true;
  if (newPage == oldPage) return;
  // With 3, 7, 9 in the history, going from 12 to 7 matches at depth 1: the count becomes 1, and
  // Back then leads to 3.
  for (int32_t depth = state_.HistoryCount - 1; depth >= 0; --depth) {
    if (state_.History[depth].Page != newPage) continue;
    state_.HistoryCount = depth;
    return;
  }
  AppendHistory({.Page = static_cast<uint16_t>(oldPage)});
}

// True when the request has been dealt with. With no history left, search results decline it,
// while the ordinary list asks the desktop to discard and exit.
bool PageList::PageHistoryBack() {
  if (state_.HistoryCount == 0) {
    if (IsSearchResults()) return false;
    WndPostMessage(gWindows.Desktop, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_DISCARD_AND_EXIT);
    return true;
  }
  const PAGE_HISTORY_ENTRY entry = state_.History[--state_.HistoryCount];
  if (entry.FromEasyMode) WndPostMessage(gWindows.Desktop, GUI_MSG_ENGINE_SWITCH_MODE, false);
  if (entry.TabPlusOne != 0) Post(GUI_MSG_SELECT_TAB, entry.TabPlusOne - 1);
  gEngine.App->CurrentPage = entry.Page;
  StartAfresh();
  return true;
}

// Takes the entries off one by one, so that a change of tab or mode noted in any of them is acted
// on. The depth must not be negative, since an empty history has nothing to take off and the loop
// would not end.
void PageList::BackToDepth(int32_t depth) {
  while (depth < state_.HistoryCount) PageHistoryBack();
}

void PageList::GoToFavorites() {
  const uint32_t favorites = FavoritesPageIndex();
  if (favorites == FormPageCount()) return;
  // After StartAfresh() no page counts as shown until the next refresh; CurrentPage then stands in
  // for it. The entry is filled in before SelectTab() changes both.
  const bool shown = state_.ShownPage != PAGE_LIST_STATE::kNone;
  PAGE_HISTORY_ENTRY entry = {.Page = static_cast<uint16_t>(shown ? state_.ShownPage : gEngine.App->CurrentPage),
                              .FromEasyMode = !WndIsVisible(gWindows.AdvancedScreen)};
  if (entry.FromEasyMode) WndPostMessage(gWindows.EasyScreen, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_EASY_MODE_SWITCH);
  if (state_.CurrentTab != kFavoritesTab) {
    // One more than the tab's number, so that 0 can mean that the tab stayed the same.
    entry.TabPlusOne = static_cast<uint8_t>(state_.CurrentTab + 1);
    SelectTab(kFavoritesTab);
  }
  // Only after SelectTab(), which sets CurrentPage to the tab's page and empties the history.
  gEngine.App->CurrentPage = favorites;
  AppendHistory(entry);
  StartAfresh();
  // Called directly because Idle() passes over a hidden list, and the switch from the easy mode
  // has only been posted.
  RefreshPageList();
}

// Expects CurrentPage to be the target already. The path holds the pages above it, the nearest
// first and the root last; an empty path makes the target its own root.
void PageList::GoToSearchPath(std::span<const uint16_t> path, FOCUS_KEY key) {
  const uint32_t target = gEngine.App->CurrentPage;
  const uint32_t root = path.empty() ? target : path.back();
  const std::span<const ENGINE_TAB_ENTRY> tabs = EngineTabs();
  const auto tab = std::ranges::find(tabs, root, &ENGINE_TAB_ENTRY::PageIndex);
  if (tab != tabs.end() && tab - tabs.begin() != state_.CurrentTab) SelectTab(tab - tabs.begin());
  // SelectTab() may have replaced it with the tab's page.
  gEngine.App->CurrentPage = target;

  state_.HistoryCount = 0;
  // Read from its end, so a path of 9, 7, 3 is stored as 3, 7, 9 and Back leads to 9 first.
  for (size_t i = path.size(); i-- > 0;) AppendHistory({.Page = path[i]});
  // The refresh to come builds the rows with the page's saved key, which is how the hit's key gets
  // there.
  if (target < FormPageCount()) SaveKey(static_cast<int32_t>(target), key);
  StartAfresh();
}

void PageList::BuildBreadcrumbs() const {
  GUI_WINDOW* screen = window_.Parent;
  for (GUI_WINDOW& child : ChildrenOf(screen)) {
    // This catches the separators too: their 0x200 lies within the bits that CrumbDepth() masks
    // off.
    if (IsCrumbId(child.Id)) WndDestroy(&child);
  }
  // A jump from another tab or from the easy mode stays in the history for Back, but is no step of the way down to
  // the shown page, so the crumbs start after the last one. Each keeps the number of its step.
  int32_t first = 0;
  for (int32_t depth = 0; depth < state_.HistoryCount; ++depth) {
    const PAGE_HISTORY_ENTRY& entry = state_.History[depth];
    if (entry.TabPlusOne != 0 || entry.FromEasyMode) first = depth + 1;
  }
  GUI_POINT next = {window_.Rect.Left, GfxScaleY(kCrumbsY)};
  for (int32_t depth = first; depth < state_.HistoryCount; ++depth) {
    CreateCrumbButton(GUI_WND_CRUMB + depth, screen, &next, state_.History[depth].Page);
    CreateCrumbSeparator(GUI_WND_CRUMB_SEPARATOR + depth, screen, &next);
  }
  const auto shown = static_cast<uint32_t>(state_.ShownPage);
  // The shown page ends the path, disabled and without a separator. Its depth is the history's
  // length.
  WndEnable(CreateCrumbButton(GUI_WND_CRUMB + state_.HistoryCount, screen, &next, shown), false);
}

void GoToFavoritesPage() {
  GUI_WINDOW* list = WndFindChild(gWindows.AdvancedScreen, GUI_WND_PAGE_LIST);
  if (list == nullptr) return;
  // With the easy mode in front, the favorites do not count as reached even if they are the
  // current page, so the jump still brings the advanced screen up.
  const bool alreadyThere = gEngine.App->CurrentPage == FavoritesPageIndex() && WndIsVisible(gWindows.AdvancedScreen);
  if (!alreadyThere) WndSendId(list, GUI_MSG_PAGE_GO_FAVORITES);
}
