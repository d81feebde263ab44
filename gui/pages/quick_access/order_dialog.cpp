// GUI_CLASS_QUICK_ACCESS_ORDER: the quick-access questions in a grid, to be dragged into another order.
#include <algorithm>
#include <utility>

#include "gui/controls/dialogs/button_row.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/drag.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/quick_access/quick_access.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/print.h"

namespace {

constexpr uint32_t GUI_WND_QUICK_ACCESS_ORDER = 0xDC011000;
constexpr int32_t kColumns = 3;
constexpr int32_t kGap = 16;  // design pixels, between the grid, the hint and the buttons
constexpr int32_t kNoCell = -1;
constexpr GUI_COLOUR kCellWash = 0x40C0C0C0;
constexpr GUI_COLOUR kDraggedName = 0xFFFFD800;

// These are the looks of the cells; the pressed one is being dragged.
constexpr StateLook kCellLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = GUI_COLOUR_WHITE},
    {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR{0xFF009898}, .Fill = kCellWash},
    {.State = GUI_STATE_PRESSED, .Text = GUI_COLOUR{0xFF808080}, .Fill = kCellWash},
};

struct OrderState {
  static constexpr uint16_t kClass = GUI_CLASS_QUICK_ACCESS_ORDER;
  uint32_t Keys[QUICK_ACCESS_SLOTS] = {};
  int32_t Count = 0;
  int32_t Hovered = kNoCell;
  int32_t Dragged = kNoCell;
  PointerGrab Grab{};
  GUI_WINDOW* Panel = nullptr;
  bool Cancelled = false;

  std::span<const uint32_t> Order() const { return {Keys, static_cast<size_t>(Count)}; }

  void Append(std::span<const uint32_t> keys) {
    for (const uint32_t key : keys) {
      const bool isNew = std::ranges::count(Order(), key) == 0;
      if (isNew && Order().size() < QUICK_ACCESS_SLOTS && FormFindQuestionKey(key) != 0) Keys[Count++] = key;
    }
  }
};

void CopyName(uint32_t formKey, std::span<char16_t> name) {
  CopyQuestionPrompt(FormFindQuestionKey(formKey), name);
  UtilCutAtHelpMark(name.data());
}

// The move pointer, with the beginning of the question's name at its foot.
void BuildDragPointerImage(uint32_t formKey) {
  const GUI_BITMAP* arrows = GfxFindImage(THEME_IMAGE_POINTER_MOVE);
  GUI_BITMAP* target = GfxGetOrCreateImage(THEME_IMAGE_POINTER_DRAGGED_TEXT);
  if (arrows == nullptr || target == nullptr) return;
  char16_t name[80];
  char16_t label[16];
  CopyName(formKey, name);
  Print(label, u"%.9s.", name);
  GUI_TEXT_STYLE style{};
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), kDraggedName, &style);
  const GUI_SIZE text = TextSize(label, &style);

  ScopedBitmap image;
  if (IsError(GfxBitmapInit(&image, arrows->Width + text.Width + GfxScaleX(4), std::max(arrows->Height, text.Height))))
    return;
  GfxBlit(&image, arrows, 0, 0, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr);
  GfxDrawText(&image, image.Width - text.Width, image.Height - text.Height, label, &style, nullptr);
  image.HorizontalSlices = arrows->HorizontalSlices;
  image.VerticalSlices = arrows->VerticalSlices;
  image.MoveInto(*target);
  WndSetCustomPointerImage(THEME_IMAGE_POINTER_DRAGGED_TEXT);
}

class OrderDialog : public WindowWith<OrderState> {
 public:
  using WindowWith::WindowWith;

  // The grid has the rows that the entries need, so no empty band is left under them; below it a line says how the
  // order changes, and Ok and Cancel close the dialog as Esc does, keeping the new order or the old.
  void Create() const {
    const ButtonRow buttons = ButtonRow::OkCancel();
    const int32_t width = kColumns * CellSize().Width;
    const int32_t below = 2 * GfxScaleY(kGap) + HintHeight() + buttons.Height();
    CtlFitAndCenterDialog(&window_, {width, GridHeight() + below});
    const GUI_RECT content = DialogContentRect(window_);
    buttons.Create(window_, content.Left, content.Top + GridHeight() + below - buttons.Height(), width);
    ApplyLooks(&window_, kCellLooks);
    window_.SetFlags(GUI_FLAG_FOCUSABLE, true);
    DialogSetDefaultFocus(window_, &window_);
  }

  // False for a click that is the base class's.
  bool Click(uint32_t button) const {
    if (button != GUI_WND_DIALOG_OK && button != GUI_WND_DIALOG_CANCEL) return false;
    state_.Cancelled = button == GUI_WND_DIALOG_CANCEL;
    WndDestroy(&window_);
    return true;
  }

  void Destroy() {
    if (IsDragging()) EndDrag();
    if (state_.Cancelled) return;
    const std::span<const uint32_t> stored = QuickAccessOrder();
    const size_t common = std::min(stored.size(), state_.Order().size());
    if (std::ranges::equal(stored.first(common), state_.Order().first(common))) return;
    StoreQuickAccessOrder(state_.Order());
    WndPostId(state_.Panel, GUI_MSG_QUICK_ACCESS_REBUILD);
  }

  GUI_RESULT PaintQuickAccessOrder(GUI_MESSAGE& message) const {
    CallBase(message);
    Painter painter(message);
    for (int32_t cell = 0; painter && cell < state_.Count; ++cell) {
      const GUI_STATE state = cell == state_.Dragged   ? GUI_STATE_PRESSED
                              : cell == state_.Hovered ? GUI_STATE_HOVER
                                                       : GUI_STATE_NORMAL;
      const Look look = LookOf(window_.Styles[state]);
      const GUI_RECT rect = CellRect(cell);
      if (state != GUI_STATE_NORMAL) GfxDrawSkin(&painter, &look.Background, &rect);
      WndDrawFrame(&painter, rect.Inflated(-1, -1), Ink(THEME_COLOR_SEPARATOR).Colour());
      char16_t name[80];
      CopyName(state_.Keys[cell], name);
      painter.CentredText(rect, name, look.Text);
    }
    if (painter) {
      const GUI_RECT grid = Grid();
      const GUI_RECT hint = GUI_RECT::At(grid.Left, grid.Bottom + GfxScaleY(kGap), grid.Width(), HintHeight());
      painter.CentredText(hint, STR_QUICK_ACCESS_ORDER_HINT, THEME_COLOR_TEXT_DISABLED);
    }
    return message.Answer();
  }

  void Hover(GUI_POINT point) {
    const int32_t left = std::exchange(state_.Hovered, CellAt(point));
    ShowPointerShape();
    if (left == state_.Hovered) return;
    RepaintOrderCell(left);
    RepaintOrderCell(state_.Hovered);
  }

  GUI_RESULT Press(GUI_MESSAGE& message) {
    Hover(MessagePoint(message));
    if (state_.Hovered == kNoCell || IsDragging()) return GUI_RESULT_PASS_TO_BASE;
    state_.Dragged = state_.Hovered;
    state_.Grab.Take(window_);
    BuildDragPointerImage(state_.Keys[state_.Dragged]);
    ShowPointerShape();
    const GUI_RECT grid = WndClientToScreenRect(&window_, DialogContentRect(window_));
    WndSetPointerClip(&grid);
    RepaintOrderCell(state_.Dragged);
    return message.Answer();
  }

  GUI_RESULT Release(GUI_MESSAGE& message) {
    if (!IsDragging()) return GUI_RESULT_PASS_TO_BASE;
    Hover(MessagePoint(message));
    uint32_t* from = state_.Keys + state_.Dragged;
    uint32_t* to = state_.Keys + (state_.Hovered != kNoCell ? state_.Hovered : state_.Count - 1);
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    EndDrag();
    MarkDirty();
    return message.Answer();
  }

 private:
  static GUI_SIZE CellSize() { return {GfxScaleX(300), GfxScaleY(80)}; }
  bool IsDragging() const { return state_.Dragged != kNoCell; }
  int32_t GridHeight() const { return std::max((state_.Count + kColumns - 1) / kColumns, 1) * CellSize().Height; }
  static int32_t HintHeight() { return TextSize(STR_QUICK_ACCESS_ORDER_HINT, nullptr).Height; }
  GUI_RECT Grid() const {
    const GUI_RECT content = DialogContentRect(window_);
    return GUI_RECT::At(content.Left, content.Top, kColumns * CellSize().Width, GridHeight());
  }

  GUI_RECT CellRect(int32_t cell) const {
    const GUI_RECT grid = DialogContentRect(window_);
    const auto [width, height] = CellSize();
    return GUI_RECT::At(grid.Left + cell % kColumns * width, grid.Top + cell / kColumns * height, width, height);
  }

  int32_t CellAt(GUI_POINT point) const {
    for (int32_t cell = 0; cell < state_.Count; ++cell) {
      if (CellRect(cell).Contains(point.X, point.Y)) return cell;
    }
    return kNoCell;
  }

  void RepaintOrderCell(int32_t cell) const {
    if (cell == kNoCell) return;
    const GUI_RECT rect = CellRect(cell);
    WndInvalidate(&window_, &rect);
  }

  void ShowPointerShape() const {
    WndSetPointerShape(IsDragging()                ? GUI_POINTER_CUSTOM
                       : state_.Hovered != kNoCell ? GUI_POINTER_HAND
                                                   : GUI_POINTER_ARROW);
  }

  void EndDrag() {
    state_.Dragged = kNoCell;
    state_.Grab.Release(window_);
    WndSetPointerClip(nullptr);
    ShowPointerShape();
  }
};

GUI_RESULT QuickAccessOrderDialogProc(GUI_MESSAGE& message) {
  OrderDialog dialog(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: dialog.Create(); break;
    case GUI_MSG_DESTROY: dialog.Destroy(); break;
    case GUI_MSG_PAINT: return dialog.PaintQuickAccessOrder(message);
    case GUI_MSG_POINTER_MOVE: dialog.Hover(MessagePoint(message)); break;
    case GUI_MSG_BUTTON1_DOWN: return dialog.Press(message);
    case GUI_MSG_BUTTON1_UP: return dialog.Release(message);
    case GUI_MSG_NOTIFY_CLICKED:
      if (dialog.Click(message.P1.U32())) return message.Answer();
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kQuickAccessOrderClass =
    DefineClass<OrderState, GUI_CLASS_DIALOG>(QuickAccessOrderDialogProc);

void OpenQuickAccessOrder(GUI_WINDOW* panel) {
  OrderState state = {.Panel = panel};
  state.Append(QuickAccessOrder());
  if (DefaultQuickAccessOrder().size() != QuickAccessOrder().size()) state.Append(DefaultQuickAccessOrder());
  CtlRunDialog(GUI_WND_QUICK_ACCESS_ORDER, STR_QUICK_ACCESS_ORDER, GUI_CLASS_QUICK_ACCESS_ORDER, CreateData(state));
}
