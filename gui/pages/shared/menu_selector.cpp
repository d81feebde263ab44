#include "gui/pages/shared/menu_selector.h"

#include <iterator>
#include <utility>

#include "gui/controls/alignment.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/buttons/push_button.h"
#include "gui/controls/display/static_picture.h"
#include "gui/controls/looks.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/key_glyphs.h"

namespace {

constexpr int32_t kItemHeight = 36;
constexpr int32_t kItemY = 2;
constexpr int32_t kItemGap = 12;
constexpr int32_t kGlyphRoom = 40;
constexpr int32_t kSeparatorWidth = 4;
constexpr int32_t kWidthBeforeLayout = 100;

constexpr int32_t kUnderlineThickness = 3;
constexpr GUI_COLOUR kUnderline = 0xFF46E6E6;
constexpr GUI_COLOUR kRestingText = 0xFF323639;

constexpr StateLook kItemLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = kRestingText},      {.State = GUI_STATE_SELECTED, .Text = kRestingText},
    {.State = GUI_STATE_FOCUSED, .Text = kRestingText},     {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR_BLACK},
    {.State = GUI_STATE_PRESSED, .Text = GUI_COLOUR_BLACK},
};

struct SelectorState {
  static constexpr uint16_t kClass = GUI_CLASS_MODE_SELECTOR_TILE;

  uint32_t Count;
  uint32_t ItemIds[16];
  bool LayoutPending;
};

class MenuSelector : public WindowWith<SelectorState> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT AddItem(GUI_MESSAGE& message) {
    if (state_.Count == std::size(state_.ItemIds)) return message.Answer(EFI_OUT_OF_RESOURCES);
    uint32_t id = message.P1.U32();
    if (id == GUI_SELECTOR_SEPARATOR) {
      id += state_.Count;
      CtlCreateStaticPicture(id, &window_, 0, 0, GfxScaleX(kSeparatorWidth), GfxScaleY(kItemHeight), message.P2.U32());
    } else {
      CreateSelectorButton(id, &window_, message.P3.As<TextRef>(), message.P2.U32(), message.P4.Bool());
    }
    state_.ItemIds[state_.Count++] = id;
    RequestLayout();
    return message.Answer();
  }

  void RequestLayout() { state_.LayoutPending = true; }

  void Idle() {
    if (std::exchange(state_.LayoutPending, false)) Post(GUI_MSG_SELECTOR_LAYOUT);
  }

  void LayoutSelectorItems() {
    int32_t x = 0;
    for (const uint32_t id : std::span(state_.ItemIds, state_.Count)) {
      GUI_WINDOW* item = Find(id);
      if (item == nullptr) continue;
      if (id >= GUI_SELECTOR_SEPARATOR) {
        WndSetPosition(item, x, 0);
      } else {
        WndSetBounds(item, x, GfxScaleY(kItemY), CaptionWidth(*item) + GfxScaleX(kGlyphRoom), GfxScaleY(kItemHeight));
      }
      x += item->Width() + GfxScaleY(kItemGap);
    }
    state_.LayoutPending = false;
    if (gWindows.EasyScreen != nullptr) WndSendId(gWindows.EasyScreen, GUI_MSG_ASSIGN_TAB_ORDER);
  }

  void MarkTab(uint32_t current) const {
    for (uint32_t i = 0; i < state_.Count; ++i) {
      if (GUI_WINDOW* tab = Find(GUI_WND_MENU_TAB + i)) WndSendMessage(tab, GUI_MSG_BUTTON_SET_CHECKED, i == current);
    }
  }

 private:
  static int32_t CaptionWidth(GUI_WINDOW& button) {
    char16_t caption[64] = {};
    WndSendMessage(&button, GUI_MSG_GET_TEXT, &caption[0], std::size(caption));
    return TextSize(&caption[0], nullptr).Width;
  }
};

GUI_RESULT ModeSelectorTileProc(GUI_MESSAGE& message) {
  MenuSelector selector(*message.Target);
  switch (message.Id) {
    // Keeps the base class from building its own row of buttons.
    case GUI_MSG_CREATE: return message.Answer();
    case GUI_MSG_SELECTOR_ADD_ITEM: return selector.AddItem(message);
    case GUI_MSG_SELECTOR_LAYOUT: selector.LayoutSelectorItems(); return message.Answer();
    case GUI_MSG_SELECT_TAB: selector.MarkTab(message.P1.U32()); return message.Answer();
    case GUI_MSG_SCREEN_RESIZED:
    case GUI_MSG_REFRESH: selector.RequestLayout(); break;
    case GUI_MSG_COMMIT_DIRTY: selector.Idle(); break;
    // A press between or beside the items is on none of them; it would otherwise hand the focus to the last one, which
    // then looks chosen while the screen stays where it was.
    case GUI_MSG_BUTTON0_DOWN:
    case GUI_MSG_BUTTON1_DOWN:
    case GUI_MSG_BUTTON2_DOWN: return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kModeSelectorClass =
    DefineClass<SelectorState, GUI_CLASS_OPTION_BUTTON_TILE>(ModeSelectorTileProc);

GUI_WINDOW* CreateSelectorButton(uint32_t id, GUI_WINDOW* selector, TextRef caption, uint32_t keyImage, bool checked) {
  GUI_WINDOW* button = CtlCreateImageButtonEx(id, selector, 0, 0, kWidthBeforeLayout, GfxScaleY(kItemHeight), caption);
  if (button == nullptr) return nullptr;
  button->SubId = GUI_SUB_ID_SELECTOR_ITEM;
  WndSetStateIcon(button, GUI_STATE_ALL, keyImage);
  WndSendMessage4(button, GUI_MSG_SET_STATE_BORDER, GUI_STATE_ALL, 0, 0, GUI_BORDER_UNDERLINE);
  const uint16_t underline = GfxInternStyle(nullptr, kUnderline, GfxScaleX(kUnderlineThickness));
  button->Styles[GUI_STATE_SELECTED].Border = underline;
  button->Styles[GUI_STATE_FOCUSED].Border = underline;
  ApplyLooks(button, kItemLooks);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_TOGETHER, GUI_ALIGN_TOGETHER);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_CHECKED, checked);
  return button;
}

void CreateAdvMenuSelector(GUI_WINDOW* screen, std::span<const uint16_t> titles, uint32_t current) {
  constexpr int32_t kInset = 2;
  WndDestroy(WndFindChild(screen, GUI_WND_ADV_MENU_SELECTOR));
  GUI_RECT rect = kMenuRowRect;
  rect.Bottom -= kInset;
  GfxScaleRect(&rect);
  GUI_WINDOW* selector = WndCreate(GUI_WND_ADV_MENU_SELECTOR, screen, rect.Left, rect.Top, rect.Width() - kInset,
                                   rect.Height() - kInset, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_MODE_SELECTOR_TILE,
                                   CreateData(EASY_TILE_RECORD{.Index = EASY_TILE_TOP_ROW}));
  if (selector == nullptr) return;
  for (uint32_t i = 0; i < titles.size(); ++i) {
    WndSendMessage4(selector, GUI_MSG_SELECTOR_ADD_ITEM, GUI_WND_MENU_TAB + i, TabKeyImage(titles[i]), titles[i],
                    i == current);
  }
}
