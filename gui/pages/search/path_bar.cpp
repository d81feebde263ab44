// GUI_CLASS_SEARCH_PATH_BAR: the way to the focused hit, as crumbs that leave the search for their page.
#include <iterator>

#include "gui/controls/buttons/mode_buttons.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/breadcrumbs.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/page_view/page_values.h"
#include "gui/pages/page_view/question_row.h"
#include "gui/pages/search/option_search.h"

namespace {

constexpr int32_t kInset = 4;

struct PathBarState {
  static constexpr uint16_t kClass = GUI_CLASS_SEARCH_PATH_BAR;

  FOCUS_KEY Hit;
  uint32_t Length;
  uint16_t Pages[16];  // from the hit's own page up to its tab's
};

class PathBar : public WindowWith<PathBarState> {
 public:
  using WindowWith::WindowWith;

  void Clear() {
    DestroyCrumbs();
    state_ = {};
  }

  void AddPage(uint16_t page) {
    if (state_.Length < std::size(state_.Pages)) state_.Pages[state_.Length++] = page;
  }

  void BuildSearchPathBar(const ENGINE_CONTROL_OBJECT* hit) {
    DestroyCrumbs();
    state_.Hit = hit != nullptr ? ControlFocusKey(hit) : 0;
    const GUI_RECT area = ClientRect().Inflated(-GfxScaleY(kInset), 0);
    GUI_POINT next = area.Origin();
    for (uint32_t step = state_.Length; step-- > 0;) {
      Flow(CreateCrumbButton(GUI_WND_SEARCH_CRUMB + step, &window_, &next, state_.Pages[step]), area, next);
      if (step != 0) Flow(CreateCrumbSeparator(GUI_WND_SEARCH_CRUMB_SEPARATOR + step, &window_, &next), area, next);
    }
  }

  void OpenCrumb(uint32_t step) const {
    if (step >= state_.Length) return;
    gEngine.App->CurrentPage = state_.Pages[step];
    HandPathOver(step + 1, step == 0 ? state_.Hit : 0);
    WndPostMessage(window_.Parent, GUI_MSG_NOTIFY_CLICKED, GUI_WND_MODE_BUTTON_ADVANCED, state_.Pages[step]);
  }

  void HandPathOver(uint32_t firstStep, FOCUS_KEY key) const {
    if (GUI_WINDOW* list = WndFindChild(gWindows.AdvancedScreen, GUI_WND_PAGE_LIST)) {
      WndSendMessage3(list, GUI_MSG_PAGE_GO_TO_PATH, state_.Pages + firstStep, state_.Length - firstStep, key);
    }
  }

 private:
  void DestroyCrumbs() const {
    for (GUI_WINDOW& crumb : ChildrenOf(&window_)) WndDestroy(&crumb);
  }

  // Takes a piece that ends past the right edge to the start of the next line.
  static void Flow(GUI_WINDOW* piece, const GUI_RECT& area, GUI_POINT& next) {
    if (piece == nullptr || piece->Rect.Right <= area.Right || piece->Rect.Left == area.Left) return;
    next = {next.X - (piece->Rect.Left - area.Left), next.Y + GfxScaleY(kQuestionRowHeight)};
    WndSetPosition(piece, area.Left, next.Y);
  }
};

GUI_RESULT SearchPathBarProc(GUI_MESSAGE& message) {
  PathBar bar(*message.Target);
  switch (message.Id) {
    case GUI_MSG_LIST_CLEAR: bar.Clear(); break;
    case GUI_MSG_LIST_ADD_ITEM: bar.AddPage(message.P1.U16()); break;
    case GUI_MSG_SEARCH_HIT_FOCUSED: bar.BuildSearchPathBar(message.P1.As<const ENGINE_CONTROL_OBJECT*>()); break;
    case GUI_MSG_NOTIFY_CLICKED: bar.OpenCrumb(message.P1.U32() - GUI_WND_SEARCH_CRUMB); break;
    case GUI_MSG_SEARCH_PATH_GO: bar.HandPathOver(0, 0); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kSearchPathBarClass = DefineClass<PathBarState, GUI_CLASS_DEFAULT>(SearchPathBarProc);
