/*
 * Builds the pieces of a page path from left to right: a button with a page's title, or a
 * backslash between two of them. Both creators hand their window to one helper, which gives it the
 * common look and moves the caller's point on, so pieces have to be created in the order in which
 * they are to appear.
 */
#include "gui/pages/page_view/breadcrumbs.h"

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/looks.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/question_row.h"

namespace {

// Added once to the title's width, not once for each side.
constexpr int32_t kPadding = 12;
constexpr int32_t kGap = 4;
constexpr char16_t kSeparator[] = u"\\";

GUI_WINDOW* JoinPath(GUI_WINDOW* piece, GUI_POINT* next) {
  // A piece that could not be created leaves the point alone, so the next one takes its place
  // without a gap.
  if (piece == nullptr) return nullptr;
  piece->SubId = GUI_SUB_ID_CRUMB;
  piece->SetFlags(GUI_FLAG_FOCUSABLE, false);
  ApplyLook(piece, {.State = GUI_STATE_ALL, .Text = THEME_COLOR_ROW_TEXT});
  WndBringToTop(piece);
  next->X += piece->Width() + GfxScaleX(kGap);
  return piece;
}

}  // namespace

GUI_WINDOW* CreateCrumbButton(uint32_t id, GUI_WINDOW* parent, GUI_POINT* next, uint32_t pageIndex) {
  const ENGINE_PAGE_RECORD* page = FormPageRecord(pageIndex);
  if (page == nullptr) return nullptr;
  const PoolPtr<char16_t> title = FormFetchString(page->Handle, page->TitleId);
  const int32_t width = GfxScaleX(kPadding) + TextSize(title.Get(), nullptr).Width;
  GUI_WINDOW* button = JoinPath(
      CtlCreatePushButton(id, parent, next->X, next->Y, width, GfxScaleY(kQuestionRowHeight), title.Get()), next);
  WndSetStateImage(button, GUI_STATE_ALL, 0);
  // Has to come after JoinPath(), whose look covers every state and would replace the hover
  // colour.
  ApplyLook(button, {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_ROW_TEXT_ACCENT});
  return button;
}

GUI_WINDOW* CreateCrumbSeparator(uint32_t id, GUI_WINDOW* parent, GUI_POINT* next) {
  return JoinPath(CtlCreateTextBlock(id, parent, next->X, next->Y, TextSize(kSeparator, nullptr).Width,
                                     GfxScaleY(kQuestionRowHeight), kSeparator),
                  next);
}
