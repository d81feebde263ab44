// The SPD Setup page: the memory profiles of the SPD service side by side, profiles as columns and their fields as
// rows. The modules' own profiles can be edited and written; the reference profiles are shown as text. This header is
// shared by the page's classes: the page, its grids, its cells and its chart.
#pragma once

#include <cstdint>
#include <span>

#include "lib/bytes.h"
#include "protocol/setup_engine/spd_service.h"
#include "record/gui_window.h"

enum GUI_SPD_PAGE_WINDOW : uint32_t {
  GUI_WND_SPD_PERFORMANCE_CHART = 0x19591000,
  GUI_WND_SPD_CELL_GRID = 0x19592000,
  GUI_WND_SPD_FIELD_NAMES = 0x19592001,
  GUI_WND_SPD_TITLES = 0x19592002,
  GUI_WND_SPD_SELECTORS = 0x19592003,
  GUI_WND_SPD_HORIZONTAL_SCROLL = 0x19593000,
  GUI_WND_SPD_VERTICAL_SCROLL = 0x19593001,
  GUI_WND_SPD_CHART_CHECK = 0x195A0000,  // plus the profile's index
  GUI_WND_SPD_SELECTOR = 0x195B0000,     // plus the writable profile's index
  GUI_WND_SPD_SET = 0x195B0100,          // likewise
  GUI_WND_SPD_LOAD_PROFILE = 0x195D0000,
  GUI_WND_SPD_SAVE_PROFILE = 0x195D0001,
  GUI_WND_SPD_CELL = 0x195E0000,  // plus the profile's index, plus 256 times the field's
};

inline constexpr uint32_t kSpdCellFieldStride = 256;
inline constexpr uint32_t SpdCellId(uint64_t profile, uint64_t field) {
  return GUI_WND_SPD_CELL + static_cast<uint32_t>(profile + kSpdCellFieldStride * field);
}

enum GUI_SPD_PAGE_MESSAGE : uint32_t {
  GUI_MSG_SPD_SCROLL = 0x10064,  // to the page's children: P1 pixels to the right, P2 pixels down
};

// The data word of a grid.
enum SPD_GRID_SCROLL : uint32_t { SPD_GRID_SCROLLS_ACROSS = 1, SPD_GRID_SCROLLS_DOWN = 2 };

// Column and row of the grids, in design pixels.
inline constexpr int32_t kSpdColumnWidth = 120;
inline constexpr int32_t kSpdRowHeight = 30;
inline constexpr size_t kSpdChartBins = 28;

// Where the page's parts lie, in design pixels: one row for each kind of theme.
struct SPD_PAGE_LAYOUT {
  // The grids, their scroll bars and the chart window. The grids and the chart move down where the theme has no
  // title plate.
  int32_t TitlesTop, GridTop, GridHeight, ScrollTop, SelectorsTop, BottomInset, ChartTop, ChartHeight;
  int32_t VisibleRows;
  // Inside the chart: the index axis, the bars' baseline (the frequency axis), the labels under it and the ranks.
  int32_t AxisTop, Baseline, AxisBottom, FrequencyLabels, FirstRank;
  bool TitleRule;  // under the chart's title and each column title
  // "Load SPD Profile" and "Save SPD Profile".
  GUI_BOX Load, Save;
  TextRef LoadCaption, SaveCaption;
};

const SPD_PAGE_LAYOUT& SpdPageLayout();

// A profile on the chart: the profile's index, or none.
inline constexpr int32_t kSpdNoProfile = -1;

struct SPD_PAGE_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_SPD_SETUP_PAGE;

  uint64_t ProfileCount;  // creation data
  uint64_t FieldCount;
  const ENGINE_SPD_SERVICE* Service;

  // The performance-index chart. The ranges are signed, so that the margins below the smallest values stop at 0.
  int32_t ChartedCount;
  int64_t IndexMinimum, IndexMaximum;
  int64_t FrequencyMinimum, FrequencyMaximum;
  int32_t* Ranked;                  // owned: ChartedCount profiles, highest index first
  int32_t Bins[kSpdChartBins + 1];  // the last one takes a profile that is pushed past the others, and is not drawn

  int32_t HorizontalOffset;  // pixels scrolled: columns times the column width
  int32_t VerticalOffset;

  // Owned, and copied from the service when the page is built.
  SPD_FIELD_RECORD* Fields;
  SPD_PROFILE_RECORD* Profiles;
  uint32_t* FieldKeys;    // CRC-32 of each field's name
  uint32_t* ProfileKeys;  // and of each profile's
  // "Clear", then the names of the reference profiles in their order; SelectorCount entries.
  TextRef* SelectorEntries;
  uint32_t SelectorCount;

  std::span<SPD_FIELD_RECORD> FieldList() const { return {Fields, FieldCount}; }
  std::span<SPD_PROFILE_RECORD> ProfileList() const { return {Profiles, ProfileCount}; }
};

// EFI_ALREADY_STARTED while it is the current page, EFI_UNSUPPORTED without the engine's SPD service.
EFI_STATUS OpenSpdSetupPage();

inline bool IsWritable(const SPD_PROFILE_RECORD& profile) { return (profile.Flags & SPD_PROFILE_WRITABLE) != 0; }

// Of the profile's frequency and three timings; 0 for a frequency below 2, and never below 0.
uint64_t ComputePerformanceIndex(const SPD_PROFILE_RECORD& profile);

// After a profile was written, a column switched on or off, and when the page is built.
void UpdatePerformanceIndexChart(GUI_WINDOW* page, SPD_PAGE_STATE& state);

// For the page's "Save SPD Profile" and "Load SPD Profile" buttons. EFI_ABORTED when the user backs out.
EFI_STATUS SaveLoadSpdProfile(bool save, GUI_WINDOW* page, SPD_PAGE_STATE& state);

// The file holds a record for each field of each writable profile, found again by the CRCs of their names.
inline constexpr uint32_t SPD_PROFILE_FILE_MAGIC = 0x24445053;  // "SPD$"

struct SPD_PROFILE_FILE_RECORD {
  uint32_t ProfileKey;
  uint32_t FieldKey;
  uint64_t Value;
};
static_assert(sizeof(SPD_PROFILE_FILE_RECORD) == 16);

// The records of a profile file, after its header: EFI_COMPROMISED_DATA for another kind of file or one too short for
// a header, EFI_CRC_ERROR for a damaged one. A partial record at the end is no record.
Result<ByteView> SpdProfileFileRecords(ByteView file);
inline size_t SpdProfileRecordCount(ByteView records) { return records.size() / sizeof(SPD_PROFILE_FILE_RECORD); }
inline SPD_PROFILE_FILE_RECORD SpdProfileRecord(ByteView records, size_t index) {
  return records.Load<SPD_PROFILE_FILE_RECORD>(index * sizeof(SPD_PROFILE_FILE_RECORD)).ValueOr({});
}
