// GUI_CLASS_PERIPHERALS_TILE: the drives on the SATA ports and the cards in the slots, as a list with group headers.
#include <utility>

#include "gui/controls/list/list_box.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/pool.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

constexpr uint16_t kSlotFormId = 10802;
constexpr std::u16string_view kSlotHeaderMark = u"Slot Info";
constexpr std::u16string_view kPortMark = u"Port";

using RowText = char16_t[256];

struct PeripheralsState {
  static constexpr uint16_t kClass = GUI_CLASS_PERIPHERALS_TILE;
  RowText* Texts;  // owned; the list points into it
};

// The name, up to the colon, is dimmer than the device. A text without a colon is a header.
void PaintPeripheralRow(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t /*index*/) {
  const std::u16string_view text = TextView(item.As<const char16_t*>());
  const size_t colon = text.find(u':');
  const int32_t y = row->Top + (row->Height() - static_cast<int32_t>(context->TextStyle.Size)) / 2;
  RowText name;
  const size_t length = StrCopy(name, colon == text.npos ? text : std::u16string_view(text.data(), colon + 1));
  GfxSetTextColour(context, GuiGetThemeColor(colon == text.npos ? THEME_COLOR_GROUP_HEADER : THEME_COLOR_LABEL));
  WndDrawText(context, row->Left, y, name);
  if (length == text.size()) return;
  GfxSetTextColour(context, GuiGetThemeColor(THEME_COLOR_VALUE));
  WndDrawText(context, row->Left + TextSize(name, &context->TextStyle).Width, y, text.data() + length);
}

void InsertRow(GUI_WINDOW* list, int32_t position, const char16_t* text) {
  WndSendMessage4(list, GUI_MSG_LIST_INSERT_ITEM, position, text, 0, 0);
}

// Returns whether the slots' form lists the SATA ports as well.
bool ListSlots(GUI_WINDOW* list, QUESTION_KEY firstKey, std::span<RowText> texts) {
  bool coversSata = false;
  const char16_t* header = nullptr;  // until a row of its group is listed
  for (uint32_t i = 0; i < texts.size(); ++i) {
    CopyQuestionPrompt(firstKey + i, texts[i]);
    const std::u16string_view text = texts[i];
    if (!QuestionIsFreeOf(firstKey + i, QUESTION_ACCESS_SUPPRESSED) || text.contains(u"N/A")) continue;
    if (const size_t mark = text.find(kSlotHeaderMark); mark != text.npos) {
      coversSata = coversSata || text.contains(u"SATA");
      texts[i][mark == 0 ? 0 : mark - 1] = 0;
      header = texts[i];
    } else if (text.contains(u':')) {
      if (header != nullptr) InsertRow(list, -1, std::exchange(header, nullptr));
      InsertRow(list, -1, texts[i]);
    }
  }
  return coversSata;
}

void ListSataPorts(GUI_WINDOW* list, QUESTION_KEY firstKey, std::span<RowText> texts) {
  int32_t listed = 0;
  for (uint32_t i = 0; i < texts.size(); ++i) {
    RowText prompt;
    RowText drive;
    CopyQuestionPrompt(firstKey + i, prompt);
    CopyQuestionValue(firstKey + i, drive);
    if (drive[0] == 0 || drive[0] == u'[') continue;
    if (const size_t mark = TextView(prompt).find(kPortMark); mark != std::u16string_view::npos) {
      const char16_t* port = prompt + mark + kPortMark.size();
      Print(texts[i], u"P%s: %s", *port == u' ' ? port + 1 : port, drive);
    } else {
      Print(texts[i], u"P%d: %s", i, drive);
    }
    InsertRow(list, listed++, texts[i]);
  }
  if (listed != 0) InsertRow(list, 0, u"SATA");
}

class PeripheralsTile : public EasyTileWith<PeripheralsState> {
 public:
  using EasyTileWith::EasyTileWith;

  void Create() {
    tile_.Title = STR_PERIPHERALS;
    const int32_t top = GfxScaleY(16 + kDesignHeight / 24);
    GUI_WINDOW* list = CtlCreateListBox(GUI_WND_PERIPHERALS_LIST, &window_, GfxScaleX(32), top, Width() - GfxScaleX(64),
                                        Height() - top - GfxScaleY(16), nullptr, 0);
    if (list == nullptr) return;
    // It only shows what is fitted: there is nothing in it for the keys to do.
    list->SetFlags(GUI_FLAG_FOCUSABLE, false);
    const GUI_COLOUR background = GuiGetThemeColor(THEME_COLOR_PERIPHERALS_BACKGROUND);
    WndSendMessage(list, GUI_MSG_LIST_SET_CALLBACKS, &PaintPeripheralRow);
    WndSendMessage(list, GUI_MSG_LIST_SET_MARQUEE, true);
    WndSendMessage4(list, GUI_MSG_LIST_SET_COLORS, 0, 0, background, background);
    WndSendMessage(list, GUI_MSG_LIST_SET_NO_SELECTION, true);
    FillPeripheralsList();
  }

  void Destroy() { FreePool(std::exchange(state_.Texts, nullptr)); }

  void FillPeripheralsList() {
    GUI_WINDOW* list = Find(GUI_WND_PERIPHERALS_LIST);
    if (list == nullptr) return;
    WndSendId(list, GUI_MSG_LIST_CLEAR);
    Destroy();
    const uint32_t slotPage = FormFindPageByFormId(kSlotFormId);
    const uint32_t slots = QuestionKeyIndex(slotPage);
    state_.Texts = static_cast<RowText*>(AllocateZeroPool((slots + tile_.ControlCount + 1) * sizeof(RowText)));
    if (state_.Texts != nullptr && !ListSlots(list, slotPage - slots, {state_.Texts, slots}))
      ListSataPorts(list, tile_.FirstKey, {state_.Texts + slots, tile_.ControlCount});
    if (WndSendId(list, GUI_MSG_LIST_GET_COUNT) == 0) InsertRow(list, 0, GetOwnString(STR_NO_DEVICE));
  }

  GUI_RESULT Resize(GUI_MESSAGE& message) {
    CallBase(message);
    DestroyTileChildren(window_);
    Create();
    return GUI_RESULT_HANDLED;
  }
};

GUI_RESULT EasyPeripheralsTileProc(GUI_MESSAGE& message) {
  PeripheralsTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_DESTROY: tile.Destroy(); break;
    case GUI_MSG_REFRESH: tile.FillPeripheralsList(); break;
    case GUI_MSG_SCREEN_RESIZED: return tile.Resize(message);
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kPeripheralsTileClass =
    DefineClass<PeripheralsState, GUI_CLASS_EASY_TILE>(EasyPeripheralsTileProc);
