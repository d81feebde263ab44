#include "gui/controls/dialogs/progress_dialog.h"

#include <algorithm>
#include <array>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/progress_bar.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"

namespace {

constexpr int32_t kMaxLines = 8;
constexpr int32_t kParagraphSize = 2048;
constexpr int32_t kLogRingSize = 1024;
constexpr int32_t kMaxLogRows = 8;
constexpr uint32_t kLastPointerMessage = 1023;

constexpr int32_t kLinePitch = 25;  // screen pixels; the others are design pixels
constexpr int32_t kBarWidth = 400;
constexpr int32_t kButtonWidth = 100;
constexpr int32_t kRowHeight = 36;
constexpr int32_t kPadding = 4;
constexpr int32_t kGap = 8;

using Line = std::array<char16_t, 256>;

Line* AllocateLines(size_t count) { return static_cast<Line*>(AllocateZeroPool(count * sizeof(Line))); }

void SetLine(Line& line, TextRef text) {
  if (text.IsPointer()) {
    StrCopy(line, BoundedView(text.Pointer(), line.size()));
  } else {
    GuiGetString(text.Id(), line.data(), line.size());
  }
}

// The text above the bar, or the one below the button.
struct Paragraph {
  Line* Lines;  // kMaxLines of them, owned; null when memory was short
  int32_t Count;
  int32_t Top;

  std::span<Line> Shown() const { return {Lines, Lines != nullptr ? static_cast<size_t>(Count) : 0}; }

  void SplitTextLines(TextRef text) {
    const auto copy = PoolArray<char16_t>::Allocate(kParagraphSize);
    if (!text || !copy || Lines == nullptr) return;
    GuiCopyString(text, copy->data(), kParagraphSize);
    char16_t* parts[kMaxLines];
    Count = static_cast<int32_t>(UtilStrSplit(copy->data(), u'\n', parts, kMaxLines));
    for (int32_t i = 0; i < kMaxLines; ++i) SetLine(Lines[i], i < Count ? parts[i] : u"");
  }

  int32_t Width() const {
    int32_t width = 0;
    for (const Line& line : Shown()) width = std::max(width, TextSize(line.data(), nullptr).Width);
    return width;
  }
};

struct PROGRESS_DIALOG_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_PROGRESS_DIALOG;

  // From the creator.
  GUI_WINDOW* Owner;
  TextRef UpperText;
  TextRef LowerText;
  TextRef BarText;

  Paragraph Upper;
  Paragraph Lower;
  uint32_t Alignment;
  Line* LogRing;  // what the log's items point at
  int32_t LogWriteIndex;
  int32_t LogCapacity;
  int32_t LogRows;
  GUI_PROGRESS_WORKER Worker;
  void* WorkerContext;
  bool InWorker;
  bool QuitOnDestroy;
};

class ProgressDialog : public WindowWith<PROGRESS_DIALOG_DATA> {
 public:
  using WindowWith::WindowWith;

  void ProgressDialogLayout() const {
    window_.Data = PROGRESS_RUNNING;
    state_.Upper.Lines = AllocateLines(kMaxLines);
    state_.Lower.Lines = AllocateLines(kMaxLines);
    SetTexts(state_.UpperText, state_.LowerText);

    const int32_t padding = GfxScaleX(kPadding);
    const int32_t barWidth = GfxScaleX(kBarWidth);
    // A long title widens the dialog as a long line does.
    const int32_t widest =
        std::max({barWidth, DialogTitleWidth(window_) - 2 * padding, state_.Upper.Width(), state_.Lower.Width()});
    const int32_t width = widest + 2 * padding;
    const int32_t row = GfxScaleY(kRowHeight);
    const int32_t gap = GfxScaleY(kGap);
    const GUI_RECT content = DialogContentRect(window_);

    state_.Upper.Top = content.Top + gap + (row - kLinePitch) / 2;
    int32_t y = content.Top + gap + (row + gap) * state_.Upper.Count;
    GUI_WINDOW* bar =
        CtlCreateProgressBar(GUI_WND_PROGRESS_DIALOG_BAR, &window_, content.Left + padding, y, barWidth, row);
    if (state_.BarText) WndSetText(bar, state_.BarText);
    y += row + gap;
    GUI_WINDOW* button = CtlCreatePushButton(GUI_WND_PROGRESS_DIALOG_BUTTON, &window_,
                                             content.Left + (width - GfxScaleX(kButtonWidth)) / 2, y,
                                             GfxScaleX(kButtonWidth), row, STR_ABORT);
    WndSetFocus(button);
    DialogSetDefaultFocus(window_, button);
    state_.Lower.Top = y + row + gap;
    CtlFitAndCenterDialog(&window_,
                          {width, state_.Lower.Top + (row + gap) * state_.Lower.Count + 2 * gap - content.Top});
  }

  // A modeless dialog must not end the loop that happens to be running.
  GUI_RESULT Destroy() const {
    WndExchangeHook(nullptr);
    WndShowPointer(true);
    for (Line** lines : {&state_.Upper.Lines, &state_.Lower.Lines, &state_.LogRing}) {
      FreePool(std::exchange(*lines, nullptr));
    }
    TellOwner(GUI_MSG_NOTIFY_CHILD_DESTROYED);
    if (WndIsVisible(state_.Owner)) WndSetFocus(state_.Owner);
    return state_.QuitOnDestroy ? GUI_RESULT_PASS_TO_BASE : GUI_RESULT_HANDLED;
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    GUI_PAINT_CONTEXT context;
    if (WndBeginPaint(&message, &context)) {
      PaintParagraph(context, state_.Upper);
      PaintParagraph(context, state_.Lower);
    }
    return GUI_RESULT_HANDLED;
  }

  void Run(GUI_PROGRESS_WORKER worker, void* context, bool modal) const {
    state_.Worker = worker;
    state_.WorkerContext = context;
    window_.Data = PROGRESS_STARTING;
    CallWorker();
    if (!IsStillOpen()) return;
    if (window_.Data == PROGRESS_STARTING) window_.Data = PROGRESS_RUNNING;
    // Only now: a dialog that went during the first call has no loop of its own to end.
    state_.QuitOnDestroy = modal;
  }

  // A worker that finishes the dialog, or pumps messages, is not entered a second time.
  void CallWorker() const {
    if (state_.Worker == nullptr || state_.InWorker) return;
    state_.InWorker = true;
    state_.Worker(&window_, state_.WorkerContext);
    if (IsStillOpen()) state_.InWorker = false;
  }

  void Finish(GUI_WORD outcome) const {
    WndSetText(Button(), STR_OK);
    window_.Data = outcome;
    TellOwner(GUI_MSG_PROGDLG_FINISHED, outcome);
    CallWorker();
  }

  void ButtonClicked() const {
    if (window_.Data == PROGRESS_RUNNING) {
      Post(GUI_MSG_PROGDLG_FINISH, PROGRESS_ABORTED);
    } else {
      WndDestroy(&window_);
    }
  }

  bool IsBusy() const { return Has(GUI_FLAG_FOCUSABLE); }
  bool IsFinished() const { return window_.Data == PROGRESS_DONE || window_.Data == PROGRESS_ABORTED; }

  void SetBusy(bool busy) const {
    window_.SetFlags(GUI_FLAG_FOCUSABLE, busy);
    WndExchangeHook(busy ? &window_ : nullptr);
    WndShow(Button(), !busy);
    WndShow(Find(GUI_WND_DIALOG_CLOSE_BUTTON), !busy);
    WndShowPointer(!busy);
    GUI_WINDOW* focus = busy ? &window_ : Button();
    DialogSetDefaultFocus(window_, focus);
    WndSetFocus(focus);
  }

  GUI_RESULT RebuildCloseButton(GUI_MESSAGE& message) const {
    CallBase(message);
    WndShow(Find(GUI_WND_DIALOG_CLOSE_BUTTON), !IsBusy());
    return GUI_RESULT_HANDLED;
  }

  void SetTexts(TextRef upper, TextRef lower) const {
    state_.Upper.SplitTextLines(upper);
    state_.Lower.SplitTextLines(lower);
    MarkDirty();
  }

  void SetUpperLine(TextRef text, uint64_t index) const {
    if (!text || index >= kMaxLines || state_.Upper.Lines == nullptr) return;
    SetLine(state_.Upper.Lines[index], text);
    Invalidate();
  }

  void SetLineCount(int32_t count, uint32_t alignment) const {
    if (count < 2 || count > kMaxLines || count == state_.Upper.Count) return;
    // The first layout leaves room for one more line than it has.
    const int32_t growth = (count - state_.Upper.Count - 1) * kLinePitch;
    state_.Upper.Count = count;
    state_.Alignment = alignment;
    MoveDown(Bar(), growth);
    MoveDown(Log(), growth);
    GrowAboveButton(growth);
  }

  void SetLog(int32_t capacity, int32_t rows) const {
    state_.LogCapacity = std::clamp(std::max(capacity, rows), 0, kLogRingSize);
    state_.LogRows = rows >= 1 && rows <= kMaxLogRows ? rows : kMaxLogRows;
    const int32_t before = LogRoom();
    const int32_t height = state_.LogRows * kLinePitch;
    if (state_.LogCapacity == 0) {
      WndDestroy(Log());
    } else if (Log() != nullptr) {
      WndSetSize(Log(), Log()->Width(), height);
    } else if (const GUI_WINDOW* bar = Bar()) {
      CreateLog(GUI_RECT::At(bar->Rect.Left, bar->Rect.Bottom + GfxScaleY(kGap), bar->Width(), height));
    }
    GrowAboveButton(LogRoom() - before);
  }

  void LogLine(TextRef text) const {
    GUI_WINDOW* log = Log();
    if (log == nullptr) return;
    if (state_.LogRing == nullptr) state_.LogRing = AllocateLines(kLogRingSize);
    if (state_.LogRing == nullptr) return;

    int32_t count = WndSendId(log, GUI_MSG_LIST_GET_COUNT).Int();
    for (; count >= state_.LogCapacity; --count) WndSendMessage(log, GUI_MSG_LIST_DELETE_ITEM, 0);
    Line& line = state_.LogRing[state_.LogWriteIndex];
    state_.LogWriteIndex = (state_.LogWriteIndex + 1) % kLogRingSize;
    SetLine(line, text);
    WndSendMessage(log, GUI_MSG_LIST_ADD_ITEM, line.data());
    if (count >= state_.LogRows) {
      WndSendMessage(log, GUI_MSG_LIST_SET_TOP, WndSendMessage(log, GUI_MSG_LIST_TOP_FOR, 0) + 1);
    }
  }

  GUI_RESULT ForwardToBar(GUI_MESSAGE& message) const {
    if (Bar() != nullptr) WndForwardMessage(Bar(), &message);
    return GUI_RESULT_HANDLED;
  }

  GUI_WINDOW* Bar() const { return Find(GUI_WND_PROGRESS_DIALOG_BAR); }

 private:
  GUI_WINDOW* Button() const { return Find(GUI_WND_PROGRESS_DIALOG_BUTTON); }
  GUI_WINDOW* Log() const { return Find(GUI_WND_PROGRESS_DIALOG_LOG); }
  int32_t LogRoom() const { return Log() != nullptr ? Log()->Height() + GfxScaleY(kGap) : 0; }
  bool IsStillOpen() const { return WndIsAlive(&window_) && WndIsClass(&window_, GUI_CLASS_PROGRESS_DIALOG); }

  void TellOwner(uint32_t id, GUI_WORD p2 = 0) const {
    if (WndIsAlive(state_.Owner)) WndPostMessage(state_.Owner, id, window_.Id, p2);
  }

  void CreateLog(const GUI_RECT& rect) const {
    GUI_WINDOW* log = CtlCreateListBox(GUI_WND_PROGRESS_DIALOG_LOG, &window_, rect.Left, rect.Top, rect.Width(),
                                       rect.Height(), nullptr, 0);
    if (log != nullptr) WndSendMessage(log, GUI_MSG_LIST_SET_ROW_HEIGHT, kLinePitch);
  }

  static void MoveDown(GUI_WINDOW* child, int32_t distance) {
    if (child != nullptr) WndSetPosition(child, child->Rect.Left, child->Rect.Top + distance);
  }

  void GrowAboveButton(int32_t growth) const {
    MoveDown(Button(), growth);
    state_.Lower.Top += growth;
    WndSetBounds(&window_, window_.Rect.Left, window_.Rect.Top - growth / 2, Width(), Height() + growth);
  }

  int32_t LineLeft(const GUI_RECT& content, int32_t width) const {
    switch (state_.Alignment & PROGRESS_ALIGN_MASK) {
      case PROGRESS_ALIGN_LEFT: return content.Left + GfxScaleX(kPadding);
      case PROGRESS_ALIGN_RIGHT: return content.Right - GfxScaleX(kPadding) - width;
      default: return content.Left + (content.Width() - width) / 2;
    }
  }

  void PaintParagraph(GUI_PAINT_CONTEXT& context, const Paragraph& paragraph) const {
    const GUI_RECT content = DialogContentRect(window_);
    int32_t y = paragraph.Top;
    for (const Line& line : paragraph.Shown()) {
      WndDrawText(&context, LineLeft(content, TextSize(line.data(), &context.TextStyle).Width), y, line.data());
      y += kLinePitch;
    }
  }
};

bool IsInput(uint64_t id) { return id == GUI_MSG_KEY || (id >= GUI_MSG_POINTER_MOVE && id <= kLastPointerMessage); }

GUI_RESULT ProgressDialogProc(GUI_MESSAGE& message) {
  const ProgressDialog dialog(*message.Target);
  if (dialog.IsBusy() && IsInput(message.Id)) return message.Answer();
  switch (message.Id) {
    case GUI_MSG_CREATE: dialog.ProgressDialogLayout(); break;
    case GUI_MSG_DESTROY: return dialog.Destroy();
    case GUI_MSG_PAINT: return dialog.Paint(message);
    case GUI_MSG_COMMIT_DIRTY: dialog.CallWorker(); break;
    case GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON: return dialog.RebuildCloseButton(message);
    case GUI_MSG_NOTIFY_CLICKED:
      if (message.P1 == GUI_WND_PROGRESS_DIALOG_BUTTON) dialog.ButtonClicked();
      break;
    case GUI_MSG_NOTIFY_DATA_CHANGED:
      if (message.P1 == GUI_WND_PROGRESS_DIALOG_BAR)
        WndPostMessage(message.Target, GUI_MSG_PROGDLG_FINISH, PROGRESS_DONE);
      break;

    case GUI_MSG_PROGDLG_RUN:
      dialog.Run(message.P1.As<GUI_PROGRESS_WORKER>(), message.P2.As<void*>(), message.P3.Bool());
      break;
    case GUI_MSG_PROGDLG_FINISH: dialog.Finish(message.P1); break;
    case GUI_MSG_PROGDLG_SET_BUSY: dialog.SetBusy(message.P1.Bool()); break;
    case GUI_MSG_PROGDLG_SET_TEXTS: dialog.SetTexts(message.P1.As<TextRef>(), message.P2.As<TextRef>()); break;
    case GUI_MSG_PROGDLG_SET_LINE: dialog.SetUpperLine(message.P1.As<TextRef>(), message.P2); break;
    case GUI_MSG_PROGDLG_SET_LINE_COUNT: dialog.SetLineCount(message.P1.Int(), message.P2.U32()); break;
    case GUI_MSG_PROGDLG_SET_LOG: dialog.SetLog(message.P1.Int(), message.P2.Int()); break;
    case GUI_MSG_PROGDLG_LOG_LINE: dialog.LogLine(message.P1.As<TextRef>()); break;

    case GUI_MSG_PROGRESS_STEP:
    case GUI_MSG_PROGRESS_SET_VALUE:
      return dialog.IsFinished() ? GUI_RESULT(GUI_RESULT_HANDLED) : dialog.ForwardToBar(message);
    case GUI_MSG_PROGRESS_SET_STEP:
    case GUI_MSG_PROGRESS_SET_RANGE:
    case GUI_MSG_PROGRESS_SET_COLORS: return dialog.ForwardToBar(message);
    case GUI_MSG_GET_VALUE: return message.Answer(WndGetValue(dialog.Bar()));
    case GUI_MSG_SET_VALUE_QUIET: WndSetValue(dialog.Bar(), message.P1); return GUI_RESULT_HANDLED;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

// The layout sizes it.
GUI_WINDOW* CreateProgressDialog(TextRef title, const PROGRESS_DIALOG_DATA& data) {
  return WndCreate(GUI_WND_PROGRESS_DIALOG, gWindows.Desktop, 0, 0, 0, 0, title, GUI_FLAG_VISIBLE,
                   GUI_CLASS_PROGRESS_DIALOG, CreateData(data));
}

}  // namespace

extern constexpr WindowClass kProgressDialogClass =
    DefineClass<PROGRESS_DIALOG_DATA, GUI_CLASS_DIALOG>(ProgressDialogProc);

EFI_STATUS CtlRunProgressDialog(TextRef text, TextRef title, GUI_PROGRESS_WORKER worker, void* context) {
  GUI_WINDOW* dialog = CreateProgressDialog(title, {.Owner = WndPageOrDesktop(), .UpperText = text});
  if (dialog == nullptr) return EFI_ABORTED;
  WndSendMessage3(dialog, GUI_MSG_PROGDLG_RUN, worker, context, true);
  if (!WndIsClass(dialog, GUI_CLASS_PROGRESS_DIALOG)) return EFI_ABORTED;
  if (WndIsAlive(dialog)) WndRunModal(dialog);
  return dialog->Data == PROGRESS_DONE ? EFI_SUCCESS : EFI_ABORTED;
}

GUI_WINDOW* CtlCreateProgressDialog(TextRef text, TextRef title) {
  return CreateProgressDialog(title, {.UpperText = text});
}

GUI_WINDOW* CtlOpenProgressDialog(TextRef text, TextRef title, TextRef lowerText, TextRef barText) {
  GUI_WINDOW* owner = WndIsVisible(gWindows.AdvancedScreen) ? gWindows.AdvancedScreen : nullptr;
  return CreateProgressDialog(title, {.Owner = owner, .UpperText = text, .LowerText = lowerText, .BarText = barText});
}
