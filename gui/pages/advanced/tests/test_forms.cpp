/*
 * Builds the constant forms that the test board shows: four tabs, a chain of submenus below
 * "Tuning", a form kept out of the search and a form of cards that no submenu here leads to. Items
 * name other forms by id and stored values by scratch field, so items with the same field share
 * one value. The answers take the place of the engine's replies to queries. The search tests count
 * hits in these prompts, so a new or changed text can alter their expected numbers.
 */
#include "gui/pages/advanced/tests/test_forms.h"

#include <array>

#include "lib/strings.h"

using namespace forms;

std::u16string gVcoreReading = u"1.250 V|Auto";

namespace {

constexpr uint16_t kThirdLevelForm = 0x3004;
constexpr uint16_t kHintedForm = 0x3007;
constexpr uint16_t kSecretForm = 0x3008;
constexpr uint16_t kCardsForm = 10789;

constexpr Option kSpeeds[] = {{0, u"Slow"}, {1, u"Brisk"}, {2, u"Rapid"}};

constexpr Item kFavorites[] = {Subtitle(u"Your settings")};

// Ratio is there only while Overclocking is on, its default. The search test turns Overclocking
// off and then expects "ratio" to go from 1 hit to 0.
constexpr Item kTuning[] = {
    OneOf(u"Speed", kSpeed, kSpeeds).Default(0).Help(u"How fast it goes."),
    CheckBox(u"Overclocking", kOverclocking).Default(1),
    Number(u"Ratio", kRatio, 1, 99).Default(40).HiddenIf(kOverclocking == 0),
    CheckBox(u"Boost", Scratch(4)).Default(0).GrayedIf(kOverclocking == 0),
    Submenu(u"To level two", kSecondLevelForm),
    Submenu(u"To the favorites", kEngineFavoritesFormId),
    Submenu(u"To the secrets", kSecretForm),
};
constexpr Item kSecondLevel[] = {OneOf(u"Speed", kSpeed, kSpeeds), Submenu(u"To level three", kThirdLevelForm)};
constexpr Item kThirdLevel[] = {Submenu(u"To level four", kFourthLevelForm)};
// The first item leads back up, so the submenus form a loop: Two, Three, Four, Two.
constexpr Item kFourthLevel[] = {
    Submenu(u"Up to level two", kSecondLevelForm),
    Number(u"Core Voltage", kVoltage, 0, 200).Default(125).Help(u"What the cores get."),
};
constexpr Item kSecret[] = {CheckBox(u"Secret Voltage", Scratch(5))};
constexpr Verdict kNotSearched[] = {{ENGINE_CHECK_SEARCH_FORM, 1}};

// "Row 00" to "Row 39", each with "Help 00" and so on.
constexpr size_t kLongRows = 40;
struct RowTexts {
  char16_t Prompt[7] = u"Row 00";
  char16_t Help[8] = u"Help 00";
};
// Writes the tens and the units over the two zeros: row 35 gets '3' and '5', giving "Row 35" and
// "Help 35". Two digits are enough up to 100 rows.
constexpr auto kRowTexts = [] {
  std::array<RowTexts, kLongRows> texts;
  for (size_t i = 0; i < kLongRows; ++i) {
    texts[i].Prompt[4] = texts[i].Help[5] = u'0' + i / 10;
    texts[i].Prompt[5] = texts[i].Help[6] = u'0' + i % 10;
  }
  return texts;
}();
// Expands to one check box per row index. All of them share one scratch field.
constexpr auto kLong = []<size_t... kRow>(std::index_sequence<kRow...>) {
  return std::array{CheckBox(kRowTexts[kRow].Prompt, Scratch(6)).Help(kRowTexts[kRow].Help)...};
}(std::make_index_sequence<kLongRows>());

constexpr Item kHinted[] = {Label(u"Only a label"), Info(u"Only a text", u"and its value")};
constexpr const char16_t* kHints[] = {u"First hint", u"Second", nullptr};

// Reads the global at each call, so a test can change the reading while the form is shown.
void ReadVcore(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  StrCopy(out, gVcoreReading);
}
constexpr Item kCards[] = {
    Label(u"Processor"), Reading(u"Vcore", ReadVcore), Info(u"Family", u"Unknown"), Info(u"Lonely", u"42 MHz"),
    Label(u"Memory"),    Info(u"Size", u"32 GB"),
};

constexpr Form kForms[] = {
    {.Id = kEngineFavoritesFormId, .Title = Text(2343, u"Favorites"), .Items = kFavorites, .IsTab = true},
    {.Id = kTuningForm, .Title = Text(2348, u"Tuning"), .Items = kTuning, .IsTab = true},
    {.Id = kLongForm, .Title = u"Long", .Items = kLong, .IsTab = true},
    {.Id = kHintedForm, .Title = u"Hinted", .Items = kHinted, .IsTab = true},
    {.Id = kSecondLevelForm, .Title = u"Two", .Items = kSecondLevel},
    {.Id = kThirdLevelForm, .Title = u"Three", .Items = kThirdLevel},
    {.Id = kFourthLevelForm, .Title = u"Four", .Items = kFourthLevel},
    {.Id = kSecretForm, .Title = u"Secrets", .Items = kSecret, .Verdicts = kNotSearched},
    {.Id = kCardsForm, .Title = u"Cards", .Items = kCards},
};

constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_HEADER_ROW_FORM, .Value = kHintedForm},
    {.Number = ENGINE_QUERY_KEY_HINTS, .Pointer = kHints},
    {.Number = ENGINE_QUERY_SEARCH_KEYWORDS, .Pointer = u"speed\0level\0ratio\0"},
};

constexpr Text kStrings[] = {{2395, u"Fans"}};

}  // namespace

constinit const FormSet kTestForms = {.Forms = kForms, .Answers = kAnswers, .Strings = kStrings};
