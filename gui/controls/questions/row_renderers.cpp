#include "gui/controls/questions/row_renderers.h"

#include <algorithm>
#include <array>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/forms/offered_values.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/calendar.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "lib/print.h"
#include "protocol/setup_services.h"
#include "record/theme_ids.h"

namespace {

// The cells of ROW_LAYOUT_STANDARD.
enum Cell : int32_t { kMarkCell, kPromptCell, kValueCell, kFirstExtraCell };

constexpr uint32_t kGrayedStoredText = ROW_CELL_GRAYED | 1;
constexpr size_t kStatusTextSize = 80;
constexpr uint64_t kUnknownProfileTextId = 2;

constexpr uint32_t kWideTable[] = {3, 15, 27, 39, 51, 63, 75, 87, 99, 116, kRowEdgeStop};
constexpr uint32_t kNarrowTable[] = {3, 23, 43, 63, 83, 103, 116, kRowEdgeStop};

constexpr size_t kMaxParts = 40;  // of a split prompt or memo

// Date and time rows: the prompt, "[", three fields with a divider between them, "]", and for a date the weekday.
constexpr int32_t kFirstFieldCell = 2;
constexpr int32_t kClosingCell = 7;
constexpr int32_t kWeekdayCell = 8;
constexpr size_t kDateFieldSize = 12;
constexpr size_t kTimeFieldSize = 6;

// The second of each pair is for themes with the wider, alternative font.
constexpr uint32_t kTimeLayouts[2][9] = {{3, 60, 62, 65, 67, 70, 71, 74, 116}, {3, 60, 62, 67, 69, 74, 76, 81, 116}};
constexpr uint32_t kYearLastLayouts[2][10] = {{3, 60, 62, 65, 67, 70, 72, 78, 82, 117},
                                              {3, 60, 62, 67, 69, 74, 76, 84, 88, 117}};
constexpr uint32_t kYearFirstLayouts[2][10] = {{3, 60, 62, 68, 70, 73, 75, 78, 82, 117},
                                               {3, 60, 62, 70, 72, 77, 79, 84, 88, 117}};

struct ClockField {
  uint32_t Value;
  uint32_t Digits = 2;
};
using ClockFields = std::array<ClockField, 3>;

ClockFields DateFields(const EFI_TIME& date, ENGINE_DATE_ORDER order) {
  const ClockField year = {date.Year, 4};
  const ClockField month = {date.Month};
  const ClockField day = {date.Day};
  switch (order) {
    case ENGINE_DATE_YEAR_DAY_MONTH: return {year, day, month};
    case ENGINE_DATE_DAY_MONTH_YEAR: return {day, month, year};
    case ENGINE_DATE_YEAR_MONTH_DAY: return {year, month, day};
    default: return {month, day, year};
  }
}

// The date as the row shows it while a field is being typed, so that the weekday does not lag behind the typing. A
// number that is no valid month, day or year leaves its field as it was.
EFI_TIME DateAsTyped(EFI_TIME date, ENGINE_DATE_ORDER order, uint32_t field, const char16_t* typed) {
  if (typed == nullptr || typed[0] == 0) return date;
  uint32_t value = 0;
  for (const char16_t* digit = typed; *digit >= u'0' && *digit <= u'9'; ++digit) value = value * 10 + (*digit - u'0');
  enum Part : uint8_t { kYearPart, kMonthPart, kDayPart };
  constexpr Part kOrders[][3] = {
      {kMonthPart, kDayPart, kYearPart},  // month, day, year
      {kYearPart, kDayPart, kMonthPart},
      {kDayPart, kMonthPart, kYearPart},
      {kYearPart, kMonthPart, kDayPart},
  };
  const size_t row = order == ENGINE_DATE_YEAR_DAY_MONTH   ? 1
                     : order == ENGINE_DATE_DAY_MONTH_YEAR ? 2
                     : order == ENGINE_DATE_YEAR_MONTH_DAY ? 3
                                                           : 0;
  EFI_TIME shown = date;
  switch (kOrders[row][field % 3]) {
    case kYearPart: shown.Year = static_cast<uint16_t>(value); break;
    case kMonthPart: shown.Month = static_cast<uint8_t>(value); break;
    case kDayPart: shown.Day = static_cast<uint8_t>(value); break;
  }
  const bool valid = shown.Year >= 1900 && shown.Month >= 1 && shown.Month <= 12 && shown.Day >= 1 &&
                     shown.Day <= UtilDaysInMonth(shown.Year, shown.Month);
  return valid ? shown : date;
}

size_t FontVariant() { return gTheme.AlternativeFont != 0 ? 1 : 0; }

bool IsProfileActive() {
  const uint64_t answer = EngineQuery(ENGINE_QUERY_PROFILE_ACTIVE);
  return !IsError(answer) && static_cast<uint8_t>(answer) != 0;
}

// A text, split in place. Parts beyond the last are empty.
class Parts {
 public:
  Parts(char16_t* text, char16_t separator) : count_(UtilStrSplit(text, separator, parts_, std::size(parts_))) {}

  int32_t Count() const { return static_cast<int32_t>(count_); }
  const char16_t* operator[](int32_t index) const { return index >= 0 && index < Count() ? parts_[index] : u""; }

 private:
  char16_t* parts_[kMaxParts] = {};
  size_t count_;
};

class RowRenderer {
 public:
  explicit RowRenderer(QUESTION_ROW_STATE& cells)
      : cells_(cells), control_(*cells.Control), record_(control_.Record), promptId_(ControlValueId(&record_)) {}

  EFI_STATUS Render();

 private:
  // Builds the flag word and chooses the standard layout. An error for a control that is not shown.
  EFI_STATUS Begin(ENGINE_CONTROL_TYPE typeBits);

  void RenderRowSubmenu();
  void RenderRowLabel();
  void RenderRowText();
  void RenderRowDate();
  void RenderRowTime();
  void RenderRowOption();
  void RenderRowMemo();
  void RenderNumericRow();
  void RenderRowEdit();
  void RenderRowAction() { SetPrompt(kPromptCell); }
  void RenderRowVarStoreText();
  void RenderRowUnknownType();

  void UseLayout(std::span<const uint32_t> stops) {
    cells_.Layout = stops.data();
    cells_.CellCount = static_cast<int32_t>(stops.size()) - 1;
  }
  void Set(int32_t cell, const char16_t* text, uint32_t extraFlags = 0) const {
    PageRowSetCellText(cell, &cells_, text, flags_ | extraFlags);
  }
  void SetPrompt(int32_t cell, uint32_t extraFlags = 0) const {
    GuiSetCellFromEngineString(cell, &cells_, record_.Handle, promptId_, flags_ | extraFlags);
  }
  GUI_STATEMENT_ATTRIBUTE Attribute() const { return GuiGetStatementAttribute(record_.Handle, promptId_); }

  void SetStatusCell(uint64_t stringId) const;
  void SetExtraColumns() const;
  void SetClockCells(const ClockFields& fields, const char16_t* divider, size_t fieldSize, const char16_t* typed) const;
  void UpdateMemoryProfileStatus() const;
  uint32_t LimitMark() const;

  const ENGINE_CONTROL_UTILITIES& utilities_ = *gEngine.Utilities;
  QUESTION_ROW_STATE& cells_;
  ENGINE_CONTROL_OBJECT& control_;
  const ENGINE_CONTROL_RECORD& record_;
  uint16_t promptId_;
  uint32_t flags_ = 0;
};

EFI_STATUS RowRenderer::Render() {
  struct Entry {
    ENGINE_CONTROL_TYPE Type;
    void (RowRenderer::*Fill)();
    ENGINE_CONTROL_TYPE TypeBits = Type;
  };
  static constexpr Entry kUnknown = {ENGINE_CONTROL_NONE, &RowRenderer::RenderRowUnknownType};
  static constexpr Entry kRenderers[] = {
      {ENGINE_CONTROL_SUBMENU, &RowRenderer::RenderRowSubmenu},
      {ENGINE_CONTROL_LABEL, &RowRenderer::RenderRowLabel},
      {ENGINE_CONTROL_TEXT, &RowRenderer::RenderRowText},
      {ENGINE_CONTROL_DATE, &RowRenderer::RenderRowDate},
      {ENGINE_CONTROL_TIME, &RowRenderer::RenderRowTime},
      {ENGINE_CONTROL_ONE_OF, &RowRenderer::RenderRowOption},
      {ENGINE_CONTROL_CHECK_BOX, &RowRenderer::RenderRowOption, ENGINE_CONTROL_ONE_OF},
      {ENGINE_CONTROL_MEMO, &RowRenderer::RenderRowMemo},
      {ENGINE_CONTROL_NUMERIC, &RowRenderer::RenderNumericRow},
      {ENGINE_CONTROL_STRING, &RowRenderer::RenderRowEdit},
      {ENGINE_CONTROL_PASSWORD, &RowRenderer::RenderRowAction, ENGINE_CONTROL_ACTION},
      {ENGINE_CONTROL_ACTION, &RowRenderer::RenderRowAction},
      {ENGINE_CONTROL_STORED_TEXT, &RowRenderer::RenderRowVarStoreText},
  };

  const ENGINE_CONTROL_TYPE type = record_.Type;
  if (type == ENGINE_CONTROL_ORDERED_LIST) return EFI_SUCCESS;
  if (type == ENGINE_CONTROL_MEMO && control_.Hidden) return EFI_UNSUPPORTED;
  const Entry* found = std::ranges::find(kRenderers, type, &Entry::Type);
  const Entry& entry = found != std::end(kRenderers) ? *found : kUnknown;

  if (const EFI_STATUS status = Begin(entry.TypeBits); IsError(status))
    return type == ENGINE_CONTROL_NUMERIC && !control_.Editing ? EFI_ABORTED : status;
  (this->*entry.Fill)();
  return EFI_SUCCESS;
}

EFI_STATUS RowRenderer::Begin(ENGINE_CONTROL_TYPE typeBits) {
  const bool focusLook = record_.Type == ENGINE_CONTROL_STORED_TEXT && control_.Active;
  flags_ = (focusLook ? control_.FocusAttribute : control_.Attribute) | RowCellTypeBits(typeBits);
  RETURN_IF_ERROR(RowApplyControlCondition(&control_, &flags_));
  UseLayout(ROW_LAYOUT_STANDARD);
  return EFI_SUCCESS;
}

void RowRenderer::SetStatusCell(uint64_t stringId) const {
  char16_t text[kStatusTextSize];
  GuiGetString(stringId, text, std::size(text));
  Set(kFirstExtraCell, text);
}

void RowRenderer::SetExtraColumns() const {
  const PoolPtr<char16_t> prompt = FormFetchString(record_.Handle, promptId_);
  const Parts parts(prompt.Get(), kEngineColumnSeparator);
  for (int32_t part = 1; part < parts.Count(); ++part)
    PageRowSetCellText(kFirstExtraCell + part - 1, &cells_, parts[part], flags_ & ~ROW_CELL_LIMIT_MASK);
}

void RowRenderer::RenderRowSubmenu() {
  const bool ownMark = Attribute() == GUI_STATEMENT_SUBMENU;
  if (const PoolPtr<char16_t> mark = ownMark ? FormFetchString(record_.Handle, 0) : PoolPtr<char16_t>()) {
    Set(kMarkCell, mark.Get());
  } else if (control_.SubmenuStyle == ENGINE_SUBMENU_MARKED) {
    Set(kMarkCell, u"+");
  }
  SetPrompt(kPromptCell);
  if (control_.SubmenuStyle == ENGINE_SUBMENU_WITH_TEXT)
    GuiSetCellFromEngineString(kValueCell, &cells_, gEngine.EngineHandle, kEngineSubmenuTextId, flags_);
}

void RowRenderer::RenderRowLabel() {
  SetPrompt(kPromptCell);
  Set(kFirstExtraCell, u"label");
}

void RowRenderer::RenderRowText() {
  const ENGINE_PAGE_OBJECT* page = FormPageObject(record_.PageIndex);
  const uint16_t formId = page != nullptr ? page->Record.FormId : 0;
  if (EngineCheck(ENGINE_CHECK_STRING_FLAG_B, formId) == 0) {
    SetPrompt(kPromptCell);
  } else {
    const bool wide = EngineCheck(ENGINE_CHECK_STRING_FLAG_A, formId) != 0;
    UseLayout(wide ? std::span<const uint32_t>(kWideTable) : kNarrowTable);
    const PoolPtr<char16_t> prompt = FormFetchString(record_.Handle, promptId_);
    const Parts parts(prompt.Get(), kEngineColumnSeparator);
    for (int32_t part = 0; part < parts.Count(); ++part) Set(part, parts[part]);
    if (parts.Count() > kValueCell) return;
  }
  GuiSetCellFromEngineString(kValueCell, &cells_, record_.Handle, utilities_.GetTextValueId(record_.Opcode), flags_);
}

void RowRenderer::SetClockCells(const ClockFields& fields, const char16_t* divider, size_t fieldSize,
                                const char16_t* typed) const {
  SetPrompt(0);
  for (int32_t index = 0; index < std::ssize(fields); ++index) {
    const bool selected = control_.Active && control_.SelectedField == index;
    const bool editing = selected && control_.Editing;
    char16_t text[kDateFieldSize] = {};
    if (editing) {
      StrCopy({text, fieldSize}, TextView(typed));
    } else {
      utilities_.FormatField(fields[index].Value, fields[index].Digits, text, fieldSize);
    }
    const int32_t cell = kFirstFieldCell + 2 * index;
    Set(cell - 1, index == 0 ? u"[" : divider);
    Set(cell, text, (selected ? ROW_CELL_SELECTED_FIELD : 0U) | (editing ? ROW_CELL_EDITING : 0U));
  }
  Set(kClosingCell, u"]");
}

void RowRenderer::RenderRowDate() {
  const ENGINE_DATE_ORDER order = utilities_.GetDateOrder();
  const bool yearFirst = order == ENGINE_DATE_YEAR_DAY_MONTH || order == ENGINE_DATE_YEAR_MONTH_DAY;
  UseLayout((yearFirst ? kYearFirstLayouts : kYearLastLayouts)[FontVariant()]);

  EFI_TIME date = control_.Time;
  utilities_.ReadTime(&record_, &date);
  SetClockCells(DateFields(date, order), u"/", kDateFieldSize, gEngine.DateEditText);

  constexpr uint32_t kDaysOfTheWeek = 7;
  if (!utilities_.IsWeekdayShown() || gEngine.WeekdayNames == nullptr) return;
  const EFI_TIME shown = control_.Active && control_.Editing
                             ? DateAsTyped(date, order, control_.SelectedField, gEngine.DateEditText)
                             : date;
  const uint16_t nameId = gEngine.WeekdayNames[utilities_.GetWeekday(&shown) % kDaysOfTheWeek];
  char16_t weekday[kDateFieldSize];
  StrCopy(weekday, TextView(FormFetchString(gEngine.EngineHandle, nameId).Get()));
  Set(kWeekdayCell, weekday);
}

void RowRenderer::RenderRowTime() {
  UseLayout(kTimeLayouts[FontVariant()]);
  EFI_TIME& time = control_.Time;
  if (!control_.Editing) utilities_.ReadTime(&record_, &time);
  SetClockCells({{{time.Hour}, {time.Minute}, {time.Second}}}, u":", kTimeFieldSize, gEngine.TimeEditText);
}

void RowRenderer::UpdateMemoryProfileStatus() const {
  if (gEngine.OptionHelper == nullptr || !IsProfileActive()) return;
  const SETUP_OPTION_OP get = SETUP_OPTION_GET;
  uint8_t state = 0;
  uint8_t profile = 0;
  gEngine.OptionHelper->MemoryProfile(&get, &state, &profile);
  const uint64_t textId = EngineCheck(ENGINE_CHECK_PROFILE_TEXT, profile);
  SetStatusCell(IsError(textId) ? kUnknownProfileTextId : textId);
}

void RowRenderer::RenderRowOption() {
  LoadOptionList(&control_, /*markCurrent=*/false);
  utilities_.SyncCurrentOption(&control_);

  const GUI_STATEMENT_ATTRIBUTE attribute = Attribute();
  if (attribute == GUI_STATEMENT_HIDDEN_ITEM)
    GuiSetCellFromEngineString(kMarkCell, &cells_, record_.Handle, 0, GUI_STATEMENT_HIDDEN_ITEM);
  SetPrompt(kPromptCell, ROW_CELL_SPLIT);
  if (const ENGINE_SELECTION_STATE& selection = control_.Selection; selection.CurrentIndex < selection.OptionCount) {
    GuiSetCellFromEngineString(kValueCell, &cells_, selection.OptionHandle,
                               selection.Options[selection.CurrentIndex].StringId, flags_);
  }
  if (attribute == GUI_STATEMENT_SHOW_DEFAULT) UpdateMemoryProfileStatus();
  SetExtraColumns();
}

void RowRenderer::RenderRowMemo() {
  char16_t* fetched = nullptr;
  char16_t separator = 0;
  const uint32_t* layout = nullptr;
  uint32_t columns = 0;
  uint32_t perLine = 1;
  const size_t partCount = GetControlTextLines(&control_, &fetched, &separator, &layout, &columns, nullptr, &perLine);
  const PoolPtr<char16_t> text(fetched);
  if (partCount <= 1) return Set(kPromptCell, text.Get());

  const Parts parts(text.Get(), separator);
  UseLayout({layout, columns + 1});
  if (IsSingleTableRow(separator, perLine)) {
    for (int32_t cell = 0; cell < cells_.CellCount; ++cell) Set(cell, parts[cell]);
    return;
  }
  const auto count = static_cast<int32_t>(perLine);
  if (cells_.Line == 0) Set(0, parts[0]);
  for (int32_t cell = 1; cell <= count; ++cell) Set(cell, parts[cell + count * cells_.Line]);
}

void RowRenderer::RenderNumericRow() {
  // While digits are being typed the object's text holds those.
  if (!control_.Editing) {
    LoadNumericValue(&control_);
    utilities_.FormatValue(&control_, control_.Numeric.Current, /*withUnit=*/true);
  }
  if (control_.Active && (control_.UserWord & ENGINE_USER_LOADLINE) != 0) {
    if (GUI_WINDOW* chart = WndFindDescendant(gWindows.AdvancedScreen, GUI_WND_LOADLINE_CHART))
      WndSendMessage(chart, GUI_MSG_LOADLINE_LEVEL, control_.Text, &control_);
  }
  RenderRowEdit();
}

uint32_t RowRenderer::LimitMark() const {
  uint64_t first = 0;
  uint64_t second = 0;
  if (IsError(LocateTimerPortService())) return 0;
  if (IsError(gEngine.SetupHook->GetQuestionRange(promptId_, nullptr, &first, &second))) return 0;

  uint64_t value = control_.Numeric.Current;
  GetControlCurrentValue(&control_, &value, nullptr);
  if (second != 0 && value >= second) return ROW_CELL_SECOND_LIMIT;
  return first != 0 && value >= first ? ROW_CELL_FIRST_LIMIT : 0U;
}

void RowRenderer::RenderRowEdit() {
  SetPrompt(kPromptCell, ROW_CELL_SPLIT);
  if (EngineQuery(ENGINE_QUERY_BOOST_TEXT_ENABLED) != 0 && IsProfileActive() &&
      Attribute() == GUI_STATEMENT_SHOW_BOOST_DEFAULT) {
    SetStatusCell(EngineQuery(ENGINE_QUERY_BOOST_TEXT_ID));
  }

  const bool numeric = record_.Type == ENGINE_CONTROL_NUMERIC;
  if (control_.Editing) flags_ |= ROW_CELL_EDITING;
  if (numeric) flags_ |= LimitMark();

  ROW_CELL_TEXT value;
  const size_t length = StrCopy(value, TextView(control_.Text));
  const char16_t mask = numeric ? control_.Numeric.MaskCharacter : control_.String.MaskCharacter;
  if (mask != 0) std::fill_n(value, length, mask);
  Set(kValueCell, value);
  SetExtraColumns();
}

void RowRenderer::RenderRowVarStoreText() {
  SetPrompt(kPromptCell);
  if (control_.Text == nullptr) return;
  const size_t width = utilities_.GetOpcodeWidth(record_.Opcode);
  utilities_.ReadValue(record_.StoreIndex, utilities_.GetValueOffset(record_.Opcode), width, control_.Text);
  ROW_CELL_TEXT value;
  StrCopy(value, BoundedView(control_.Text, width / sizeof(char16_t)));
  Set(kValueCell, value);
}

void RowRenderer::RenderRowUnknownType() {
  SetPrompt(kPromptCell);
  ROW_CELL_TEXT value;
  Print(value, u"?Type%d", record_.Type);
  Set(kValueCell, value);
}

}  // namespace

EFI_STATUS RowApplyControlCondition(const ENGINE_CONTROL_OBJECT* control, uint32_t* flags) {
  switch (gEngine.Utilities->GetCondition(&control->Record)) {
    case ENGINE_CONDITION_NORMAL: return EFI_SUCCESS;
    case ENGINE_CONDITION_GRAYED:
      *flags = control->Record.Type == ENGINE_CONTROL_STORED_TEXT ? kGrayedStoredText : *flags | ROW_CELL_GRAYED;
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS RowRenderDispatch(GUI_WINDOW* row, QUESTION_ROW_STATE* cells) {
  if (cells == nullptr || cells->Control == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = RowRenderer(*cells).Render();
  if (std::exchange(cells->Changed, false)) WndInvalidate(row);
  return status;
}
