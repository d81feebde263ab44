// The page list from the inside: its state, and the handlers that the files of this folder share out.
#pragma once

#include <span>

#include "gui/engine/window/window.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/page_view/page_values.h"
#include "protocol/setup_engine.h"

struct PAGE_HISTORY_ENTRY {
  uint16_t Page;
  uint8_t TabPlusOne;  // 0: the step did not change the tab
  bool FromEasyMode;
};

struct PAGE_LIST_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_PAGE_LIST;
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kMaxHistory = 16;
  static constexpr int32_t kMaxRows = 256;
  static constexpr int32_t kMaxPages = 512;

  struct Tables {
    GUI_WINDOW* Rows[kMaxRows];
    FOCUS_KEY SavedKeys[kMaxPages];  // by page index: the question that last had the focus there
  };

  int32_t RowCount;
  int32_t RowsPerScreen;
  int32_t RowHeight;
  int32_t CurrentTab;
  int32_t ScrollBarWidth;
  int32_t HistoryCount;
  PAGE_HISTORY_ENTRY History[kMaxHistory];  // oldest first
  int32_t ShownPage;                        // kNone makes the next refresh start afresh
  uint32_t AnimationTimer;
  Tables* Table;            // owned; null when memory was short, and then there are no rows
  ENGINE_ITEM_LIST* Items;  // also holds the selection and the first visible row
  bool Rebuild;             // look at the engine again when the loop is next idle
};

class PageList : public WindowWith<PAGE_LIST_STATE> {
 public:
  enum class Direction : int8_t { Backwards = -1, Forwards = 1 };

  using WindowWith::WindowWith;

  // page_list.cpp: following the engine.
  void CreatePageList();
  void Destroy();
  void LayOut();
  void Idle();
  void StartAfresh();
  void RebuildNow(const ENGINE_PAGE_OBJECT* page);
  bool PageListKey(uint32_t key, uint32_t modifiers);

  // page_rows.cpp
  void BuildPageRows(FOCUS_KEY wanted);
  void Animate() const;

  // page_selection.cpp. The steps return false where they leave the key to the option search.
  GUI_RESULT QueryFocus(GUI_MESSAGE& message);
  void OnRowFocused(GUI_WINDOW* row);
  bool StepSelection(Direction direction);
  void SelectRow(int32_t index);

  // page_history.cpp
  void SelectTab(uint32_t tab);
  void PushHistory(uint32_t newPage, uint32_t oldPage);
  bool PageHistoryBack();
  void BackToDepth(int32_t depth);
  void GoToFavorites();
  void GoToSearchPath(std::span<const uint16_t> path, FOCUS_KEY key);

  // page_list_painting.cpp
  void PaintPageList(const GUI_MESSAGE& message) const;

 private:
  bool IsSearchResults() const { return window_.Id == GUI_WND_SEARCH_RESULTS; }
  GUI_WINDOW* ScrollBar() const { return WndFindChild(&window_, GUI_WND_PAGE_SCROLL_BAR); }
  std::span<GUI_WINDOW*> Rows() const {
    return {state_.Table != nullptr ? state_.Table->Rows : nullptr, static_cast<size_t>(state_.RowCount)};
  }
  // These two need rows.
  int32_t& Selection() const { return state_.Items->SelectedRow; }
  int32_t FirstVisible() const { return static_cast<int32_t>(state_.Items->FirstVisibleRow); }
  // Null unless there is a selection.
  GUI_WINDOW* SelectedRow() const;

  void RefreshPageList();
  void UpdateKeyHintRow();
  void SetRowsPerScreen(int32_t top, int32_t rows);
  FOCUS_KEY SavedKey(int32_t page) const;
  void SaveKey(int32_t page, FOCUS_KEY key) const;

  void DestroyRows();
  void AddRows(uint32_t controlIndex, FOCUS_KEY wanted);
  void SettleSelection();
  void UpdateScrollBar() const;

  void ScrollTo(int32_t firstVisible) const;
  void ScrollIntoView(int32_t index) const;
  int32_t FindInteractiveRow(int32_t from, Direction direction) const;
  void Select(int32_t index);
  void SelectInteractiveRow(int32_t index, Direction direction);
  void JumpPage(Direction direction);

  void StepTab(Direction direction);
  void AppendHistory(PAGE_HISTORY_ENTRY entry);
  void BuildBreadcrumbs() const;
};
