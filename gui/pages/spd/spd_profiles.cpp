// The SPD page's profile files, and the performance index that ranks its profiles on the chart.
#include <algorithm>

#include "gui/controls/dialogs/message_box.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/profile_file.h"
#include "gui/pages/spd/spd_page.h"
#include "record/gui_status.h"

namespace {

// The index is 3200 for c = 128, and falls by 63.807 for each step of c.
constexpr int64_t kIndexAtZero = 8167296;  // 63807 * 128
constexpr int64_t kIndexSlope = 63807;
constexpr int64_t kIndexOffset = 3200;
// Beyond this the index would be below 0.
constexpr uint64_t kLargestLoad = (kIndexAtZero + kIndexOffset * 1000) / kIndexSlope;

constexpr int64_t kNoIndexYet = 10'000'000;
constexpr int64_t kEmptyChartMaximum = 10'000;
constexpr int64_t kIndexHeadroom = 300;
constexpr int64_t kIndexFootroom = 200;
constexpr int64_t kFrequencyMargin = 150;
constexpr int64_t kAxisUnit = 100;

int64_t RoundedDown(int64_t value) { return std::max<int64_t>(0, value / kAxisUnit * kAxisUnit); }

GUI_WINDOW* CellOf(GUI_WINDOW* page, uint64_t profile, uint64_t field) {
  return WndFindDescendant(page, SpdCellId(profile, field));
}

int64_t FrequencyOf(const SPD_PAGE_STATE& state, int32_t profile) {
  return static_cast<int64_t>(state.Profiles[profile].Values[SPD_VALUE_FREQUENCY]);
}

void SortByFrequency(std::span<int32_t> profiles, const SPD_PAGE_STATE& state) {
  std::sort(profiles.begin(), profiles.end(),
            [&](int32_t a, int32_t b) { return FrequencyOf(state, a) < FrequencyOf(state, b); });
}

void SortByIndex(std::span<int32_t> profiles, const SPD_PAGE_STATE& state) {
  std::sort(profiles.begin(), profiles.end(), [&](int32_t a, int32_t b) {
    const uint64_t first = ComputePerformanceIndex(state.Profiles[a]);
    const uint64_t second = ComputePerformanceIndex(state.Profiles[b]);
    return first != second ? first > second : a < b;
  });
}

void PlaceInBins(SPD_PAGE_STATE& state, std::span<const int32_t> byFrequency) {
  const int64_t span = state.FrequencyMaximum - state.FrequencyMinimum;
  for (const int32_t profile : byFrequency) {
    const int64_t offset = FrequencyOf(state, profile) - state.FrequencyMinimum;
    size_t bin =
        span > 0 ? static_cast<size_t>(std::clamp<int64_t>(offset * kSpdChartBins / span, 0, kSpdChartBins)) : 0;
    while (bin < kSpdChartBins && state.Bins[bin] != kSpdNoProfile) ++bin;
    state.Bins[std::min(bin, kSpdChartBins)] = profile;
  }
}

// ---- Files ----

EFI_STATUS SaveProfile(GUI_WINDOW* page, const SPD_PAGE_STATE& state) {
  size_t count = 0;
  for (const SPD_PROFILE_RECORD& profile : state.ProfileList()) count += IsWritable(profile) ? state.FieldCount : 0;
  const PoolBytes records = TRY(PoolBytes::Allocate(count * sizeof(SPD_PROFILE_FILE_RECORD)));
  size_t next = 0;
  for (uint64_t i = 0; i < state.ProfileCount; ++i) {
    if (!IsWritable(state.Profiles[i])) continue;
    for (uint64_t k = 0; k < state.FieldCount; ++k) {
      const GUI_WINDOW* cell = CellOf(page, i, k);
      const SPD_PROFILE_FILE_RECORD record = {.ProfileKey = state.ProfileKeys[i],
                                              .FieldKey = state.FieldKeys[k],
                                              .Value = cell != nullptr ? cell->Value.Raw : GUI_STATUS_NULL_POINTER};
      StoreUnaligned(records.data() + next++ * sizeof record, record);
    }
  }
  return SaveProfileFile(STR_SAVE_SPD_PROFILE, STR_OVERWRITE_EXISTING_FILE, SPD_PROFILE_FILE_MAGIC, records.Bytes());
}

template <typename T>
int64_t IndexOfKey(std::span<const T> keys, uint32_t key) {
  const auto found = std::ranges::find(keys, key);
  return found != keys.end() ? found - keys.begin() : -1;
}

// What a cell could be given in the page itself: nothing (0, as "Clear" leaves it), a value within its field's range,
// or for a list field one of the entries.
bool IsOffered(const SPD_FIELD_RECORD& field, uint64_t value) {
  if (value == 0) return true;
  if (field.Kind == SPD_FIELD_LIST && field.List != nullptr) {
    const std::span<const uint32_t> list(field.List, field.ListCount);
    return std::ranges::find(list, value) != list.end();
  }
  return value >= field.Minimum && value <= field.Maximum;
}

// A file is taken whole or not at all: a value that the page could not have been given would go to the modules' SPD
// with the next "Set", so one of them refuses the file before any cell changes.
EFI_STATUS LoadProfile(GUI_WINDOW* page, const SPD_PAGE_STATE& state) {
  const PoolBytes file = TRY(LoadProfileFile(STR_LOAD_SPD_PROFILE));
  const ByteView records = TRY(SpdProfileFileRecords(file.Bytes()));
  const std::span<const uint32_t> profileKeys(state.ProfileKeys, state.ProfileCount);
  const std::span<const uint32_t> fieldKeys(state.FieldKeys, state.FieldCount);
  const auto visit = [&](auto&& each) {
    for (size_t j = 0; j < SpdProfileRecordCount(records); ++j) {
      const SPD_PROFILE_FILE_RECORD record = SpdProfileRecord(records, j);
      const int64_t profile = IndexOfKey(profileKeys, record.ProfileKey);
      const int64_t field = IndexOfKey(fieldKeys, record.FieldKey);
      if (profile < 0 || field < 0) continue;
      if (GUI_WINDOW* cell = CellOf(page, profile, field)) {
        if (!each(cell, state.FieldList()[static_cast<size_t>(field)], record.Value)) return false;
      }
    }
    return true;
  };
  if (!visit([](GUI_WINDOW*, const SPD_FIELD_RECORD& field, uint64_t value) { return IsOffered(field, value); }))
    return EFI_INVALID_PARAMETER;
  visit([](GUI_WINDOW* cell, const SPD_FIELD_RECORD&, uint64_t value) {
    WndSetValue(cell, value);
    return true;
  });
  return EFI_SUCCESS;
}

}  // namespace

uint64_t ComputePerformanceIndex(const SPD_PROFILE_RECORD& profile) {
  const uint64_t half = profile.Values[SPD_VALUE_FREQUENCY] / 2;
  if (half == 0) return 0;
  const uint64_t t1 = profile.Values[SPD_VALUE_T1];
  const uint64_t t2 = profile.Values[SPD_VALUE_T2];
  const uint64_t t3 = profile.Values[SPD_VALUE_T3];
  const uint64_t load = ((t3 * 12) / 10 + t2 + t1) * 1000 / half;
  if (load > kLargestLoad) return 0;
  const int64_t index = (kIndexAtZero - static_cast<int64_t>(load) * kIndexSlope) / 1000 + kIndexOffset;
  return static_cast<uint64_t>(std::max<int64_t>(index, 0));
}

void UpdatePerformanceIndexChart(GUI_WINDOW* page, SPD_PAGE_STATE& state) {
  if (state.Profiles == nullptr || state.Ranked == nullptr) return;
  std::ranges::fill(state.Bins, kSpdNoProfile);
  state.ChartedCount = 0;
  state.IndexMinimum = state.FrequencyMinimum = kNoIndexYet;
  state.IndexMaximum = state.FrequencyMaximum = 0;

  for (uint64_t j = 0; j < state.ProfileCount; ++j) {
    SPD_PROFILE_RECORD& profile = state.Profiles[j];
    if (IsWritable(profile) && profile.Values[SPD_VALUE_FREQUENCY] == 0) {
      for (uint64_t k = 0; k < state.FieldCount; ++k) {
        if (const GUI_WINDOW* cell = CellOf(page, j, k)) profile.Values[k] = cell->Value.Raw;
      }
    }
    GUI_WINDOW* check = WndFindDescendant(page, GUI_WND_SPD_CHART_CHECK + static_cast<uint32_t>(j));
    if (check == nullptr || check->Value == 0) continue;
    if (IsWritable(profile) && profile.Values[SPD_VALUE_FREQUENCY] == 0) {
      WndSetValue(check, 0);
      continue;
    }
    const auto index = static_cast<int64_t>(ComputePerformanceIndex(profile));
    const int64_t frequency = FrequencyOf(state, static_cast<int32_t>(j));
    state.IndexMinimum = std::min(state.IndexMinimum, index);
    state.IndexMaximum = std::max(state.IndexMaximum, index);
    state.FrequencyMinimum = std::min(state.FrequencyMinimum, frequency);
    state.FrequencyMaximum = std::max(state.FrequencyMaximum, frequency);
    state.Ranked[state.ChartedCount++] = static_cast<int32_t>(j);
  }

  const std::span<int32_t> charted(state.Ranked, static_cast<size_t>(state.ChartedCount));
  if (charted.empty()) {
    state.IndexMaximum = kEmptyChartMaximum;
    state.IndexMinimum = 0;
    state.FrequencyMinimum = state.FrequencyMaximum = 0;
  } else {
    state.IndexMaximum = (state.IndexMaximum + kIndexHeadroom) / kAxisUnit * kAxisUnit;
    state.IndexMinimum = RoundedDown(state.IndexMinimum - kIndexFootroom);
    state.FrequencyMaximum = (state.FrequencyMaximum + kFrequencyMargin) / kAxisUnit * kAxisUnit;
    state.FrequencyMinimum = RoundedDown(state.FrequencyMinimum - kFrequencyMargin);
    SortByFrequency(charted, state);
    PlaceInBins(state, charted);
    SortByIndex(charted, state);
  }
  WndMarkDirty(WndFindChild(page, GUI_WND_SPD_PERFORMANCE_CHART));
}

Result<ByteView> SpdProfileFileRecords(ByteView file) {
  return ProfilePayload(file, SPD_PROFILE_FILE_MAGIC, EFI_COMPROMISED_DATA);
}

EFI_STATUS SaveLoadSpdProfile(bool save, GUI_WINDOW* page, SPD_PAGE_STATE& state) {
  const TextRef title = save ? STR_SAVE_SPD_PROFILE : STR_LOAD_SPD_PROFILE;
  const EFI_STATUS status = save ? SaveProfile(page, state) : LoadProfile(page, state);
  ReportProfileOutcome(status, title, save ? STR_SPD_PROFILE_SAVED : STR_SPD_PROFILE_LOADED,
                       save ? STR_SPD_PROFILE_SAVE_FAILED : STR_SPD_PROFILE_LOAD_FAILED);
  return status;
}
