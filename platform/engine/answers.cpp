#include "platform/engine/answers.h"

#include "lib/pcd.h"
#include "lib/strings.h"
#include "platform/engine/clock_controls.h"
#include "platform/engine/controls.h"
#include "platform/engine/flash_service.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/languages.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/pages.h"
#include "platform/engine/popup_list.h"
#include "platform/engine/profiles.h"
#include "platform/engine/questions.h"
#include "platform/engine/services.h"
#include "platform/engine/spd_service.h"
#include "platform/engine/stores.h"
#include "record/gui_message_ids.h"
#include "record/gui_question.h"
#include "record/pcd_tokens.h"
#include "record/theme_ids.h"
#include "record/ui_settings.h"

namespace engine {
namespace {

using MaybeAnswer = std::optional<uint64_t>;

constexpr uint32_t kLanguageCount = std::size(kLanguages);
constexpr uint32_t kEmptyKeyList[] = {0};
constexpr uint16_t kWeekdayNames[] = {kStringSunday,     kStringSunday + 1, kStringSunday + 2, kStringSunday + 3,
                                      kStringSunday + 4, kStringSunday + 5, kStringSunday + 6};

uint64_t ConfiguredTheme(const FormContext& /*context*/, uint64_t /*argument*/) {
  const uint32_t number = PcdGet(PCD_THEME_NUMBER);
  return number != 0 ? number : THEME_NUMBER_DEFAULT;
}

// Every number that is not listed answers 0.
constexpr Answer kDefaultAnswers[] = {
    {.Number = ENGINE_ITEM_QUICK_ACCESS_KEYS, .Pointer = kEmptyKeyList},
    {.Number = ENGINE_ITEM_MEMORY_PANEL_INFO, .Pointer = kEmptyKeyList},
    {.Number = ENGINE_ITEM_MEMORY_PANEL_KEYS, .Pointer = kEmptyKeyList},
    {.Number = ENGINE_QUERY_QUICK_ACCESS_DEFAULTS, .Pointer = kEmptyKeyList},
    {.Number = ENGINE_ITEM_PROFILE_SERVICE, .Pointer = &kProfileService},
    {.Number = ENGINE_ITEM_FLASH_SERVICE, .Pointer = &kFlashService},
    {.Number = ENGINE_ITEM_SPD_SERVICE, .Pointer = &kSpdService},
    {.Number = ENGINE_QUERY_KEEP_DMI_DEFAULT, .Compute = KeepsDmi},
    {.Number = ENGINE_CHECK_FILE_SIZE, .Compute = CheckUpdateFileSize},
    {ENGINE_QUERY_SCREEN_ROWS, kScreenRows},
    {ENGINE_QUERY_SKIP_HIDDEN_BOOT, 1},
    {ENGINE_QUERY_CAPTURE_KEY_ALLOWED, 1},
    {ENGINE_QUERY_SEARCH_ENABLED, 1},
    {ENGINE_QUERY_MARK_DEFAULTS, 1},
    {ENGINE_QUERY_UPDATE_CHECK, 1},
    {ENGINE_QUERY_RESOLUTION_RESET_ALLOWED, 1},
    {.Number = ENGINE_QUERY_THEME_NUMBER, .Compute = ConfiguredTheme},
    {ENGINE_QUERY_CPU_MODE_FLAG, kEngineNoAnswer},
    {ENGINE_QUERY_CPU_MODE_STATE, kEngineNoAnswer},
    {ENGINE_QUERY_CPU_MODE_QUESTION_A, kEngineNoAnswer},
    {ENGINE_QUERY_CPU_MODE_QUESTION_B, kEngineNoAnswer},
    {ENGINE_QUERY_CPU_MODE_QUESTION, kEngineNoAnswer},
    {ENGINE_QUERY_ROW_LAYOUT_KEY, kEngineNoAnswer},
    {ENGINE_QUERY_MEMORY_PANEL_FLAGS, kEngineNoAnswer},
    {ENGINE_CHECK_ROW_LINES, kEngineNoAnswer},
    {ENGINE_CHECK_ROW_LINES_ALT, kEngineNoAnswer},
    {ENGINE_CHECK_UI_SETTING_KIND, ENGINE_UI_SETTING_NONE},
    {ENGINE_CHECK_QUICK_ACCESS_ITEM, kEngineNoAnswer},
};

constinit MaybeAnswer gFixedAnswers[kEngineNumberCount] = {};
constinit const uint32_t* gResolvedLists[kEngineNumberCount] = {};
constinit char16_t gSearchHistory[SEARCH_HISTORY_LENGTH] = {};

// The numbers that SetValue keeps for GetValue or GetItem to give back.
bool IsKept(ENGINE_NUMBER number) {
  switch (number) {
    case ENGINE_ITEM_PAGE_DATA:
    case ENGINE_ITEM_PAGE_OFFSETS:
    case ENGINE_QUERY_PAGE_LINK_FLAG:
    case ENGINE_QUERY_PAGE_LINK_TABLE:
    case ENGINE_QUERY_PAGE_LINK_COUNT:
    case ENGINE_QUERY_CALLBACK_ACTIVE:
    case ENGINE_QUERY_PAGE_BLOB_PART2_SIZE:
    case ENGINE_QUERY_PAGE_TABLE_CAPACITY:
    case ENGINE_QUERY_PAGE_TABLE_SIZE:
    case ENGINE_QUERY_PAGE_RECORDS_CAPACITY:
    case ENGINE_QUERY_PAGE_RECORDS_SIZE:
    case ENGINE_QUERY_CURRENT_TAB:
    case ENGINE_CHECK_SAVE_CHANGES:
    case ENGINE_CHECK_EXIT_SETUP:
    case ENGINE_CHECK_STATUS_TEXT: return true;
    default: return false;
  }
}

MaybeAnswer OwnAnswer(ENGINE_NUMBER number) {
  if (IsKept(number)) return gSession.Values[number];
  if (number >= ENGINE_ITEM_CONTROL_METHODS && number < ENGINE_ITEM_CONTROL_METHODS + kEngineControlClassCount)
    return AddressOf(ControlMethods(number));
  switch (number) {
    case ENGINE_ITEM_APP_STATE: return AddressOf(&gSession.App);
    case ENGINE_ITEM_CONTROL_DATA: return AddressOf(ControlRecords().data());
    case ENGINE_ITEM_LANGUAGE_TABLE: return AddressOf(kLanguages);
    case ENGINE_ITEM_LANGUAGE_COUNT: return AddressOf(&kLanguageCount);
    case ENGINE_ITEM_CURRENT_LANGUAGE: return AddressOf(gLanguageCode);
    case ENGINE_ITEM_PAGE_METHODS: return AddressOf(&gPageMethods);
    case ENGINE_ITEM_FRAME_METHODS: return AddressOf(&gFrameMethods);
    case ENGINE_ITEM_VARSTORE_TABLE: return AddressOf(StoreTable());
    case ENGINE_ITEM_DYNAMIC_HII_HANDLE: return AddressOf(DynamicHandle());
    case ENGINE_ITEM_ENGINE_HII_HANDLE: return AddressOf(OwnHandle());
    case ENGINE_ITEM_CALLBACK_METHODS: return AddressOf(&gCallbackMethods);
    case ENGINE_ITEM_CONTROL_UTILITIES: return AddressOf(&gUtilities);
    case ENGINE_ITEM_WEEKDAY_NAMES: return AddressOf(kWeekdayNames);
    case ENGINE_ITEM_DATE_EDIT_TEXT:
    case ENGINE_ITEM_TIME_EDIT_TEXT: return AddressOf(gTypedClockField);
    case ENGINE_QUERY_TAB_BAR: return AddressOf(TabList());
    case ENGINE_QUERY_FAVORITES_ENABLED: return PageOfForm(kEngineFavoritesFormId) != 0;
    case ENGINE_QUERY_DYNAMIC_PAGES: return !gSession.Forms->PageDescriptors.empty() && !gSession.PagesComposed;
    case ENGINE_QUERY_LANGUAGE_INDEX: return &CurrentLanguage() - kLanguages;
    case ENGINE_QUERY_SEARCH_KEYWORDS:
      ZeroMem(gSearchHistory, sizeof gSearchHistory);
      SendToDesktop(GUI_CMD_GET_SEARCH_HISTORY, gSearchHistory, std::size(gSearchHistory));
      // Until the user has a list of their own, the forms may suggest one.
      if (gSearchHistory[0] == 0) return {};
      return AddressOf(gSearchHistory);
    default: return {};
  }
}

uint32_t ResolveQuestion(const QuestionName& name) {
  if (name.Prompt == nullptr) return 0;
  for (const ENGINE_CONTROL_RECORD& record : ControlRecords()) {
    if (TextView(ItemOf(record).Prompt.English) != name.Prompt) continue;
    if (name.FormId == 0 || name.FormId == FormIdOfPage(record.PageIndex))
      return MakeFormKey(name.FormId, PromptOf(record.Opcode)) | name.Flags;
  }
  return 0;
}

uint64_t Evaluate(const Answer& answer, uint64_t argument) {
  if (answer.Compute != nullptr) return answer.Compute(gContext, argument);
  if (answer.Pointer != nullptr) return AddressOf(answer.Pointer);
  if (answer.Question.Prompt != nullptr) return ResolveQuestion(answer.Question);
  if (answer.Questions.empty()) return answer.Value;
  const uint32_t*& list = gResolvedLists[answer.Number];
  if (list == nullptr) list = ResolveQuestions(answer.Questions).ValueOr(nullptr);
  return AddressOf(list);
}

uint64_t DescribedAnswer(ENGINE_NUMBER number, uint64_t argument) {
  const Answer* found = nullptr;
  const auto search = [&](std::span<const Answer> answers) {
    for (const Answer& answer : answers) {
      if (found == nullptr && answer.Number == number) found = &answer;
    }
  };
  ForEachSet(*gSession.Forms, [&](const FormSet& set) { search(set.Answers); });
  search(kDefaultAnswers);
  return found != nullptr ? Evaluate(*found, argument) : 0;
}

MaybeAnswer VerdictOf(const ENGINE_CONTROL_RECORD& record, ENGINE_NUMBER check) {
  const Item& item = ItemOf(record);
  if (item.First.Check == check) return item.First.Answer;
  return item.Second.Check == check ? MaybeAnswer(item.Second.Answer) : std::nullopt;
}

template <typename Predicate>
MaybeAnswer VerdictOfItem(ENGINE_NUMBER check, Predicate isMeant) {
  for (const ENGINE_CONTROL_RECORD& record : ControlRecords()) {
    if (const MaybeAnswer verdict = VerdictOf(record, check); verdict && isMeant(record)) return verdict;
  }
  return {};
}

// Question keys count only the controls that the graphical setup can show.
bool HasQuestionKey(const ENGINE_CONTROL_RECORD& record) {
  switch (record.Type) {
    case ENGINE_CONTROL_ACTION: return ConditionOf(&record) == ENGINE_CONDITION_NORMAL;
    case ENGINE_CONTROL_MEMO: return true;
    default:
      return (record.Type >= ENGINE_CONTROL_SUBMENU && record.Type <= ENGINE_CONTROL_ONE_OF) ||
             (record.Type >= ENGINE_CONTROL_CHECK_BOX && record.Type <= ENGINE_CONTROL_PASSWORD);
  }
}

MaybeAnswer VerdictOfKey(ENGINE_NUMBER check, QUESTION_KEY key) {
  const ENGINE_ITEM_LIST* list = PageControls(QuestionKeyPage(key));
  if (list == nullptr) return {};
  uint32_t index = QuestionKeyIndex(key);
  for (const ENGINE_CONTROL_OBJECT* control : list->All()) {
    if (HasQuestionKey(control->Record) && index-- == 0) return VerdictOf(control->Record, check);
  }
  return {};
}

MaybeAnswer VerdictOfForm(ENGINE_NUMBER check, uint16_t formId) {
  MaybeAnswer answer;
  ForEachForm(*gSession.Forms, [&](const Form& form) {
    for (const Verdict& verdict : form.Verdicts) {
      if (form.Id == formId && verdict.Check == check) answer = verdict.Answer;
    }
  });
  return answer;
}

MaybeAnswer VerdictFor(ENGINE_NUMBER check, uint64_t argument) {
  const uint16_t low = argument;
  const uint16_t high = argument >> 16;
  switch (check) {
    case ENGINE_CHECK_QUESTION_KEY:
      if (high != 0) return VerdictOfKey(check, argument);
      [[fallthrough]];
    case ENGINE_CHECK_LOADLINE_OPTION:
    case ENGINE_CHECK_QUICK_ACCESS_ITEM:
    case ENGINE_CHECK_SEARCH_ITEM:
      return VerdictOfItem(check, [&](const auto& record) { return PromptOf(record.Opcode) == low; });
    case ENGINE_CHECK_ROW_LINES:
    case ENGINE_CHECK_ROW_LINES_ALT:
      return VerdictOfItem(check, [&](const auto& record) {
        return PromptOf(record.Opcode) == high && FormIdOfPage(record.PageIndex) == low;
      });
    case ENGINE_CHECK_UI_SETTING_KIND:
      if (low == kLanguageField.Store && high == kLanguageField.Offset) return ENGINE_UI_SETTING_LANGUAGE;
      return VerdictOfItem(
          check, [&](const auto& record) { return record.StoreIndex == low && OffsetOf(record.Opcode) == high; });
    case ENGINE_CHECK_STRING_FLAG_A:
    case ENGINE_CHECK_STRING_FLAG_B:
    case ENGINE_CHECK_SEARCH_FORM: return VerdictOfForm(check, low);
    default: return {};
  }
}

}  // namespace

EFI_STATUS GetItem(ENGINE_NUMBER number, void** item) {
  if (item == nullptr) return EFI_INVALID_PARAMETER;
  *item = PointerAt(GetValue(number, 0, 0, 0));
  return *item != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

uint64_t GetValue(ENGINE_NUMBER number, uint64_t first, uint64_t /*second*/, uint64_t /*third*/) {
  if (gSession.Forms == nullptr || number >= kEngineNumberCount) return 0;
  if (const MaybeAnswer fixed = gFixedAnswers[number]) return *fixed;
  if (const MaybeAnswer own = OwnAnswer(number)) return *own;
  return DescribedAnswer(number, first);
}

uint64_t SetValue(ENGINE_NUMBER number, uint64_t value, uint64_t /*first*/, uint64_t /*second*/) {
  if (gSession.Forms == nullptr || number >= kEngineNumberCount) return EFI_UNSUPPORTED;
  if (IsKept(number)) {
    gSession.Values[number] = value;
    return EFI_SUCCESS;
  }
  if (number == ENGINE_QUERY_TAB_BAR) {
    RebuildTabs();
    return EFI_SUCCESS;
  }
  if (number == ENGINE_QUERY_LANGUAGE_INDEX)
    return value < kLanguageCount ? WriteField(kLanguageField, value) : EFI_INVALID_PARAMETER;

  if (const MaybeAnswer fixed = gFixedAnswers[number]) return *fixed;
  if (const MaybeAnswer verdict = VerdictFor(number, value)) return *verdict;
  return DescribedAnswer(number, value);
}

void SetAnswer(ENGINE_NUMBER number, uint64_t answer) {
  if (number < kEngineNumberCount) gFixedAnswers[number] = answer;
}

void ForgetAnswers() {
  for (const uint32_t*& list : gResolvedLists) list = nullptr;
}

Result<const uint32_t*> ResolveQuestions(std::span<const QuestionName> names) {
  const std::span<uint32_t> keys = TRY(gSession.Memory.Allocate<uint32_t>(names.size() + 1));
  for (size_t i = 0; i < names.size(); ++i) keys[i] = ResolveQuestion(names[i]);
  return static_cast<const uint32_t*>(keys.data());
}

}  // namespace engine
