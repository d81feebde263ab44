#include "platform/engine/services.h"

#include "platform/engine/answers.h"
#include "platform/engine/boot_options.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/languages.h"
#include "platform/engine/pages.h"
#include "platform/engine/questions.h"
#include "platform/engine/stores.h"

namespace engine {
namespace {

// Insertion sort: stable, and quick on the nearly sorted arrays that it is given.
void Sort(void* array, size_t count, size_t elementSize, ENGINE_COMPARE compare) {
  for (size_t sorted = 1; sorted < count; ++sorted) {
    uint8_t* element = static_cast<uint8_t*>(array) + sorted * elementSize;
    for (; element != array && compare(element - elementSize, element) > 0; element -= elementSize) {
      for (uint8_t* byte = element; byte != element + elementSize; ++byte) std::swap(*byte, *(byte - elementSize));
    }
  }
}

EFI_STATUS RunQuestionCallback(EFI_HII_HANDLE handle, uint32_t action, uint64_t /*reserved*/, uint16_t questionId) {
  for (const ENGINE_CONTROL_RECORD& record : ControlRecords()) {
    if (questionId == 0 || record.QuestionId != questionId || record.Handle != handle) continue;
    RunCallback(record, action);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace

constinit ENGINE_SERVICES gServices = {
    .QueryFeature = [](uint64_t) { return false; },
    .Sort = Sort,
    .Reserved2 = {},
    .GetString = GetString,
    .SetString = SetString,
    .NewString = NewString,
    .GetItem = GetItem,
    .GetValue = GetValue,
    .SetValue = SetValue,
    .Reserved10 = nullptr,
    .HandleHotKey = [](char16_t, uint16_t, uint32_t) { return ENGINE_RESULT_UNHANDLED; },
    .Reserved12 = nullptr,
};

constinit ENGINE_CALLBACK_METHODS gCallbackMethods = {
    .Reserved0 = {},
    .Context = &gSession,
    .Reserved4 = {},
    .LanguageChanged = OnLanguageCodeChanged,
    .Reserved10 = nullptr,
    .RunCallback = RunQuestionCallback,
};

constinit FormContext gContext = {
    .StoreData = StoreData,
    .Read = ReadField,
    .Write = WriteField,
    .StringId = FindString,
    .Translated = Translated,
    .Run = RunCommand,
    .BootNow = RequestBoot,
    .Services = &gServices,
    .Toolkit = nullptr,
};

}  // namespace engine
