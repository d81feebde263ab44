#include "gui/controls/buttons/radio_group.h"

#include <algorithm>

#include "gui/controls/buttons/push_button.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

constexpr int32_t kItemHeight = 32;  // design pixels, until the layout
constexpr int32_t kMargin = 6;
constexpr int32_t kCaptionGap = 4;

struct RADIO_GROUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_RADIO_GROUP;

  bool FocusSelects;
};

// What the layout needs to know of the items.
struct ItemMetrics {
  GUI_SIZE Largest = {};
  int32_t Margin = kMargin;
  int32_t CaptionGap = kCaptionGap;

  void Add(GUI_WINDOW& item) {
    GUI_SIZE size = TextSize(ButtonCaption(item), nullptr);
    if (GUI_BITMAP* image = LookOf(item.Styles[GUI_STATE_NORMAL]).Icon.Image) {
      const GUI_SIZE icon = RadioIconSize(item, image);
      size = {size.Width + GfxScaleX(kRadioCaptionGap) + icon.Width, std::max(size.Height, icon.Height)};
      // Whoever sets an icon size has laid the group out for this screen.
      const GUI_SIZE set = StateOf<PUSH_BUTTON_DATA>(item).IconSize;
      Margin = set.Width != 0 ? GfxScaleX(kMargin) : kMargin;
      CaptionGap = set.Height != 0 ? GfxScaleY(kCaptionGap) : kCaptionGap;
    }
    Largest = {std::max(Largest.Width, size.Width), std::max(Largest.Height, size.Height)};
  }
};

class RadioGroup : public WindowWith<RADIO_GROUP_DATA> {
 public:
  using WindowWith::WindowWith;

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (window_.Text && WndBeginPaint(&message, &context)) WndDrawTextById(&context, 1, 1, window_.Text);
  }

  GUI_RESULT OfferSelectedItem(GUI_MESSAGE& message) const {
    message.Out = Item(window_.Value.Int());
    return message.Out != nullptr ? message.Answer() : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
  }

  void ItemFocused(uint32_t id) const {
    if (state_.FocusSelects) WndSetValue(WndFindChild(&window_, id), 1);
  }

  void ItemSwitchedOn(uint32_t id) const {
    const auto chosen = static_cast<int32_t>(id - GUI_WND_RADIO_ITEM_BASE);
    WndSetValue(&window_, chosen);
    for (int32_t i = 0; i < Count(); ++i) {
      if (i != chosen) WndSetValue(Item(i), 0);
    }
    MarkDirty();
  }

  void Select(int32_t index) const { WndSetValue(Item(index), 1); }
  void SetFocusSelects(bool on) { state_.FocusSelects = on; }

  void SetItemIcon(const GUI_MESSAGE& message) const {
    const bool all = message.P1.U32() >= window_.Data.U32();
    for (int32_t i = 0; i < Count(); ++i) {
      if (all || i == message.P1.Int()) WndSetStateIcon(Item(i), message.P2.U32(), message.P3);
    }
    MarkDirty();
  }

  void RadioGroupLayout() const {
    ItemMetrics metrics;
    for (int32_t i = 0; i < Count(); ++i) {
      if (GUI_WINDOW* item = Item(i)) metrics.Add(*item);
    }
    const GUI_SIZE cell = {metrics.Largest.Width + 2 * metrics.Margin, metrics.Largest.Height + 2 * metrics.Margin};
    GUI_POINT at = {0, window_.Text ? TextSize(window_.Text, nullptr).Height + metrics.CaptionGap : 0};
    for (int32_t i = 0; i < Count(); ++i) {
      if (at.X + cell.Width >= Width()) at = {0, at.Y + cell.Height};
      WndSetBounds(Item(i), at.X, at.Y, cell.Width - metrics.Margin, cell.Height - metrics.Margin);
      at.X += cell.Width;
    }
    if (at.Y + cell.Height > Height()) WndSetSize(&window_, Width(), at.Y + cell.Height);
  }

 private:
  int32_t Count() const { return window_.Data.Int(); }
  GUI_WINDOW* Item(int32_t index) const { return WndFindChild(&window_, GUI_WND_RADIO_ITEM_BASE + index); }
};

GUI_RESULT RadioGroupProc(GUI_MESSAGE& message) {
  RadioGroup group(*message.Target);
  switch (message.Id) {
    case GUI_MSG_PAINT: group.Paint(message); break;
    case GUI_MSG_QUERY_FOCUS: return group.OfferSelectedItem(message);
    case GUI_MSG_NOTIFY_FOCUS:
      if (message.P2.Bool()) group.ItemFocused(message.P1.U32());
      break;
    case GUI_MSG_NOTIFY_SELECTION:
      if (message.P2.Bool()) group.ItemSwitchedOn(message.P1.U32());
      break;
    case GUI_MSG_LIST_SET_SELECTION: group.Select(message.P1.Int()); break;
    case GUI_MSG_RADIO_SET_ITEM_ICON: group.SetItemIcon(message); break;
    case GUI_MSG_RADIO_LAYOUT: group.RadioGroupLayout(); break;
    // The captions read again, as in another language, and take another width. The items hear of it in the same
    // sweep, some after the group, so the group lays them out once they all have.
    case GUI_MSG_REFRESH: WndPostId(message.Target, GUI_MSG_RADIO_LAYOUT); break;
    case GUI_MSG_RADIO_SET_FOCUS_SELECTS: group.SetFocusSelects(message.P1.Bool()); break;
    case GUI_MSG_SET_STYLE_WORD0:
    case GUI_MSG_SET_STYLE_WORD1:
    case GUI_MSG_SET_STYLE_WORD2:
    case GUI_MSG_SET_STYLE_WORD3:
    case GUI_MSG_SET_STATE_ICON:
    case GUI_MSG_SET_STATE_TEXT_COLOR:
    case GUI_MSG_RADIO_SET_ICON_SIZE:
      WndSendToSubtree(&message);
      WndMarkDirty(message.Target);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kRadioGroupClass = DefineClass<RADIO_GROUP_DATA, GUI_CLASS_DEFAULT>(RadioGroupProc);

GUI_WINDOW* CtlCreateRadioGroup(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y, int32_t width,
                                int32_t height, const TextRef* items, int32_t count, int32_t selected) {
  GUI_WINDOW* group = WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_VISIBLE, GUI_CLASS_RADIO_GROUP);
  if (group == nullptr) return nullptr;
  group->Data = items != nullptr ? std::max(count, 0) : 0;
  group->Value = selected;
  for (int32_t i = 0; i < group->Data.Int(); ++i) {
    CtlCreateRadioButton(GUI_WND_RADIO_ITEM_BASE + i, group, 0, 0, width, GfxScaleY(kItemHeight), items[i],
                         i == selected);
  }
  WndSendId(group, GUI_MSG_RADIO_LAYOUT);
  return group;
}
