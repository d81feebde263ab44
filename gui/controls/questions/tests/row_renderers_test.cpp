#include "gui/controls/questions/row_cells.h"
#include "gui/tests/forms_desktop.h"
#include "lib/strings.h"

namespace {

using namespace forms;
using Cells = std::vector<std::u16string>;

constexpr uint16_t kTableForm = 0x22;
constexpr uint16_t kGridForm = 0x23;
constexpr Field kLimit = ScratchField(1);
constexpr Field kSerial = ScratchField(20, 6);
constexpr Option kModes[] = {{0, u"Eco"}, {9, u"Turbo"}};

constexpr Item kItems[] = {
    OneOf(u"Voltage\x7F"
          u"1.2V",
          ScratchField(0), kModes)
        .Default(9),
    Number(u"Limit", kLimit, 10, 100, 5).Unit(u" W"),
    String(u"Secret", ScratchField(2, 16)),
    StoredText(u"Serial", kSerial).GrayedIf(Always),
    Submenu(u"More", kTableForm),
    Info(u"Board", u"Prime"),
    Date(u"Date"),
    Subtitle(u"Notes\nfirst\n\nsecond").Answering(ENGINE_CHECK_ROW_LINES, 0),
    Subtitle(u"A\x7F"
             u"B\x7F"
             u"C")
        .Answering(ENGINE_CHECK_ROW_LINES_ALT, 1),
    CheckBox(u"Gone", ScratchField(30)).HiddenIf(Always),
    {.Type = ENGINE_CONTROL_TYPE{30}, .Prompt = u"Odd"},
};
constexpr Item kTable[] = {
    Info(u"Slot\x7F"
         u"Size\x7F"
         u"Speed")};
constexpr Verdict kIsTable[] = {{ENGINE_CHECK_STRING_FLAG_B, 1}};
constexpr Item kGrid[] = {
    Subtitle(u"Cores\x7F"
             u"0\x7F"
             u"1\x7F"
             u"2\x7F"
             u"3\x7F"
             u"4")};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems},
                           {.Id = kTableForm, .Title = u"Table", .Items = kTable, .Verdicts = kIsTable},
                           {.Id = kGridForm, .Title = u"Grid", .Items = kGrid}};
constexpr FormSet kSet = {.Forms = kForms};

class RowRenderers : public testing::Test {
 protected:
  // The cells of a new question row for the control.
  QUESTION_ROW_STATE& Render(std::u16string_view prompt, int32_t line = 0) {
    void* data = gui_->WndAllocCreateData(GUI_CLASS_QUESTION_ROW);
    auto& initial = *static_cast<QUESTION_ROW_STATE*>(gui_->WndGetClassData(data, GUI_CLASS_QUESTION_ROW));
    initial.Control = &gui_.Control(prompt);
    initial.Line = line;
    GUI_WINDOW* row = gui_->WndCreate(1, gui_.Parent(), 0, 0, 1400, 32, nullptr, 0, GUI_CLASS_QUESTION_ROW, data);
    gui_.Send(row, GUI_MSG_REFRESH);
    return *static_cast<QUESTION_ROW_STATE*>(gui_->WndGetWindowClassData(row, GUI_CLASS_QUESTION_ROW));
  }

  // Up to the last that is not empty.
  Cells TextsOf(std::u16string_view prompt, int32_t line = 0) {
    const QUESTION_ROW_STATE& cells = Render(prompt, line);
    Cells texts(cells.Texts, cells.Texts + cells.CellCount);
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
  }

  FormsDesktop gui_{kSet, {.Answers = {{ENGINE_QUERY_ROW_LAYOUT_KEY, kGridForm}}}};
};

TEST_F(RowRenderers, EachTypeFillsItsCells) {
  gui_.Engine().Context->Write(kLimit, 250);
  const std::tuple<std::u16string_view, int32_t, Cells> cases[] = {
      {kItems[0].Prompt.English, 0, {u"", u"Voltage", u"Turbo", u"1.2V"}},
      {u"Limit", 0, {u"", u"Limit", u"100 W"}},
      {u"More", 0, {u"+", u"More"}},
      {u"Board", 0, {u"", u"Board", u"Prime"}},
      {u"Odd", 0, {u"", u"Odd", u"?Type30"}},
      {u"Gone", 0, {}},
      {kTable[0].Prompt.English, 0, {u"Slot", u"Size", u"Speed"}},
      {kItems[7].Prompt.English, 0, {u"Notes", u"first"}},
      {kItems[7].Prompt.English, 1, {u"", u"second"}},
      {kItems[8].Prompt.English, 0, {u"A", u"B", u"C"}},
      {kGrid[0].Prompt.English, 0, {u"Cores", u"0", u"1", u"2", u"3"}},
      {kGrid[0].Prompt.English, 1, {u"", u"4"}},
  };
  for (const auto& [prompt, line, expected] : cases) EXPECT_EQ(TextsOf(prompt, line), expected);
}

TEST_F(RowRenderers, AMaskedStringShowsOnlyItsLength) {
  ENGINE_CONTROL_OBJECT& secret = gui_.Control(u"Secret");
  StrCopy({secret.Text, 9}, u"abcd");
  secret.String.MaskCharacter = u'*';
  EXPECT_EQ(TextsOf(u"Secret"), (Cells{u"", u"Secret", u"****"}));
}

TEST_F(RowRenderers, StoredTextEndsAtItsWidth) {
  gui_.Utilities().WriteValue(kSerial.Store, kSerial.Offset, kSerial.Width, u"XYZ");
  gui_.Control(u"Serial").Text[3] = u'!';
  EXPECT_EQ(TextsOf(u"Serial"), (Cells{u"", u"Serial", u"XYZ"}));
  EXPECT_EQ(Render(u"Serial").Flags[2], 0x401);
}

TEST_F(RowRenderers, TheDateFollowsTheEnginesOrderAndMarksTheSelectedField) {
  gui_.Utilities().GetDateOrder = [] { return ENGINE_DATE_YEAR_MONTH_DAY; };
  Cells texts = TextsOf(u"Date");
  EXPECT_TRUE(texts.back().starts_with(u"Sat"));
  texts.pop_back();
  EXPECT_EQ(texts, (Cells{u"Date", u"[", u"2026", u"/", u"03", u"/", u"14", u"]"}));

  gui_.Utilities().GetDateOrder = [] { return ENGINE_DATE_YEAR_DAY_MONTH; };
  gui_.Control(u"Date").Active = true;
  gui_.Control(u"Date").SelectedField = 1;
  const QUESTION_ROW_STATE& cells = Render(u"Date");
  EXPECT_EQ(TextView(cells.Texts[4]), u"14");
  EXPECT_NE(cells.Flags[4] & ROW_CELL_SELECTED_FIELD, 0);
  EXPECT_EQ(cells.Flags[2] & ROW_CELL_SELECTED_FIELD, 0);
}

}  // namespace
