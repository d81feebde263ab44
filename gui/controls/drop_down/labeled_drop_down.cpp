// A caption with a drop-down list beside it.
#include <algorithm>

#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

constexpr uint32_t kLastForwardedMessage = 2206;

// In design pixels.
constexpr int32_t kFieldPadding = 2 * 24;
constexpr int32_t kListPadding = 6;
constexpr int32_t kRowPadding = 8;

void PaintCaption(const GUI_MESSAGE& message) {
  GUI_WINDOW& window = *message.Target;
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const uint16_t look = window.Styles[WndCurrentState(&window)].Text;
  const GUI_COLOUR colour = look != 0 ? GuiGetStyleEntry(look)->Colour : window.TextStyle.Colour;
  GfxSetTextStyle(&context, 0, GfxScaleY(kDefaultTextSize), colour);
  WndDrawTextById(&context, 1, 1, window.Text);
}

GUI_RESULT ForwardToList(GUI_MESSAGE& message) {
  GUI_WINDOW* list = WndFindChild(message.Target, GUI_WND_LABELED_DROP_DOWN_LIST);
  return message.Answer(list != nullptr ? WndForwardMessage(list, &message) : GUI_RESULT(GUI_STATUS_NO_OBJECT));
}

GUI_RESULT LabeledDropDownProc(GUI_MESSAGE& message) {
  GUI_WINDOW* window = message.Target;
  switch (message.Id) {
    case GUI_MSG_PAINT: PaintCaption(message); break;
    case GUI_MSG_LIST_SELECTION_NOTICE:
      WndSetValue(window, message.P2);
      WndInvalidate(window);
      break;
    case GUI_MSG_SET_STATE_ICON:
    case GUI_MSG_SET_STATE_TEXT_COLOR:
      WndSendToSubtree(&message);
      WndInvalidate(window);
      break;
    // The list's other reports must not be handed back to it.
    case GUI_MSG_LIST_QUERY_TOGGLE:
    case GUI_MSG_LIST_NOTIFY_FLAGS:
    case GUI_MSG_LIST_NOTIFY_CHOSEN:
    case GUI_MSG_LIST_NOTIFY_HOT: break;
    default:
      if (message.Id >= GUI_MSG_LIST_ADD_ITEM && message.Id <= kLastForwardedMessage) return ForwardToList(message);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kLabeledDropDownClass =
    DefineClass<GUI_CLASS_LABELED_DROP_DOWN, GUI_CLASS_DEFAULT>(LabeledDropDownProc);

GUI_WINDOW* CtlCreateLabeledDropDown(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y,
                                     int32_t width, int32_t minFieldWidth, const TextRef* items, int32_t count,
                                     int32_t selected) {
  GUI_SIZE largest = {0, GfxScaleY(kDefaultTextSize)};
  for (int32_t i = 0; items != nullptr && i < count; ++i) {
    const GUI_SIZE size = TextSize(items[i], nullptr);
    largest = {std::max(largest.Width, size.Width), std::max(largest.Height, size.Height)};
  }
  GUI_WINDOW* window = WndCreate(id, parent, x, y, width, largest.Height + GfxScaleY(kRowPadding), caption,
                                 GUI_FLAG_VISIBLE, GUI_CLASS_LABELED_DROP_DOWN);
  if (window == nullptr) return nullptr;
  window->Value = selected;
  window->Data = count;
  const int32_t fieldWidth = std::max(minFieldWidth, largest.Width + GfxScaleX(kFieldPadding));
  CtlCreateDropDown(GUI_WND_LABELED_DROP_DOWN_LIST, window, width - fieldWidth, 1, fieldWidth,
                    largest.Height + GfxScaleY(kListPadding), items, count, selected, /*editable=*/false);
  return window;
}
