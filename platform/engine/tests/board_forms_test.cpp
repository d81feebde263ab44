// The board's own forms, over the real tuning driver.
#include <gmock/gmock.h>

#include <cstring>
#include <set>

#include "lib/strings.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/tests/engine_fixture.h"
#include "protocol/fan_control.h"
#include "record/setup_offered.h"

namespace {

using namespace forms;
using testing::ElementsAre;

class BoardForms : public EngineFixture {
 protected:
  BoardForms() { Open(Forms()); }

  static const FormSet& Forms() { return *Engine().BoardForms; }

  static const Item& ItemOf(const ENGINE_CONTROL_OBJECT& control) {
    return *static_cast<const Item*>(control.Record.Origin);
  }

  static uint32_t PageOf(uint16_t formId) {
    uint32_t page = 0;
    while (App().AllPages()[page]->Record.FormId != formId) ++page;
    return page;
  }
  static auto ControlsOf(uint16_t formId) { return App().AllPages()[PageOf(formId)]->Lists[0]->All(); }

  // The prompt with its further columns.
  static std::u16string Prompt(std::u16string_view prompt) {
    return StringOf(Utilities().GetPromptId(Control(prompt).Record.Opcode));
  }

  static std::u16string Value(std::u16string_view prompt) {
    ENGINE_CONTROL_OBJECT& control = Control(prompt);
    if (control.Record.Type == ENGINE_CONTROL_TEXT) return StringOf(Utilities().GetTextValueId(control.Record.Opcode));
    Utilities().FormatValue(&control, Context().Read(ItemOf(control).Storage), true);
    return control.Text;
  }

  // Every value that the question's list offers.
  static std::vector<std::u16string> Choices(std::u16string_view prompt) {
    ENGINE_CONTROL_OBJECT& control = Control(prompt);
    std::vector<std::u16string> texts;
    uint64_t value = 0;
    for (size_t left = Utilities().CountValues(&control, &value); left > 0; --left) {
      Utilities().FormatValue(&control, value, true);
      texts.emplace_back(control.Text);
      value = Utilities().StepValue(value, &control, ENGINE_NAVIGATE_NEXT, nullptr);
    }
    return texts;
  }

  void SaveAndComeBack() {
    ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
    machine_.PowerCycle();
    Open(Forms());
  }
};

TEST_F(BoardForms, ListsComeFromTheTuningDriver) {
  EXPECT_THAT(Choices(u"CPU Load-Line Calibration"),
              ElementsAre(u"Auto", u"Normal", u"Standard", u"Low", u"Medium", u"High", u"Turbo", u"Extreme"));

  const struct {
    const char16_t *Prompt, *Second, *Third, *Last;
  } cases[] = {{u"CPU Core Voltage", u"Normal", u"0.800 V", u"1.550 V"},
               {u"SoC Voltage Offset", u"Normal", u"-0.300 V", u"+0.100 V"},
               {u"Memory Interface Voltage", u"0.800 V", u"0.805 V", u"1.300 V"},
               {u"CPU Clock Ratio", u"8.00", u"8.25", u"63.75"}};
  for (const auto& test : cases) {
    const auto choices = Choices(test.Prompt);
    ASSERT_GT(choices.size(), 3u);
    EXPECT_THAT((std::array{choices[0], choices[1], choices[2], choices.back()}),
                ElementsAre(u"Auto", test.Second, test.Third, test.Last));
  }
}

TEST_F(BoardForms, SteppingCrossesTheGapBetweenAutoAndTheLowestValue) {
  Type(u"Memory Frequency", u"+");
  EXPECT_EQ(Value(u"Memory Frequency"), u"3200 MT/s");
  Type(u"Memory Frequency", u"--");
  EXPECT_EQ(Value(u"Memory Frequency"), u"Auto");
  Type(u"Memory Frequency", u"100\r");
  EXPECT_EQ(Value(u"Memory Frequency"), u"3200 MT/s");
}

TEST_F(BoardForms, SavedChoicesShowInTheReadingsAfterTheRestart) {
  EXPECT_EQ(Prompt(u"Memory Frequency"),
            u"Memory Frequency\x7F"
            u"4800 MT/s");
  Type(u"DRAM VDD Voltage", u"1.35\r");
  Type(u"CPU Clock Ratio", u"47.5\r");
  Type(u"Memory Profile", u"+");
  EXPECT_EQ(StringOf(Services().SetValue(ENGINE_CHECK_PROFILE_TEXT, 1, 0, 0)), u"DDR5-6000 CL30 1.35V");
  EXPECT_EQ(Prompt(u"CAS Latency"),
            u"CAS Latency\x7F"
            u"30\x7F"
            u"40\x7F"
            u"30\x7F"
            u"32");
  SaveAndComeBack();

  EXPECT_EQ(Value(u"VDD B2"), u"1.350 V");
  EXPECT_EQ(Prompt(u"VDD B2"),
            u"VDD B2\x7F"
            u"1.350 V");
  EXPECT_EQ(Value(u"Processor Speed"), u"4750 MHz");
  EXPECT_EQ(Prompt(u"Memory Frequency"),
            u"Memory Frequency\x7F"
            u"6000 MT/s");
}

TEST_F(BoardForms, EveryQuestionStartsOnOneOfItsValuesAndEveryReadingHasAFigure) {
  for (const ENGINE_PAGE_OBJECT* page : App().AllPages()) {
    for (ENGINE_CONTROL_OBJECT* control : page->Lists[0]->All()) {
      const Item& item = ItemOf(*control);
      const std::u16string prompt = StringOf(Utilities().GetPromptId(control->Record.Opcode));
      SCOPED_TRACE(testing::PrintToString(prompt));
      // An empty slot says so, and the dashboard leaves it out; a reading always has its figure.
      if (page->Record.FormId != kFormSlots) EXPECT_FALSE(prompt.contains(u"N/A"));
      if (item.Type == ENGINE_CONTROL_TEXT)
        EXPECT_FALSE(StringOf(Utilities().GetTextValueId(control->Record.Opcode)).contains(u"N/A"));
      if (item.Type == ENGINE_CONTROL_SUBMENU) EXPECT_NE(control->Record.TargetPageIndex, control->Record.PageIndex);
      if (item.Type == ENGINE_CONTROL_NUMERIC) EXPECT_GT(Utilities().CountValues(control, nullptr), 1u);
      if (!item.Options.empty()) EXPECT_EQ(Utilities().SelectValue(control, Context().Read(item.Storage)), EFI_SUCCESS);
    }
  }
}

// The processor's drivers hold the "Setup" fields that they hand on to the values listed with the record; the forms
// must offer exactly those, with the first as the default, and no question may show a field listed as default-only.
TEST_F(BoardForms, TheQuestionsOfferWhatTheProcessorsDriversAccept) {
  Context().Run(Command::LoadDefaults);
  const SETUP_DATA defaults = Context().Setup();
  for (const SETUP_OFFERED_FIELD& field : kSetupOfferedFields) {
    SCOPED_TRACE(testing::Message() << "Setup offset " << field.Key);
    std::set<uint64_t> offered;
    size_t questions = 0;
    ForEachItem(Forms(), [&](const Item& item) {
      if (item.Storage.Store != ENGINE_STORE_SETUP || item.Storage.Offset != field.Key) return;
      ++questions;
      EXPECT_EQ(item.Storage.Width, field.Width);
      for (const Option& option : item.Options) offered.insert(option.Value);
    });
    const std::set<uint64_t> listed(field.Values.begin(), field.Values.end());
    if (questions == 0) {
      EXPECT_EQ(listed, std::set<uint64_t>{field.Values[0]});
    } else {
      EXPECT_EQ(offered, listed);
    }
    uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&defaults) + field.Key, field.Width);
    EXPECT_EQ(value, field.Values[0]);
  }
}

TEST_F(BoardForms, TheFanPageFindsItsQuestionsWhereItExpectsThem) {
  const auto check = [](ENGINE_NUMBER number, uint64_t argument) {
    return Services().SetValue(number, argument, 0, 0);
  };
  for (const uint16_t form : kFanFormIds) {
    EXPECT_EQ(check(ENGINE_CHECK_QUESTION_KEY, PageOf(form) << 16 | 7), ENGINE_FAN_POWER_SELECTOR);
    EXPECT_EQ(check(ENGINE_CHECK_QUESTION_KEY, PageOf(form) << 16 | 8), ENGINE_FAN_STEP_SELECTOR);
  }
  std::vector<uint16_t> offsets;
  for (const ENGINE_CONTROL_OBJECT* control : ControlsOf(kFanFormIds[2])) {
    if (control->Record.Type != ENGINE_CONTROL_TEXT_PARTNER) offsets.push_back(ItemOf(*control).Storage.Offset);
  }
  EXPECT_THAT(offsets, ElementsAre(0, 0, 0, 563, 100, 108, 107, 579, 603));
  EXPECT_EQ(check(ENGINE_CHECK_QUICK_ACCESS_ITEM, 2394), 0u);
}

// A phrase whose English was reworded would silently stop being translated.
TEST_F(BoardForms, EveryTranslationBelongsToAText) {
  std::set<std::u16string> engineTexts;
  for (uint16_t id = 1; id < 200; ++id) {
    engineTexts.insert(
        Take(Services().GetString(Services().Item<void>(ENGINE_ITEM_ENGINE_HII_HANDLE), id, kEngineEnglish)));
  }
  ForEachItem(Forms(), [&](const Item& item) { engineTexts.emplace(TextView(item.Prompt.English)); });
  // What the profile and SPD services hand out, and the states of the password rows and of Secure Boot.
  for (const char16_t* text : {u"(empty)", u"(no name)", u"Frequency (MT/s)", u"CAS Latency", u"Installed",
                               u"Not Installed", u"Active", u"Not Active"})
    engineTexts.emplace(text);
  ForEachSet(Forms(), [&](const FormSet& set) {
    for (const Translation& translation : set.Translations) {
      for (const Phrase& phrase : translation.Phrases) {
        EXPECT_TRUE(engineTexts.contains(phrase.English) || Context().StringId(phrase.English) != 0)
            << testing::PrintToString(phrase.English);
      }
    }
  });
}

}  // namespace
