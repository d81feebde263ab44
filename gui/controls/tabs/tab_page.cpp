/*
 * Builds a page out of child windows: side windows, a row of tab buttons and two arrows, created
 * on GUI_MSG_CREATE and placed from one of two metric tables chosen by gTheme.Modern. Selection
 * runs through one message: creation and the arrows post GUI_MSG_TAB_SELECT, whose handler stores
 * the tab, checks its button and shows or hides the arrows. The body class and the captions are
 * asked for by message, so a derived class can answer them. Clicks on the tab buttons are left to
 * the base.
 */
#include "gui/controls/tabs/tab_page.h"

#include "gui/controls/buttons/button_skins.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// Design pixels, by TAB_METRIC.
using TAB_METRICS = GUI_BOX[TAB_METRIC_COUNT];
constexpr TAB_METRICS kModernMetrics = {{432, 108, 1256, 48}, {432, 184, 1256, 766}, {64, 184, 300, 800}};
constexpr TAB_METRICS kClassicMetrics = {{532, 172, 1324, 68}, {532, 240, 1324, 792}, {72, 172, 434, 860}};
constexpr GUI_SIZE kTabSize = {280, 46};
constexpr int32_t kInset = 16;
constexpr int32_t kModernArrowY = 800;

constexpr int32_t kFirstTabOffset = 8;

constexpr StateLook kModernTab[] = {
    {.State = GUI_STATE_ALL, .Image = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_BUTTON_SELECTED},
};
constexpr StateLook kClassicTab[] = {
    {.State = GUI_STATE_ALL, .Image = THEME_IMAGE_CLASSIC_TAB},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_CLASSIC_TAB_SELECTED},
};

// The table is looked up on each call, so the result follows the theme in force at that moment.
GUI_RECT ScaledMetric(TAB_METRIC index) {
  const GUI_BOX& box = CtlTabMetrics(index);
  return ScaledRect(box.X, box.Y, box.Width, box.Height);
}

class TabPage : public WindowWith<TAB_PAGE_DATA> {
 public:
  using WindowWith::WindowWith;

  // The selection is posted, not made here, so Select() runs as a message of its own after the
  // buttons and arrows it looks up have been created.
  void Create() const {
    TabPageLayout();
    Post(GUI_MSG_TAB_SELECT, state_.Current);
  }

  // The base paints first, since the body fill has to lie on top of it. With a transparent normal
  // background no painting is begun here at all.
  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    const GUI_COLOUR colour = LookOf(window_.Styles[GUI_STATE_NORMAL]).Background.Colour;
    GUI_PAINT_CONTEXT context;
    if (colour != GUI_COLOUR_TRANSPARENT && WndBeginPaint(&message, &context)) {
      WndFillRect(&context, ScaledMetric(TAB_METRIC_BODY).Inflated(-kInset, -kInset), colour);
    }
    return message.Answer();
  }

  // Answers for the two arrows only. With 3 tabs and Current at 2, the next arrow gives 3, which
  // HasTab() refuses: nothing is posted, yet the click still counts as handled.
  GUI_RESULT Clicked(GUI_MESSAGE& message) const {
    const uint32_t id = message.P1.U32();
    if (id != GUI_WND_TAB_NEXT && id != GUI_WND_TAB_PREV) return GUI_RESULT_PASS_TO_BASE;
    const int32_t tab = state_.Current + (id == GUI_WND_TAB_NEXT ? 1 : -1);
    if (HasTab(tab)) Post(GUI_MSG_TAB_SELECT, tab);
    return message.Answer();
  }

  // A tab out of range leaves everything as it was; with TabCount 0 that is the case for any tab,
  // so Current keeps its value. With 3 tabs, selecting 2 shows the previous arrow, as tab 1
  // exists, and hides the next one, as tab 3 does not.
  void Select(int32_t tab) {
    if (!HasTab(tab)) return;
    state_.Current = tab;
    for (int32_t i = 0; i < state_.TabCount; ++i) {
      // Each button is told its state, which also unchecks the former tab. A button that could not
      // be created is not found and is skipped.
      if (GUI_WINDOW* button = Find(GUI_WND_TAB_BASE + i)) WndSendMessage(button, GUI_MSG_BUTTON_SET_CHECKED, i == tab);
    }
    WndShow(Find(GUI_WND_TAB_PREV), HasTab(tab - 1));
    WndShow(Find(GUI_WND_TAB_NEXT), HasTab(tab + 1));
    MarkDirty();
  }

  int32_t Current() const { return state_.Current; }

 private:
  bool HasTab(int32_t tab) const { return tab >= 0 && tab < state_.TabCount; }

  void TabPageLayout() const {
    CreateSideWindows();
    CreateTabs();
    CreateArrows();
  }

  void CreateSideWindows() const {
    // Asked once for all: the side windows share one class and one rectangle, and differ only in
    // their ids.
    const uint16_t classId = Send(GUI_MSG_TAB_BODY_CLASS).U16();
    const GUI_RECT rect = ScaledMetric(TAB_METRIC_SIDE);
    for (int32_t i = 0; i < state_.SideCount; ++i) {
      WndCreate(GUI_WND_TAB_SIDE_BASE + i, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(), nullptr,
                GUI_FLAG_VISIBLE, classId);
    }
  }

  void CreateTabs() const {
    const GUI_RECT strip = ScaledMetric(TAB_METRIC_STRIP).Inflated(-GfxScaleX(kInset), -GfxScaleX(kInset));
    for (int32_t i = 0; i < state_.TabCount; ++i) {
      // TabCount sets the distance between tabs, not their width. In a strip 1224 pixels wide
      // inside its inset, three tabs stand 408 apart. The division is reached only when there is
      // at least one tab.
      CreateTab(i, strip.Left + kFirstTabOffset + i * (strip.Width() / state_.TabCount), strip.Top);
    }
  }

  void CreateTab(int32_t index, int32_t x, int32_t y) const {
    const GUI_RESULT answer = Send(GUI_MSG_TAB_TITLE, index);
    // The marker for "not answered" must be ruled out first, or it would be read as a text
    // pointer.
    const TextRef caption = answer != GUI_RESULT_NOT_ANSWERED ? answer.As<TextRef>() : nullptr;
    GUI_WINDOW* tab = CtlCreateImageButtonEx(GUI_WND_TAB_BASE + index, &window_, x, y, GfxScaleX(kTabSize.Width),
                                             GfxScaleY(kTabSize.Height), caption);
    if (tab == nullptr) return;
    tab->SubId = GUI_SUB_ID_PAGE_TAB;
    tab->SetFlags(GUI_FLAG_FOCUSABLE, false);
    // The skin sets images for single states, so the tab's own looks must come after it, or the
    // skin would replace them.
    CtlApplyButtonSkin(tab);
    if (!gTheme.Modern) WndSendMessage(tab, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_CENTER | GUI_ALIGN_TOP, 0);
    ApplyLooks(tab, gTheme.Modern ? kModernTab : kClassicTab);
    WndSetStateBorder(tab, GUI_STATE_ALL, 0, 0);
    WndSetText(tab, caption);
  }

  void CreateArrows() const {
    const GUI_RECT body = ScaledMetric(TAB_METRIC_BODY).Inflated(-GfxScaleX(kInset), 0);
    const GUI_SIZE size = ScaledImageSize(THEME_IMAGE_PREVIOUS);
    // The classic arrows are centred on the body: with a body from 240, 792 high, and an image 72
    // high, they start at 240 + 720 / 2 = 600.
    const int32_t y = gTheme.Modern ? GfxScaleY(kModernArrowY) : body.Top + (body.Height() - size.Height) / 2;
    const auto create = [&](uint32_t id, int32_t x, uint32_t image, uint32_t activeImage) {
      const StateLook looks[] = {
          {.State = GUI_STATE_ALL, .Image = image},
          {.State = GUI_STATE_HOVER, .Image = activeImage},
          {.State = GUI_STATE_FOCUSED, .Image = activeImage},
      };
      GUI_WINDOW* arrow = CtlCreateImageButton(id, &window_, x, y, size.Width, size.Height);
      ApplyLooks(arrow, looks);
      // The lit image shows the focus; a square frame would stand around the round arrow.
      WndSetStateBorder(arrow, GUI_STATE_FOCUSED, 0, 0);
    };
    create(GUI_WND_TAB_PREV, body.Left, THEME_IMAGE_PREVIOUS, THEME_IMAGE_PREVIOUS_ACTIVE);
    create(GUI_WND_TAB_NEXT, body.Right - size.Width, THEME_IMAGE_NEXT, THEME_IMAGE_NEXT_ACTIVE);
  }
};

// A TabPage is built anew for each message, so anything that must last belongs in TAB_PAGE_DATA.
// Cases that break also go on to the base class; those that return an answer end here.
GUI_RESULT TabPageProc(GUI_MESSAGE& message) {
  TabPage page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(); break;
    case GUI_MSG_PAINT: return page.Paint(message);
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_ARROW); break;
    case GUI_MSG_NOTIFY_CLICKED: return page.Clicked(message);
    case GUI_MSG_TAB_SELECT: page.Select(message.P1.Int()); break;
    case GUI_MSG_TAB_BODY_CLASS: return message.Answer(GUI_CLASS_TAB_BODY);
    case GUI_MSG_TAB_GET_CURRENT: return message.Answer(page.Current());
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

// Without extern, a constexpr object at namespace scope would be visible in this source file only.
extern constexpr WindowClass kTabPageClass = DefineClass<TAB_PAGE_DATA, GUI_CLASS_PAGE>(TabPageProc);

// The index is not checked and must be below TAB_METRIC_COUNT. The reference stays valid after a
// change of theme, but still points into the old table.
const GUI_BOX& CtlTabMetrics(TAB_METRIC index) { return (gTheme.Modern ? kModernMetrics : kClassicMetrics)[index]; }
