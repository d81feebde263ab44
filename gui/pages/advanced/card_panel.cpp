// GUI_CLASS_CARD_PANEL: the column of live readings beside the page list, made from one form of the engine.
#include <iterator>

#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/advanced/item_card.h"
#include "protocol/setup_services.h"

namespace {

// One of these access bits is enough to keep a question out of the panel.
constexpr uint64_t kWithoutCard = QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_SUPPRESSED | QUESTION_ACCESS_LOCKED;
constexpr int32_t kGroupInset = 6;
constexpr int32_t kGroupGap = 4;

// Hands out the cards' places, in design pixels: labels across the panel, readings in pairs.
class CardFlow {
 public:
  // Y moves on only when a row is complete. From the start at Y 40, two readings get {32, 40, 248,
  // 68} and {288, 40, 152, 68}; then Y becomes 110 and a label gets {32, 110, 416, 34}. The card
  // is kCardGap lower than its slot, which leaves the space between rows.
  GUI_BOX Next(QUESTION_KIND kind) {
    if (kind == QUESTION_KIND_TEXT) {
      Take(halfOpen_ ? kRightHalf : kLeftHalf);
      halfOpen_ = !halfOpen_;
    } else if (kind == QUESTION_KIND_STATIC) {
      // A label after a lone left reading must first close that half-filled row. This has to come
      // before Take, which overwrites the height of 70 that the row needs.
      if (halfOpen_) place_.Y += place_.Height;
      Take(kLabel);
      halfOpen_ = false;
    }
    const GUI_BOX card = {place_.X, place_.Y, place_.Width, place_.Height - kCardGap};
    if (!halfOpen_) place_.Y += place_.Height;
    return card;
  }

 private:
  static constexpr GUI_BOX kLeftHalf = {32, 0, 248, 70};
  static constexpr GUI_BOX kRightHalf = {288, 0, 152, 70};
  static constexpr GUI_BOX kLabel = {32, 0, 416, 36};
  static constexpr int32_t kCardGap = 2;

  // Keeps the running Y; the slot's own Y of 0 is not used.
  void Take(const GUI_BOX& slot) { place_ = {slot.X, place_.Y, slot.Width, slot.Height}; }

  GUI_BOX place_ = {32, 40, 416, 416};
  bool halfOpen_ = false;
};

struct CardPanelState {
  static constexpr uint16_t kClass = GUI_CLASS_CARD_PANEL;

  uint32_t CardCount;
  uint32_t GroupCount;
  GUI_RECT Groups[8];
  bool Grouped;
};

class CardPanel : public WindowWith<CardPanelState> {
 public:
  using WindowWith::WindowWith;

  // The cards are not made here but when the posted message comes back to CardPanelProc, which is
  // also the way a screen resize rebuilds them.
  void Create() {
    state_.Grouped = GuiGetThemeMetric(THEME_METRIC_CARD_GROUPS) != 0;
    Post(GUI_MSG_UPDATE_TAB_ORDER);
  }

  // Throws the old cards away and makes new ones, so it can run any number of times. Only the
  // first form that the engine lists is shown; without one the panel is left with no cards.
  void BuildCards() {
    for (GUI_WINDOW& card : ChildrenOf(&window_)) WndDestroy(&card);
    SETUP_FORM_LIST forms = {};
    if (IsError(gEngine.OptionHelper->GetPanelForms(&forms)) || forms.Count == 0) return;
    const uint32_t page = FormFindPageByFormId(forms.FormIds[0]);
    // The index part of the page's key serves as the number of questions, and the loop below puts
    // each question's own index in that place.
    state_.CardCount = QuestionKeyIndex(page);

    CardFlow flow;
    for (uint32_t i = 0; i < state_.CardCount; ++i) {
      ITEM_CARD_DATA card = {};
      if (IsError(FormGetQuestionInfo(MakeQuestionKey(QuestionKeyPage(page), i), &card.Question))) continue;
      // A skipped question takes no place in the flow, but its index stays unused, so the card ids
      // can have holes.
      if ((card.Question.Access & kWithoutCard) != 0) continue;
      const GUI_BOX box = flow.Next(card.Question.Kind);
      WndCreate(GUI_WND_ITEM_CARD + i, &window_, GfxScaleX(box.X), GfxScaleY(box.Y), GfxScaleX(box.Width),
                GfxScaleY(box.Height), nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_ITEM_CARD, CreateData(card));
    }
    if (state_.Grouped) BuildCardGroups();
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const Look look = LookOf(window_.Styles[GUI_STATE_NORMAL]);
    for (const GUI_RECT& group : std::span(state_.Groups, state_.GroupCount)) {
      GfxDrawSkin(&context, &look.Background, &group);
      if (look.HasBorder) GfxDrawSkinBorder(&context, &look.Border, &group);
    }
  }

 private:
  // A captioned label opens a group below itself; an empty one only closes it, and is not shown.
  void BuildCardGroups() {
    // Works on the placed cards, in screen pixels. Unscaled, a captioned label from 40 to 74 opens
    // a group at 78 with height 0; a reading from 76 to 144 stretches it to 148, and an empty
    // label at 146 ends it at 150.
    const GUI_RECT span = ClientRect().Inflated(-GfxScaleX(kGroupInset), 0);
    const int32_t gap = GfxScaleY(kGroupGap);
    GUI_RECT* open = nullptr;
    state_.GroupCount = 0;
    for (uint32_t i = 0; i < state_.CardCount; ++i) {
      GUI_WINDOW* card = Find(GUI_WND_ITEM_CARD + i);
      // A question that got no card leaves a hole in the ids.
      if (card == nullptr) continue;
      const ITEM_CARD_DATA& data = StateOf<ITEM_CARD_DATA>(*card);
      if (!data.IsLabel()) {
        if (open != nullptr) open->Bottom = card->Rect.Bottom + gap;
      } else if (!data.HasCaption()) {
        if (open != nullptr) open->Bottom = card->Rect.Top + gap;
        open = nullptr;
        WndShow(card, false);
      } else {
        // Once Groups is full, further captions open nothing: their readings stay visible without
        // a frame, and the last stored group is not stretched over them.
        open = state_.GroupCount < std::size(state_.Groups) ? &state_.Groups[state_.GroupCount++] : nullptr;
        if (open != nullptr) *open = GUI_RECT::At(span.Left, card->Rect.Bottom + gap, span.Width(), 0);
      }
    }
  }
};

GUI_RESULT CardPanelProc(GUI_MESSAGE& message) {
  CardPanel panel(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: panel.Create(); break;
    case GUI_MSG_UPDATE_TAB_ORDER: panel.BuildCards(); return message.Answer();
    // Posted, since the panel itself gets its new size only after this.
    case GUI_MSG_SCREEN_RESIZED: WndPostId(message.Target, GUI_MSG_UPDATE_TAB_ORDER); break;
    case GUI_MSG_PAINT: panel.Paint(message); break;
    case GUI_MSG_NOTIFY_CLICKED: WndForwardMessage(message.Target->Parent, &message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kCardPanelClass = DefineClass<CardPanelState, GUI_CLASS_DEFAULT>(CardPanelProc);
