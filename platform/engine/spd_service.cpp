#include "platform/engine/spd_service.h"

#include <array>
#include <iterator>

#include "lib/bytes.h"
#include "lib/module.h"
#include "platform/engine/string_table.h"

namespace engine {
namespace {

// The speeds that the modules' clock generator can be set to; the leading zeroes are slots the hubs leave unused.
constexpr uint32_t kSpeeds[] = {0, 0, 4800, 5200, 5600, 6000, 6400, 6800, 7200, 7600, 8000};

constexpr SPD_FIELD_RECORD Range(const char16_t* name, uint64_t minimum, uint64_t maximum, uint64_t step,
                                 uint64_t decimals = 0) {
  SPD_FIELD_RECORD field = {.Kind = SPD_FIELD_RANGE,
                            .Minimum = minimum,
                            .Maximum = maximum,
                            .Step = step,
                            .Decimals = decimals,
                            .ListCount = 0,
                            .Reserved = 0,
                            .List = nullptr};
  for (size_t i = 0; name[i] != 0 && i + 1 < SPD_FIELD_NAME_LENGTH; ++i) field.Name[i] = name[i];
  return field;
}

constexpr SPD_FIELD_RECORD List(const char16_t* name, std::span<const uint32_t> values) {
  SPD_FIELD_RECORD field = Range(name, 0, 0, 0);
  field.Kind = SPD_FIELD_LIST;
  field.ListCount = static_cast<uint32_t>(values.size());
  field.List = values.data();
  return field;
}

enum Field : uint32_t { kFrequency, kCas, kRcd, kRp, kRas, kRc, kVdd, kVddq, kFieldCount };

constexpr SPD_FIELD_RECORD kFields[kFieldCount] = {
    List(u"Frequency (MT/s)", kSpeeds),  Range(u"CAS Latency", 20, 64, 2),
    Range(u"tRCD", 20, 80, 1),           Range(u"tRP", 20, 80, 1),
    Range(u"tRAS", 30, 160, 1),          Range(u"tRC", 50, 240, 1),
    Range(u"VDD (V)", 1100, 1450, 5, 3), Range(u"VDDQ (V)", 1100, 1450, 5, 3),
};

using Values = std::array<uint64_t, kFieldCount>;

constexpr SPD_PROFILE_RECORD Profile(const char16_t* name, uint8_t flags, const Values& values) {
  SPD_PROFILE_RECORD profile = {.Flags = flags};
  for (size_t i = 0; name[i] != 0 && i + 1 < SPD_NAME_LENGTH; ++i) profile.Name[i] = name[i];
  for (size_t k = 0; k < values.size(); ++k) profile.Values[k] = values[k];
  return profile;
}

// The hubs' two user profiles come first: the first holds what the modules were sold with, the second is empty.
constexpr SPD_PROFILE_RECORD kShippedProfiles[] = {
    Profile(u"Profile 1", SPD_PROFILE_WRITABLE, {5600, 46, 45, 45, 90, 135, 1100, 1100}),
    Profile(u"Profile 2", SPD_PROFILE_WRITABLE, {}),
    Profile(u"4800 C40", 0, {4800, 40, 39, 39, 77, 116, 1100, 1100}),
    Profile(u"5600 C46", 0, {5600, 46, 45, 45, 90, 135, 1100, 1100}),
    Profile(u"6000 C30", 0, {6000, 30, 36, 36, 76, 112, 1400, 1400}),
    Profile(u"6000 C36", 0, {6000, 36, 36, 36, 76, 112, 1350, 1350}),
    Profile(u"6400 C32", 0, {6400, 32, 39, 39, 84, 123, 1400, 1400}),
    Profile(u"7200 C34", 0, {7200, 34, 45, 45, 92, 137, 1450, 1450}),
    Profile(u"8000 C38", 0, {8000, 38, 48, 48, 102, 150, 1450, 1450}),
};

// The hubs keep what is written into them until the next start of the board, which reloads them.
constinit std::array<SPD_PROFILE_RECORD, std::size(kShippedProfiles)> gProfiles = std::to_array(kShippedProfiles);

constexpr int64_t kProgressSteps = 4;
constexpr uint64_t kStepTimeUs = 20'000;  // a hub takes a page of bytes at a time

EFI_STATUS GetCounts(uint64_t* profileCount, uint64_t* fieldCount) {
  if (profileCount == nullptr || fieldCount == nullptr) return EFI_INVALID_PARAMETER;
  *profileCount = gProfiles.size();
  *fieldCount = kFieldCount;
  return EFI_SUCCESS;
}

// The names in the current language; the page reads them while it is open.
constinit std::array<SPD_FIELD_RECORD, kFieldCount> gShownFields = {};

EFI_STATUS GetField(uint64_t field, const SPD_FIELD_RECORD** record) {
  if (record == nullptr || field >= kFieldCount) return EFI_INVALID_PARAMETER;
  SPD_FIELD_RECORD& shown = gShownFields[field];
  shown = kFields[field];
  const char16_t* name = Translated(kFields[field].Name);
  size_t length = 0;
  for (; name[length] != 0 && length + 1 < SPD_FIELD_NAME_LENGTH; ++length) shown.Name[length] = name[length];
  shown.Name[length] = 0;
  *record = &shown;
  return EFI_SUCCESS;
}

EFI_STATUS GetProfile(uint64_t profile, const SPD_PROFILE_RECORD** record) {
  if (record == nullptr || profile >= gProfiles.size()) return EFI_INVALID_PARAMETER;
  *record = &gProfiles[profile];
  return EFI_SUCCESS;
}

EFI_STATUS WriteProfile(uint32_t profile, const SPD_PROFILE_RECORD* record, SPD_PROGRESS_CALLBACK progress) {
  if (record == nullptr || profile >= gProfiles.size()) return EFI_INVALID_PARAMETER;
  SPD_PROFILE_RECORD& target = gProfiles[profile];
  if ((target.Flags & SPD_PROFILE_WRITABLE) == 0) return EFI_ACCESS_DENIED;
  for (int64_t step = 0; step <= kProgressSteps; ++step) {
    // What the caller answers is its own business: the hub is written all the same.
    if (progress != nullptr) progress(step * 100 / kProgressSteps);
    if (step < kProgressSteps) gBS->Stall(kStepTimeUs);
  }
  CopyMem(target.Values, record->Values, sizeof target.Values);
  return EFI_SUCCESS;
}

}  // namespace

constinit const ENGINE_SPD_SERVICE kSpdService = {
    .GetCounts = GetCounts,
    .GetField = GetField,
    .GetProfile = GetProfile,
    .WriteProfile = WriteProfile,
};

}  // namespace engine
