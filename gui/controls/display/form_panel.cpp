#include "gui/controls/display/form_panel.h"

#include <algorithm>
#include <span>

#include "gui/controls/list/list_box.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kMaxRows = 32;
constexpr int32_t kTextSize = 32;
constexpr int32_t kCaptionFontSize = 24;
constexpr int32_t kCaptionPadding = 20;
constexpr int32_t kGap = 4;
constexpr int32_t kStackedMargin = 8;
constexpr int32_t kLabelX = 16;

struct FORM_PANEL_ROW {
  char16_t Label[kTextSize];
  GUI_WINDOW* Child;
};

struct FORM_PANEL_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_FORM_PANEL;

  int32_t RowCount = 0;
  int32_t ChildOffset = 0;  // their x with labels on the left, their y side by side
  GUI_TEXT_STYLE CaptionStyle{};
  char16_t Caption[kTextSize]{};
  FORM_PANEL_ROW* Rows = nullptr;
  GUI_COLOUR FirstColour = 0;
  GUI_COLOUR SecondColour = 0;
  uint32_t Layout = FORM_LAYOUT_LABELS_LEFT;
};

class FormPanel : public WindowWith<FORM_PANEL_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    UtilAllocZeroed(&state_.Rows, kMaxRows * sizeof(FORM_PANEL_ROW));
    const int32_t band = TextSize(state_.Caption, &state_.CaptionStyle).Height + kCaptionPadding;
    const int32_t line = TextSize(u"W", &window_.TextStyle).Height;
    switch (state_.Layout) {
      case FORM_LAYOUT_LABELS_LEFT: Resize(Width(), band); break;
      case FORM_LAYOUT_SIDE_BY_SIDE:
        state_.ChildOffset = band + line + kGap;
        Resize(kGap, line);
        break;
      default: Resize(kGap, band); break;
    }
    Send(GUI_MSG_FORM_SET_COLORS);
  }

  void Destroy() {
    UtilFreeAndClear(&state_.Rows);
    state_.RowCount = 0;
  }

  void AddRow(TextRef label, GUI_WINDOW* child) {
    if (child == nullptr || state_.Rows == nullptr || state_.RowCount == kMaxRows) return;
    FORM_PANEL_ROW& row = state_.Rows[state_.RowCount];
    GuiCopyString(label, row.Label, kTextSize);
    row.Child = child;
    const GUI_POINT position = GrowFor(row);
    WndSetPosition(child, position.X, position.Y);
    ++state_.RowCount;
  }

  void StretchStackedRows() const {
    if (state_.Layout != FORM_LAYOUT_STACKED) return;
    for (GUI_WINDOW& child : ChildrenOf(&window_)) WndSetSize(&child, Width() - 2 * kStackedMargin, child.Height());
  }

  void SetColours(GUI_COLOUR first, GUI_COLOUR second) {
    state_.FirstColour = first != 0 ? first : GuiGetThemeColor(THEME_COLOR_FORM_PANEL);
    state_.SecondColour = second != 0 ? second : GuiGetThemeColor(THEME_COLOR_FORM_PANEL);
    MarkDirty();
  }

  void SetCaptionFont(int32_t size, GUI_COLOUR colour) { GfxSelectFont(0, size, colour, &state_.CaptionStyle); }

  void FormPanelPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    if (state_.FirstColour != state_.SecondColour) {
      WndFillGradient(&context, nullptr, state_.FirstColour, state_.SecondColour, GUI_GRADIENT_MIRRORED);
    } else if (state_.FirstColour != 0) {
      WndFillRect(&context, nullptr, state_.FirstColour);
    }
    for (const FORM_PANEL_ROW& row : std::span(state_.Rows, state_.RowCount)) PaintLabel(context, row);
    context.TextStyle = state_.CaptionStyle;
    WndDrawText(&context, kGap, kGap, state_.Caption);
  }

 private:
  void Resize(int32_t width, int32_t height) const { WndSetSize(&window_, width, height); }
  int32_t LabelHeight(const FORM_PANEL_ROW& row) const { return TextSize(row.Label, &window_.TextStyle).Height; }

  // Makes room for the next row, and returns where its child goes.
  GUI_POINT GrowFor(const FORM_PANEL_ROW& row) const {
    const GUI_SIZE panel = window_.Rect.Size();
    const GUI_SIZE child = row.Child->Rect.Size();
    const int32_t offset = state_.ChildOffset;
    switch (state_.Layout) {
      case FORM_LAYOUT_LABELS_LEFT:
        Resize(std::max(panel.Width, offset + kGap + child.Width), panel.Height + child.Height + kGap);
        return {offset, panel.Height};
      case FORM_LAYOUT_SIDE_BY_SIDE:
        Resize(panel.Width + child.Width + kGap, std::max(panel.Height, offset + kGap + child.Height));
        return {(state_.RowCount > 0 ? state_.Rows[state_.RowCount - 1].Child->Rect.Right : 0) + kGap, offset};
      default:
        const int32_t top = panel.Height + LabelHeight(row) + kGap;
        Resize(std::max(panel.Width, child.Width + 2 * kStackedMargin), top + child.Height + kGap);
        return {kStackedMargin, top};
    }
  }

  void PaintLabel(GUI_PAINT_CONTEXT& context, const FORM_PANEL_ROW& row) const {
    const GUI_RECT& child = row.Child->Rect;
    if (state_.Layout == FORM_LAYOUT_LABELS_LEFT) {
      WndDrawText(&context, kLabelX, child.Top + (child.Height() - LabelHeight(row)) / 2, row.Label);
    } else {
      WndDrawText(&context, child.Left, child.Top - LabelHeight(row), row.Label);
    }
  }
};

GUI_RESULT FormPanelProc(GUI_MESSAGE& message) {
  FormPanel panel(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: panel.Create(); break;
    case GUI_MSG_DESTROY: panel.Destroy(); break;
    case GUI_MSG_PAINT: panel.FormPanelPaint(message); break;
    case GUI_MSG_RESIZED: panel.StretchStackedRows(); break;
    case GUI_MSG_FORM_ADD_ROW: panel.AddRow(message.P1.As<TextRef>(), message.P2.As<GUI_WINDOW*>()); break;
    case GUI_MSG_FORM_SET_COLORS: panel.SetColours(message.P1.U32(), message.P2.U32()); break;
    case GUI_MSG_FORM_SET_CAPTION_FONT: panel.SetCaptionFont(message.P1.Int(), message.P2.U32()); break;
    case GUI_MSG_NOTIFY_CLICKED:
    case GUI_MSG_NOTIFY_SELECTION:
    case GUI_MSG_NOTIFY_ENTER:
    case GUI_MSG_NOTIFY_ESCAPE:
    case GUI_MSG_NOTIFY_KEY:
    case GUI_MSG_LIST_SELECTION_NOTICE:
    case GUI_MSG_LIST_QUERY_TOGGLE:
    case GUI_MSG_LIST_NOTIFY_FLAGS:
    case GUI_MSG_LIST_NOTIFY_CHOSEN: return message.Answer(WndForwardMessage(message.Target->Parent, &message));
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFormPanelClass = DefineClass<FORM_PANEL_DATA, GUI_CLASS_DEFAULT>(FormPanelProc);

GUI_WINDOW* CtlCreateFormPanel(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t labelWidth, TextRef caption, uint32_t layout) {
  FORM_PANEL_DATA data = {.ChildOffset = labelWidth, .Layout = layout};
  GfxSelectFont(0, kCaptionFontSize, GUI_COLOUR_WHITE, &data.CaptionStyle);
  GuiCopyString(caption, data.Caption, kTextSize);
  return WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_FORM_PANEL, CreateData(data));
}
