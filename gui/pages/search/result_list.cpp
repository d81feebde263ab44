// GUI_CLASS_SEARCH_RESULT_LIST: a page list whose page is the hits of the option search.
#include "gui/controls/buttons/mode_buttons.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/page_view/question_row.h"
#include "gui/pages/search/option_search.h"

namespace {

// A submenu among the hits was opened.
void FollowSubmenu(GUI_WINDOW* search, uint32_t page) {
  if (GUI_WINDOW* path = WndFindChild(search, GUI_WND_SEARCH_PATH)) WndSendId(path, GUI_MSG_SEARCH_PATH_GO);
  WndPostMessage(search, GUI_MSG_NOTIFY_CLICKED, GUI_WND_MODE_BUTTON_ADVANCED, page);
}

GUI_RESULT SearchResultListProc(GUI_MESSAGE& message) {
  GUI_WINDOW* search = message.Target->Parent;
  switch (message.Id) {
    // Here Tab does visit the rows.
    case GUI_MSG_ASSIGN_TAB_ORDER: return WndDefaultProc(message);
    case GUI_MSG_NOTIFY_CHILD_FOCUSED:
      WndPostMessage(search, GUI_MSG_SEARCH_HIT_FOCUSED, message.P1.U32() - GUI_WND_QUESTION_ROW);
      return GUI_RESULT_PASS_TO_BASE;
    case GUI_MSG_PAGE_HISTORY_PUSH:
      if (message.P1 != message.P2) FollowSubmenu(search, message.P1.U32());
      return message.Answer();
    // The list does not follow the engine's current page.
    case GUI_MSG_COMMIT_DIRTY: return WndDefaultProc(message);
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kSearchResultListClass =
    DefineClass<GUI_CLASS_SEARCH_RESULT_LIST, GUI_CLASS_PAGE_LIST>(SearchResultListProc);
