// The language in which setup forms are written down: constant tables of forms, items and answers.
//
//   constexpr Item kItems[] = {
//       Subtitle(u"Storage"),
//       CheckBox(u"SATA Ports", SETUP_FIELD(SataPorts)).Help(u"Powers the four SATA ports."),
//       OneOf(u"SATA Mode", SETUP_FIELD(SataRaid), kSataModes).GrayedIf(SETUP_FIELD(SataPorts) == 0),
//   };
//   constexpr Form kForms[] = {{.Id = 0x2810, .Title = u"Settings", .Items = kItems, .IsTab = true}};
//   constexpr FormSet kSet{.Forms = kForms};
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lib/variables.h"
#include "protocol/setup_engine.h"
#include "protocol/setup_services.h"
#include "record/setup_data.h"

struct GUI_TOOLKIT_PROTOCOL;

namespace forms {

struct FormContext;
struct Item;

// --- Texts ---

// Writes the changing part of a text into `out`, terminated.
using LiveText = void (*)(const FormContext& context, uint32_t argument, std::span<char16_t> out);

// Equal texts share a string id, which is derived from the English wording so that stored favorites outlive a firmware
// update. Give an id (below kFirstDerivedStringId) only to a text that the graphical setup knows by number.
struct Text {
  constexpr Text() = default;
  constexpr Text(const char16_t* english) : English(english) {}  // NOLINT(google-explicit-constructor)
  constexpr Text(uint16_t id, const char16_t* english) : English(english), Id(id) {}

  // The text with a part that is computed whenever it is fetched.
  constexpr Text Then(LiveText live, uint32_t argument = 0) const {
    Text text = *this;
    text.Live = live;
    text.Argument = argument;
    return text;
  }
  // What the text reads in kEngineKeywordLanguage, such as the statement attribute "SHOW_DEFAULT".
  constexpr Text WithKeyword(const char16_t* keyword) const {
    Text text = *this;
    text.Keyword = keyword;
    return text;
  }

  const char16_t* English = nullptr;
  const char16_t* Keyword = nullptr;
  LiveText Live = nullptr;
  uint32_t Argument = 0;
  uint16_t Id = 0;
};

inline constexpr uint16_t kFirstDerivedStringId = 0x1000;

constexpr Text Live(LiveText live, uint32_t argument = 0) { return Text(u"").Then(live, argument); }

struct Phrase {
  const char16_t* English;
  const char16_t* Translated;
};

struct Translation {
  const char16_t* Language;
  std::span<const Phrase> Phrases;
};

// --- Stores and conditions ---

struct Field {
  uint32_t Store = 0;
  uint16_t Offset = 0;
  uint16_t Width = 0;  // 0: the item stores nothing
};

#define STORE_FIELD(store, Record, member) \
  (::forms::Field{store, static_cast<uint16_t>(offsetof(Record, member)), sizeof(std::declval<Record>().member)})
#define SETUP_FIELD(member) STORE_FIELD(ENGINE_STORE_SETUP, SETUP_DATA, member)

inline constexpr uint32_t kStoreCount = 16;
// Indexes from here on are free for a form set's own stores.
inline constexpr uint32_t kFirstBoardStore = 10;

struct Store {
  uint32_t Index;
  const char16_t* Name;
  EFI_GUID Vendor;
  uint16_t Size;
  // Fills the zeroed variable with its defaults; those that items name are applied on top.
  void (*FillDefaults)(std::span<uint8_t> data) = nullptr;
  // Whether loading defaults and profiles reaches the store.
  bool IsSetting = true;
  // As the variable services' table of the firmware's own variables has them: a secret is for boot services only.
  uint32_t Attributes = VARIABLE_NV_BS_RT;
  // For a store whose bytes are edited by a page rather than by questions: whether a profile's contents for it are
  // ones that the page could have made.
  bool (*Holds)(std::span<const uint8_t> data) = nullptr;
};

struct Condition {
  using Test = bool (*)(const FormContext& context);

  constexpr Condition() = default;
  constexpr Condition(Test test) : Custom(test) {}  // NOLINT(google-explicit-constructor)
  constexpr Condition(Field field, uint64_t value, bool equal) : Subject(field), Value(value), WhenEqual(equal) {}

  Test Custom = nullptr;
  Field Subject;
  uint64_t Value = 0;
  bool WhenEqual = false;
};

constexpr Condition operator==(Field field, uint64_t value) { return {field, value, true}; }
constexpr Condition operator!=(Field field, uint64_t value) { return {field, value, false}; }
constexpr bool Always(const FormContext& /*context*/) { return true; }

// --- Items ---

struct Option {
  uint64_t Value;
  Text Label;
  Condition Unavailable = {};  // listed, but cannot be chosen
};

using Callback = void (*)(const FormContext& context, const Item& item);
using Formatter = void (*)(const FormContext& context, const Item& item, uint64_t value, std::span<char16_t> out);
using Translator = uint32_t (*)(const FormContext& context, const Item& item, uint64_t value);

struct Limits {
  uint32_t Minimum;
  uint32_t Maximum;
  uint32_t Step;
};
using LimitSource = Limits (*)(const Item& item);

// What a check of the engine answers when it is asked about one item or form.
struct Verdict {
  ENGINE_NUMBER Check = {};
  uint64_t Answer = 0;
};

struct Item {
  static constexpr uint64_t kUnset = ~uint64_t{0};

  template <typename T>
  constexpr Item With(T Item::* member, T value) const {
    Item item = *this;
    item.*member = value;
    return item;
  }

  constexpr Item Help(Text text) const { return With(&Item::HelpText, text); }
  // Without it, the default is the store's.
  constexpr Item Default(uint64_t value) const { return With(&Item::DefaultValue, value); }
  constexpr Item HiddenIf(Condition condition) const { return With(&Item::Suppress, condition); }
  constexpr Item GrayedIf(Condition condition) const { return With(&Item::Gray, condition); }
  constexpr Item LockedIf(Condition condition) const { return With(&Item::Lock, condition); }
  constexpr Item RefreshedEvery(uint32_t ms) const { return With(&Item::RefreshInterval, uint8_t(ms / 100)); }
  constexpr Item OnChange(Callback callback) const { return With(&Item::Changed, callback); }
  constexpr Item OnRefresh(Callback callback) const { return With(&Item::Refreshed, callback); }
  // For the item's callbacks.
  constexpr Item OfKind(ENGINE_CONTROL_KIND kind) const { return With(&Item::Kind, kind); }
  // At most two an item.
  constexpr Item Answering(ENGINE_NUMBER check, uint64_t answer) const {
    return With(First.Check == ENGINE_NUMBER{} ? &Item::First : &Item::Second, Verdict{check, answer});
  }

  // For numbers. A translated number is an index: the user sees, and types, what it stands for.
  constexpr Item Unit(const char16_t* unit) const { return With(&Item::UnitText, unit); }
  constexpr Item Decimals(uint8_t places) const { return With(&Item::DecimalPlaces, places); }
  // The value may lie below the range; it then comes before the range's first.
  constexpr Item AutoAt(uint64_t value) const { return With(&Item::AutoValue, value); }
  constexpr Item TranslatedBy(Translator translate) const { return With(&Item::Translate, translate); }
  constexpr Item FormattedBy(Formatter format) const { return With(&Item::Format, format); }
  // For a range that depends on the hardware. It must not change while setup is open.
  constexpr Item LimitedBy(LimitSource source) const { return With(&Item::AskLimits, source); }

  Limits Range() const { return AskLimits != nullptr ? AskLimits(*this) : Limits{Minimum, Maximum, Step}; }

  ENGINE_CONTROL_TYPE Type;
  Text Prompt;
  Text HelpText = {};
  Text ValueText = {};
  Field Storage = {};
  std::span<const Option> Options = {};
  uint32_t Minimum = 0;
  uint32_t Maximum = 0;
  uint32_t Step = 0;
  uint16_t TargetForm = 0;
  uint8_t RefreshInterval = 0;
  uint8_t DecimalPlaces = 0;
  uint64_t DefaultValue = kUnset;
  uint64_t AutoValue = kUnset;
  uint64_t Argument = 0;
  const char16_t* UnitText = nullptr;
  Condition Suppress = {};
  Condition Gray = {};
  Condition Lock = {};
  Callback Changed = nullptr;
  Callback Refreshed = nullptr;
  Formatter Format = nullptr;
  Translator Translate = nullptr;
  LimitSource AskLimits = nullptr;
  ENGINE_CONTROL_KIND Kind = ENGINE_KIND_ORDINARY;
  Verdict First = {};
  Verdict Second = {};
};

constexpr Item Subtitle(Text text) { return {.Type = ENGINE_CONTROL_MEMO, .Prompt = text}; }
constexpr Item Gap() { return Subtitle({}); }
constexpr Item Label(Text text) { return {.Type = ENGINE_CONTROL_LABEL, .Prompt = text}; }
constexpr Item Info(Text prompt, Text value = {}) {
  return {.Type = ENGINE_CONTROL_TEXT, .Prompt = prompt, .ValueText = value};
}
constexpr Item Reading(Text prompt, LiveText value, uint32_t argument = 0) {
  return Info(prompt, Live(value, argument)).RefreshedEvery(1000);
}
constexpr Item Submenu(Text prompt, uint16_t form) {
  return {.Type = ENGINE_CONTROL_SUBMENU, .Prompt = prompt, .TargetForm = form};
}
constexpr Item OneOf(Text prompt, Field field, std::span<const Option> options) {
  return {.Type = ENGINE_CONTROL_ONE_OF, .Prompt = prompt, .Storage = field, .Options = options};
}
inline constexpr Option kDisabledEnabled[] = {{0, u"Disabled"}, {1, u"Enabled"}};
constexpr Item CheckBox(Text prompt, Field field) {
  return {.Type = ENGINE_CONTROL_CHECK_BOX, .Prompt = prompt, .Storage = field, .Options = kDisabledEnabled};
}
constexpr Item Number(Text prompt, Field field, uint32_t minimum, uint32_t maximum, uint32_t step = 1) {
  return {.Type = ENGINE_CONTROL_NUMERIC,
          .Prompt = prompt,
          .Storage = field,
          .Minimum = minimum,
          .Maximum = maximum,
          .Step = step};
}
// The field holds UCS-2 characters, and no terminator when they fill it.
constexpr Item String(Text prompt, Field field) {
  return {.Type = ENGINE_CONTROL_STRING, .Prompt = prompt, .Storage = field};
}
constexpr Item StoredText(Text prompt, Field field) {
  return {.Type = ENGINE_CONTROL_STORED_TEXT, .Prompt = prompt, .Storage = field};
}
constexpr Field PasswordField(uint32_t kind) {
  return {ENGINE_STORE_PASSWORDS, kind == ENGINE_PASSWORD_USER ? uint16_t{0} : uint16_t{kEnginePasswordSize},
          kEnginePasswordSize};
}
// `change` is expected to ask for the password and to store it.
constexpr Item Password(Text prompt, uint32_t kind, Callback change) {
  return {.Type = ENGINE_CONTROL_PASSWORD,
          .Prompt = prompt,
          .Storage = PasswordField(kind),
          .Argument = kind,
          .Changed = change};
}
constexpr Item Date(Text prompt) { return {.Type = ENGINE_CONTROL_DATE, .Prompt = prompt, .RefreshInterval = 10}; }
constexpr Item Time(Text prompt) { return {.Type = ENGINE_CONTROL_TIME, .Prompt = prompt, .RefreshInterval = 5}; }
constexpr Item Action(Text prompt, Callback run, uint64_t argument = 0) {
  return {.Type = ENGINE_CONTROL_ACTION, .Prompt = prompt, .Argument = argument, .Changed = run};
}

// --- Forms and form sets ---

struct Form {
  uint16_t Id;
  Text Title;
  std::span<const Item> Items = {};
  bool IsTab = false;
  std::span<const Verdict> Verdicts = {};  // for the checks that take a form id
};

// Stands for form id << 16 | prompt id | Flags; with form 0, for the prompt id alone; when empty, for 0.
struct QuestionName {
  uint16_t FormId = 0;
  const char16_t* Prompt = nullptr;
  uint16_t Flags = 0;
};

// What GetItem, GetValue or a check answers for a number. This is also how a service joins the engine.
struct Answer {
  using Function = uint64_t (*)(const FormContext& context, uint64_t argument);

  ENGINE_NUMBER Number;
  uint64_t Value = 0;
  const void* Pointer = nullptr;
  Function Compute = nullptr;
  QuestionName Question = {};
  std::span<const QuestionName> Questions = {};  // as a zero-terminated array of 32-bit keys
};

struct BootOption {
  uint8_t Number;
  const char16_t* Name;
  uint16_t BbsDeviceType = 0;  // non-zero for a group of legacy devices
  std::span<const BOOT_LEGACY_DEVICE> Devices = {};
  bool Hidden = false;
};

// Form sets nest, so that each subject can have a file of its own. Pages are numbered, and tabs ordered, as they come.
struct FormSet {
  std::span<const Form> Forms = {};
  std::span<const Store> Stores = {};
  std::span<const Answer> Answers = {};  // the first for a number holds
  std::span<const Text> Strings = {};    // texts with fixed ids that no item uses
  std::span<const Translation> Translations = {};
  std::span<const BootOption> BootOptions = {};
  std::span<const FormSet* const> Parts = {};

  // Only the outermost set's count.
  std::span<const QuestionName> Favorites = {};           // until the user chooses their own
  std::span<const PAGE_DESCRIPTOR> PageDescriptors = {};  // ended by PAGE_DESC_COMMIT
  std::span<const char16_t* const> PredefinedNames = {};
  uint32_t ExchangeFlags = 0;
};

template <typename Visit>
constexpr void ForEachSet(const FormSet& set, const Visit& visit) {
  visit(set);
  for (const FormSet* part : set.Parts) ForEachSet(*part, visit);
}

template <typename Visit>
constexpr void ForEachForm(const FormSet& root, const Visit& visit) {
  ForEachSet(root, [&](const FormSet& set) {
    for (const Form& form : set.Forms) visit(form);
  });
}

template <typename Visit>
constexpr void ForEachItem(const FormSet& root, const Visit& visit) {
  ForEachForm(root, [&](const Form& form) {
    for (const Item& item : form.Items) visit(item);
  });
}

// --- What the forms' own code may ask of the engine ---

// Each asks the user first.
enum class Command : uint8_t { SaveAndExit, DiscardAndExit, Save, RestorePrevious, LoadDefaults };

struct FormContext {
  // The working copy. Changes made through it are saved with the user's, but not journalled.
  std::span<uint8_t> (*StoreData)(uint32_t store);
  uint64_t (*Read)(Field field);
  EFI_STATUS (*Write)(Field field, uint64_t value);
  uint16_t (*StringId)(const char16_t* english);  // 0 when no form uses the text
  // A fixed English text in the current language, where the translations have it; for the changing part of a text.
  const char16_t* (*Translated)(const char16_t* english);
  void (*Run)(Command command);
  // Leaves setup to start the boot option.
  void (*BootNow)(uint8_t option);
  const ENGINE_SERVICES* Services;
  const GUI_TOOLKIT_PROTOCOL* Toolkit;  // null while no graphical setup is attached

  SETUP_DATA& Setup() const { return *reinterpret_cast<SETUP_DATA*>(StoreData(ENGINE_STORE_SETUP).data()); }
};

}  // namespace forms
