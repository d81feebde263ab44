// GUI_CLASS_SPD_INFO: the "SPD Info" window. It lays out the prompts of a form that the engine prepares, one module at
// a time: the first prompt names the window and the modules, the next ones are rows of one value per module, and from
// the table's heading on each row holds, for each module, one value per column divided by '\'.
#include <algorithm>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/buttons/radio_group.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/page_painter.h"
#include "lib/pool.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t GUI_WND_SPD_INFO_MODULES = 256;
constexpr uint32_t GUI_WND_SPD_INFO_OK = 512;

constexpr size_t kCaptionLength = 160;
constexpr size_t kPromptLength = 8192;
constexpr size_t kMostModules = 31;
constexpr size_t kMostColumns = 32;
constexpr char16_t kTableSeparator = u'\\';

// Design pixels.
constexpr int32_t kTextSize = 24;
constexpr int32_t kSideMargin = 24;
constexpr int32_t kLabelGap = 24;
constexpr int32_t kColumnGap = 16;
constexpr int32_t kRowPadding = 4;
constexpr int32_t kGroupTop = 4;
constexpr GUI_SIZE kOkSize = {100, 36};

// The only thing that outlives the window.
constinit uint32_t gSelectedModule = 0;

struct TextAreas {
  char16_t Caption[kCaptionLength];
  char16_t Work[kPromptLength];
};

struct SPD_INFO_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_SPD_INFO;

  uint32_t ModuleCount;
  uint32_t ColumnCount;
  int32_t FirstContentRow;  // the top of the first row below the modules
  uint32_t QuestionCount;
  uint32_t TableStart;  // the question of the table's heading; QuestionCount when there is none
  int32_t LabelWidth;
  int32_t TableOrigin;
  int32_t ColumnWidth;
  uint32_t PageIndex;
  uint16_t* PromptIds;  // owned
  EFI_HII_HANDLE Handle;
  TextAreas* Texts;  // owned
};

// A prompt split in place at the engine's column separator.
struct Parts {
  char16_t* Items[kMostModules + 2] = {};
  size_t Count = 0;
  char16_t Empty[1] = {};

  // Empty where the prompt has no such part. The part is in the work area, and may be split further in place.
  char16_t* operator[](size_t index) { return index < Count && Items[index] != nullptr ? Items[index] : Empty; }
};

Parts Split(char16_t* text, char16_t separator, size_t most) {
  Parts parts;
  char16_t* start = text;
  for (char16_t* at = text;; ++at) {
    if (*at != separator && *at != 0) continue;
    const bool end = *at == 0;
    *at = 0;
    if (parts.Count < most) parts.Items[parts.Count++] = start;
    if (end) break;
    start = at + 1;
  }
  return parts;
}

void TrimTrailingBlanks(char16_t* text) {
  size_t length = TextView(text).size();
  while (length > 0 && (text[length - 1] == u' ' || text[length - 1] == u'\t')) text[--length] = 0;
}

class SpdInfo : public WindowWith<SPD_INFO_STATE> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    if (IsError(ReadForm())) return;
    GUI_TEXT_STYLE& style = window_.TextStyle;
    style.Size = static_cast<uint32_t>(GfxScaleY(kTextSize));
    style.Colour = GUI_COLOUR_WHITE;

    const GUI_RECT content = DialogContentRect(window_).Inflated(-GfxScaleX(kSideMargin), 0);
    Parts names = Prompt(0);
    StrCopy(std::span(state_.Texts->Caption), TextView(names[0]));
    state_.ModuleCount = static_cast<uint32_t>(std::min(names.Count > 0 ? names.Count - 1 : 0, kMostModules));

    const int32_t captionWidth = Measure(state_.Texts->Caption).Width + GfxScaleX(kLabelGap);
    MeasureTable();
    const int32_t tableWidth = state_.TableOrigin + static_cast<int32_t>(state_.ColumnCount) * state_.ColumnWidth;
    names = Prompt(0);  // the table's prompts were split in the same work area
    TextRef modules[kMostModules] = {};
    for (uint32_t m = 0; m < state_.ModuleCount; ++m) modules[m] = names[m + 1];
    // The dialog grows to the table's width, so the modules may use all of it before they wrap.
    GUI_WINDOW* group = CtlCreateRadioGroup(
        GUI_WND_SPD_INFO_MODULES, &window_, nullptr, content.Left + captionWidth, content.Top + GfxScaleY(kGroupTop),
        std::max(content.Width(), tableWidth) - captionWidth, LineHeight(), modules,
        static_cast<int32_t>(state_.ModuleCount), static_cast<int32_t>(gSelectedModule));
    StyleModules(group);

    const int32_t groupHeight = group != nullptr ? group->Height() : LineHeight();
    state_.FirstContentRow = GfxScaleY(kGroupTop) + groupHeight + 2 * GfxScaleY(kRowPadding);
    const int32_t groupWidth = captionWidth + (group != nullptr ? group->Width() : 0);
    const GUI_SIZE okSize = {GfxScaleX(kOkSize.Width), GfxScaleY(kOkSize.Height)};
    const int32_t rows = static_cast<int32_t>(state_.QuestionCount) - 1;
    const int32_t tableBottom = state_.FirstContentRow + std::max(rows, 0) * RowHeight();
    const GUI_SIZE size = {std::max(tableWidth, groupWidth) + 2 * GfxScaleX(kSideMargin),
                           tableBottom + 2 * GfxScaleY(kRowPadding * 3) + okSize.Height};
    CtlFitAndCenterDialog(&window_, size);

    const GUI_RECT fitted = DialogContentRect(window_);
    const int32_t left = fitted.Left + GfxScaleX(kSideMargin);
    // A dialog wider than the table spreads the columns, so that the values end where the rows do.
    const int32_t spare = fitted.Width() - 2 * GfxScaleX(kSideMargin) - tableWidth;
    if (spare > 0) state_.ColumnWidth += spare / static_cast<int32_t>(state_.ColumnCount);
    if (group != nullptr) WndSetPosition(group, left + captionWidth, fitted.Top + GfxScaleY(kGroupTop));
    GUI_WINDOW* ok =
        CtlCreatePushButton(GUI_WND_SPD_INFO_OK, &window_, fitted.Centre().X - okSize.Width / 2,
                            fitted.Top + tableBottom + GfxScaleY(kRowPadding * 3), okSize.Width, okSize.Height, STR_OK);
    DialogSetDefaultFocus(window_, ok);
  }

  void Destroy() {
    UtilFreeAndClear(&state_.PromptIds);
    UtilFreeAndClear(&state_.Texts);
  }

  void Paint(const GUI_MESSAGE& message) {
    if (state_.Texts == nullptr) return;
    PagePainter painter(message);
    if (!painter) return;
    const GUI_RECT content = DialogContentRect(window_).Inflated(-GfxScaleX(kSideMargin), 0);
    painter.SetFont(kTextSize, GUI_COLOUR_WHITE);
    painter.Write(content.Left, content.Top + GfxScaleY(kGroupTop) + GfxScaleY(kRowPadding), state_.Texts->Caption);

    const uint64_t stripes = GuiGetThemeMetric(THEME_METRIC_ROW_STRIPES, 0);
    const GUI_COLOUR separator = Ink(THEME_COLOR_ACCENT).Colour();
    const int32_t right =
        content.Left + state_.TableOrigin + static_cast<int32_t>(state_.ColumnCount) * state_.ColumnWidth;
    for (uint32_t question = 1; question < state_.QuestionCount; ++question) {
      const GUI_RECT row = {content.Left,
                            content.Top + state_.FirstContentRow + RowHeight() * (static_cast<int32_t>(question) - 1),
                            std::max(right, content.Right), 0};
      const GUI_RECT band = {row.Left, row.Top, row.Right, row.Top + RowHeight()};
      const bool heading = question == state_.TableStart;
      if (heading) {
        painter.Fill(band, WithAlpha(separator, 0x50));
      } else if (stripes != 0) {
        painter.Fill(band, GUI_COLOUR{static_cast<uint32_t>(question % 2 == 0 ? stripes : stripes >> 32)});
      }
      if (question > 1) painter.Rule(band.Left, band.Right, band.Top, WithAlpha(separator, 0x80));
      PaintRow(painter, question, band);
    }
  }

  void ModuleChosen(uint32_t control, int64_t module) {
    if (control != GUI_WND_SPD_INFO_MODULES || module < 0 || static_cast<uint64_t>(module) >= state_.ModuleCount)
      return;
    gSelectedModule = static_cast<uint32_t>(module);
    Invalidate();
  }

 private:
  int32_t LineHeight() const { return Measure(u"Ag").Height; }
  int32_t RowHeight() const { return LineHeight() + GfxScaleY(kRowPadding); }
  GUI_SIZE Measure(TextRef text) const { return TextSize(text, &window_.TextStyle); }

  EFI_STATUS ReadForm() {
    const uint64_t answer = EngineQuery(ENGINE_QUERY_SPD_INFO);
    const auto formId = static_cast<uint16_t>(answer);
    const auto tableHeading = static_cast<uint16_t>(answer >> 16);
    const uint32_t page = FormFindPageByFormId(formId);
    state_.PageIndex = QuestionKeyPage(page);
    state_.QuestionCount = QuestionKeyIndex(page);
    if (state_.QuestionCount == 0) return EFI_NOT_FOUND;

    RETURN_IF_ERROR(UtilAllocZeroed(&state_.PromptIds, state_.QuestionCount * sizeof(uint16_t)));
    RETURN_IF_ERROR(UtilAllocZeroed(&state_.Texts, sizeof(TextAreas)));
    state_.TableStart = state_.QuestionCount;
    for (uint32_t question = 0; question < state_.QuestionCount; ++question) {
      QUESTION_INFO info = {};
      if (IsError(FormGetQuestionInfo(MakeQuestionKey(state_.PageIndex, question), &info))) continue;
      state_.PromptIds[question] = static_cast<uint16_t>(info.PromptId);
      state_.Handle = info.Handle;
      if (question != 0 && info.PromptId == tableHeading && state_.TableStart == state_.QuestionCount)
        state_.TableStart = question;
    }
    return EFI_SUCCESS;
  }

  // The prompt in the work area, split into its parts. A missing text reads as empty.
  Parts Prompt(uint32_t question) const {
    char16_t* text = state_.Texts->Work;
    text[0] = 0;
    if (question < state_.QuestionCount && state_.PromptIds[question] != 0)
      FormGetEngineString(state_.PromptIds[question], text, kPromptLength * sizeof(char16_t), state_.Handle);
    text[kPromptLength - 1] = 0;
    return Split(text, kEngineColumnSeparator, std::size(Parts{}.Items));
  }

  void StyleModules(GUI_WINDOW* group) const {
    if (group == nullptr) return;
    WndSendMessage(group, GUI_MSG_SET_STATE_TEXT_COLOR, GUI_STATE_ALL, GuiGetThemeColor(THEME_COLOR_SKIN_TEXT));
    WndSendMessage(group, GUI_MSG_SET_STATE_TEXT_COLOR, GUI_STATE_HOVER, GuiGetThemeColor(THEME_COLOR_TEXT_ACTIVE));
    WndSendMessage3(group, GUI_MSG_RADIO_SET_ITEM_ICON, state_.ModuleCount, GUI_STATE_ALL,
                    uint64_t{THEME_IMAGE_KEY_MEMORY_MODULE});
    WndSendId(group, GUI_MSG_RADIO_LAYOUT);
    if (state_.ModuleCount > 4) {
      int32_t total = 0;
      for (const GUI_WINDOW& item : ChildrenOf(group)) total += item.Width();
      WndSetSize(group, total / static_cast<int32_t>(state_.ModuleCount) * 9 / 2, group->Height());
      WndSendId(group, GUI_MSG_RADIO_LAYOUT);
    }
  }

  // The label column takes the widest label; each table column the widest value that any module has for it.
  void MeasureTable() {
    int32_t labels = 0;
    int32_t column = 0;
    uint32_t columns = 0;
    for (uint32_t question = 1; question < state_.QuestionCount; ++question) {
      Parts parts = Prompt(question);
      labels = std::max(labels, Measure(parts[0]).Width);
      if (question == state_.TableStart) {
        columns = static_cast<uint32_t>(std::min(parts.Count > 0 ? parts.Count - 1 : 0, kMostColumns));
        for (size_t k = 1; k < parts.Count; ++k) column = std::max(column, Measure(parts[k]).Width);
      } else if (question > state_.TableStart) {
        for (uint32_t m = 0; m < state_.ModuleCount; ++m) {
          Parts values = Split(parts[m + 1], kTableSeparator, kMostColumns);
          for (size_t k = 0; k < values.Count; ++k) column = std::max(column, Measure(values[k]).Width);
        }
      } else {
        for (uint32_t m = 0; m < state_.ModuleCount; ++m) column = std::max(column, Measure(parts[m + 1]).Width);
      }
    }
    state_.ColumnCount = std::max<uint32_t>(columns, 1);
    state_.LabelWidth = labels + GfxScaleX(kLabelGap);
    state_.TableOrigin = state_.LabelWidth;
    state_.ColumnWidth = column + GfxScaleX(kColumnGap);
  }

  void PaintRow(PagePainter& painter, uint32_t question, const GUI_RECT& band) const {
    Parts parts = Prompt(question);
    const int32_t y = band.Top + (band.Height() - LineHeight()) / 2;
    painter.Write(band.Left, y, parts[0]);
    const auto columnRight = [&](size_t k) {
      return band.Left + state_.TableOrigin + static_cast<int32_t>(k + 1) * state_.ColumnWidth;
    };
    if (question < state_.TableStart) {
      char16_t* value = parts[gSelectedModule + 1];
      TrimTrailingBlanks(value);
      painter.Write(columnRight(state_.ColumnCount - 1), y, value, GUI_ALIGN_RIGHT);
      return;
    }
    if (question == state_.TableStart) {
      for (size_t k = parts.Count > 0 ? parts.Count - 1 : 0; k >= 1; --k) {
        if (k - 1 < state_.ColumnCount) painter.Write(columnRight(k - 1), y, parts[k], GUI_ALIGN_RIGHT);
      }
      return;
    }
    Parts values = Split(parts[gSelectedModule + 1], kTableSeparator, kMostColumns);
    for (size_t k = 0; k < values.Count && k < state_.ColumnCount; ++k)
      painter.Write(columnRight(k), y, values[k], GUI_ALIGN_RIGHT);
  }
};

GUI_RESULT SpdInfoWindowProc(GUI_MESSAGE& message) {
  SpdInfo info(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE:
      WndCallBaseClass(GUI_CLASS_SPD_INFO, &message);
      info.Create();
      return message.Answer();
    case GUI_MSG_DESTROY: info.Destroy(); break;
    case GUI_MSG_PAINT:
      WndCallBaseClass(GUI_CLASS_SPD_INFO, &message);
      info.Paint(message);
      return message.Answer();
    case GUI_MSG_NOTIFY_SELECTION: info.ModuleChosen(message.P1.U32(), message.P2.Int()); break;
    case GUI_MSG_NOTIFY_CLICKED:
      if (message.P1 == GUI_WND_SPD_INFO_OK) {
        WndDestroy(message.Target);
        return message.Answer();
      }
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kSpdInfoClass = DefineClass<SPD_INFO_STATE, GUI_CLASS_DIALOG>(SpdInfoWindowProc);
