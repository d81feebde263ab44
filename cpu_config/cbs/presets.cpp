#include "cpu_config/cbs/presets.h"

namespace {

constexpr uint32_t kIcMasks[] = {0xFF000000, 0xFFF, 0xFFFF, 0xFFFFFF};
constexpr uint8_t kAnyByte = 0xFF;
constexpr uint8_t kBoardVariantAny = 0;

bool MatchesByte(uint8_t column, uint32_t value) { return column == kAnyByte || column == value; }

}  // namespace

bool CbsPresetMatches(const Mapper& m, const CBS_PRESET_MATCH& row, IcMatch ic) {
  const uint32_t s = m.Speed;
  if (s == 0) return false;
  if (row.BoardVariant != kBoardVariantAny && row.BoardVariant != kAnyByte) return false;
  if (row.IcCode != UINT32_MAX) {
    const uint32_t code = m.IcCode();
    bool matched = (code & kIcMasks[0]) == row.IcCode;
    if (ic == IcMatch::AnyWidth) {
      for (const uint32_t mask : kIcMasks) matched |= (code & mask) == row.IcCode;
    }
    if (!matched) return false;
  }
  const TUNE_OC_POPULATION_BLOCK& population = m.Data->Population;
  if (!MatchesByte(row.CpuVariant, m.Data->Cpu.Variant) || !MatchesByte(row.DieKind, m.Data->Cpu.DieKind)) return false;
  if (row.DimmsPerChannel != kAnyByte && row.DimmsPerChannel != population.ChannelDimmCount[0] &&
      row.DimmsPerChannel != population.ChannelDimmCount[1])
    return false;
  if (!MatchesByte(row.Ranks, m.Ranks())) return false;
  if (row.DimmSize != UINT32_MAX && row.DimmSize != m.DimmSize()) return false;
  if (row.HighestSpeed != 0xFFFF && s > row.HighestSpeed) return false;
  return row.LowestSpeed == 0xFFFF || s >= row.LowestSpeed;
}

void CbsApplyPresetTimings(Mapper& m, const CBS_PRESET_MATCH& row) {
  const struct {
    uint8_t Value;
    SETUP_TIMING Timing;
  } timings[] = {{row.Trc, SETUP_TIMING_TRC}, {row.Twr, SETUP_TIMING_TWR}, {row.Twrrd, SETUP_TIMING_TWRRD}};
  for (const auto& [value, timing] : timings) {
    if (value != kAnyByte && !m.HasManualTiming(timing)) m.Force(timing, value);
  }
}
