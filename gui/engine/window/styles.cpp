#include "gui/engine/window/styles.h"

#include "gui/engine/image/images.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/internal.h"
#include "lib/result.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint32_t kGrowthStep = 512;
constexpr GUI_STYLE_ENTRY kEmptyLook = {};

struct GUI_STYLE_TABLE {
  GUI_STYLE_ENTRY* Entries;
  uint32_t Count;
  uint32_t Capacity;
};
constinit GUI_STYLE_TABLE gTable = {};

EFI_STATUS Grow() {
  const uint32_t capacity = gTable.Capacity + kGrowthStep;
  RETURN_IF_ERROR(
      UtilRealloc(&gTable.Entries, gTable.Capacity * sizeof(GUI_STYLE_ENTRY), capacity * sizeof(GUI_STYLE_ENTRY)));
  gTable.Capacity = capacity;
  return EFI_SUCCESS;
}

// What a GUI_MSG_SET_STATE_ message makes of a style word: the parts that it does not name are kept.
void WndSetStateStyleWord(uint16_t& word, const GUI_MESSAGE& message) {
  if (message.P2 == 0 || message.P2.HighInt() != 0) {
    word = static_cast<uint16_t>(message.P2.HighInt());
    return;
  }
  GUI_STYLE_ENTRY look = *GuiGetStyleEntry(word);
  if (message.Id == GUI_MSG_SET_STATE_TEXT_COLOR) {
    look.Colour = message.P2.U32();
  } else {
    look.Image = GfxGetImage(message.P2.U32());
  }
  if (message.P3.U32() != 0) look.Variant = message.P3.U32();
  word = GfxInternStyle(look.Image, look.Colour, look.Variant);
}

void ApplyToSlot(GUI_STYLE_SLOT& slot, const GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_SET_STYLE_WORD0: slot.Text = message.P2.U16(); break;
    case GUI_MSG_SET_STYLE_WORD1: slot.Background = message.P2.U16(); break;
    case GUI_MSG_SET_STYLE_WORD2: slot.Icon = message.P2.U16(); break;
    case GUI_MSG_SET_STYLE_WORD3: slot.Border = message.P2.U16(); break;
    case GUI_MSG_SET_STATE_TEXT_COLOR: WndSetStateStyleWord(slot.Text, message); break;
    case GUI_MSG_SET_STATE_IMAGE: WndSetStateStyleWord(slot.Background, message); break;
    case GUI_MSG_SET_STATE_ICON: WndSetStateStyleWord(slot.Icon, message); break;
    case GUI_MSG_SET_STATE_BORDER:
      slot.Border = message.P2 != 0 ? GfxInternStyle(nullptr, message.P3.U32(), message.P2.As<uint8_t>()) : 0;
      break;
    default: break;
  }
}

constexpr bool Names(uint32_t chosen, uint32_t state) { return chosen == state || chosen == GUI_STATE_ALL; }

void ReplaceUnlessKept(uint16_t& word, uint16_t index) {
  if (index != GUI_STYLE_KEEP) word = index;
}

void SendStyleMessage(GUI_WINDOW* window, uint32_t id, uint32_t state, uint64_t p2, uint32_t p3) {
  if (window != nullptr) WndSendMessage3(window, id, state, p2, p3);
}

}  // namespace

EFI_STATUS StartStyles() {
  RETURN_IF_ERROR(Grow());
  gTable.Count = 1;  // the empty look
  return EFI_SUCCESS;
}

void StopStyles() {
  UtilFreeAndClear(&gTable.Entries);
  gTable = {};
}

uint16_t GfxInternStyle(GUI_BITMAP* image, GUI_COLOUR colour, uint32_t variant) {
  for (uint32_t i = 0; i < gTable.Count; ++i) {
    const GUI_STYLE_ENTRY& entry = gTable.Entries[i];
    if (entry.Image == image && entry.Colour == colour && entry.Variant == variant) return static_cast<uint16_t>(i);
  }
  if (gTable.Count == 0 || gTable.Count == GUI_STYLE_KEEP) return 0;
  if (gTable.Count == gTable.Capacity && Grow() != EFI_SUCCESS) return 0;
  gTable.Entries[gTable.Count] = {image, colour, variant};
  return static_cast<uint16_t>(gTable.Count++);
}

const GUI_STYLE_ENTRY* GuiGetStyleEntry(uint16_t index) {
  return index < gTable.Count ? &gTable.Entries[index] : &kEmptyLook;
}

GUI_STATE WndCurrentState(const GUI_WINDOW* window) {
  if (window->Has(GUI_FLAG_DISABLED)) return GUI_STATE_DISABLED;
  if (window->Has(GUI_FLAG_PRESSED)) return GUI_STATE_PRESSED;
  if (window->Has(GUI_FLAG_SELECTED)) return GUI_STATE_SELECTED;
  if (window->Has(GUI_FLAG_FOCUS)) return GUI_STATE_FOCUSED;
  return window->Has(GUI_FLAG_HOVER) ? GUI_STATE_HOVER : GUI_STATE_NORMAL;
}

GUI_STYLE_SLOT* GuiGetStateStyleSlot(GUI_WINDOW* window, uint32_t state) {
  return window != nullptr && state < GUI_STATE_ALL ? &window->Styles[state] : nullptr;
}

EFI_STATUS WndSetStateStyle(GUI_WINDOW* window, uint32_t state, const GUI_STYLE_SLOT* words) {
  if (window == nullptr || words == nullptr || state > GUI_STATE_ALL) return EFI_INVALID_PARAMETER;
  for (uint32_t i = 0; i < GUI_STATE_ALL; ++i) {
    if (!Names(state, i)) continue;
    GUI_STYLE_SLOT& slot = window->Styles[i];
    ReplaceUnlessKept(slot.Text, words->Text);
    ReplaceUnlessKept(slot.Background, words->Background);
    ReplaceUnlessKept(slot.Icon, words->Icon);
    ReplaceUnlessKept(slot.Border, words->Border);
  }
  return EFI_SUCCESS;
}

void WndSetStateImage(GUI_WINDOW* window, uint32_t state, uint64_t image, uint32_t variant) {
  SendStyleMessage(window, GUI_MSG_SET_STATE_IMAGE, state, image, variant);
}

void WndSetStateIcon(GUI_WINDOW* window, uint32_t state, uint64_t image, uint32_t variant) {
  SendStyleMessage(window, GUI_MSG_SET_STATE_ICON, state, image, variant);
}

void WndSetStateTextColor(GUI_WINDOW* window, uint32_t state, uint64_t colour, uint32_t variant) {
  SendStyleMessage(window, GUI_MSG_SET_STATE_TEXT_COLOR, state, colour, variant);
}

void WndSetStateBorder(GUI_WINDOW* window, uint32_t state, uint32_t thickness, GUI_COLOUR colour) {
  SendStyleMessage(window, GUI_MSG_SET_STATE_BORDER, state, thickness, colour);
}

void WndApplyStyleMessage(const GUI_MESSAGE& message) {
  for (uint32_t i = 0; i < GUI_STATE_ALL; ++i) {
    if (Names(message.P1.U32(), i)) ApplyToSlot(message.Target->Styles[i], message);
  }
}
