/*
 * Swaps two entries of the runtime services table for functions that serve one variable from a
 * vector and pass other calls on to the stored services. The value and the stored pointers are
 * globals, because the services' signatures have no room for an object. So one instance may live
 * at a time: a second would store these very functions and make them call themselves.
 */
#include "tests/harness/odd_setup.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "lib/module.h"
#include "lib/variables.h"
#include "record/setup_data.h"

namespace {

std::vector<uint8_t> gValue;
EFI_GET_VARIABLE gStoredGet = nullptr;
EFI_SET_VARIABLE gStoredSet = nullptr;

bool IsSetup(const char16_t* name, const EFI_GUID* guid) {
  return name != nullptr && guid != nullptr && std::u16string_view(name) == kSetupVariableName &&
         *guid == gSetupVariableGuid;
}

EFI_STATUS AnswerOddSetup(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                          void* data) {
  if (!IsSetup(name, guid) || dataSize == nullptr) return gStoredGet(name, guid, attributes, dataSize, data);
  // Read before the size is overwritten: with 10 bytes of room for a value of 12 the caller gets
  // 12 and EFI_BUFFER_TOO_SMALL, and its buffer stays untouched.
  const size_t room = *dataSize;
  *dataSize = gValue.size();
  if (attributes != nullptr) *attributes = VARIABLE_NV_BS_RT;
  if (room < gValue.size()) return EFI_BUFFER_TOO_SMALL;
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  std::ranges::copy(gValue, static_cast<uint8_t*>(data));
  return EFI_SUCCESS;
}

EFI_STATUS KeepOddSetup(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                        const void* data) {
  if (!IsSetup(name, guid) || (dataSize != 0 && data == nullptr)) {
    return gStoredSet(name, guid, attributes, dataSize, data);
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  gValue.assign(bytes, bytes + dataSize);
  return EFI_SUCCESS;
}

}  // namespace

OddSetup::OddSetup(std::vector<uint8_t> value) {
  gValue = std::move(value);
  gStoredGet = std::exchange(gRT->GetVariable, AnswerOddSetup);
  gStoredSet = std::exchange(gRT->SetVariable, KeepOddSetup);
}

OddSetup::~OddSetup() {
  // A reset in between has brought services of its own.
  if (gRT->GetVariable == AnswerOddSetup) gRT->GetVariable = gStoredGet;
  if (gRT->SetVariable == KeepOddSetup) gRT->SetVariable = gStoredSet;
}
