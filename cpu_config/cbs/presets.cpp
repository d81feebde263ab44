/*
 * Tests one preset row against the population, IC code and speed that the mapper holds, and writes
 * a row's timings, option bytes and voltages into the mapper's two records. The writing functions
 * do not test the match themselves, so CbsPresetMatches has to come first, with the mapper's Data
 * and Speed already filled in. Where several rows match, byte columns keep the first value, while
 * timings and DRAM voltages take the last.
 */
#include "cpu_config/cbs/presets.h"

namespace {

// The code 0x01802123 is reduced to 0x01000000, 0x123, 0x2123 and 0x802123, and equality with one
// of them is enough. The top-byte mask must stay first, since VendorOnly uses it alone.
constexpr uint32_t kIcMasks[] = {0xFF000000, 0xFFF, 0xFFFF, 0xFFFFFF};
constexpr uint8_t kBoardVariantAny = 0;

bool MatchesByte(uint8_t column, uint32_t value) { return column == kPresetAny8 || column == value; }

}  // namespace

bool CbsPresetMatches(const Mapper& m, const CBS_PRESET_MATCH& row, IcMatch ic) {
  const uint32_t s = m.Speed;
  // An undecided speed matches no row, not even one with every column open.
  if (s == 0) return false;
  if (row.BoardVariant != kBoardVariantAny && row.BoardVariant != kPresetAny8) return false;
  if (row.IcCode != kPresetAny32) {
    const uint32_t code = m.IcCode();
    bool matched = (code & kIcMasks[0]) == row.IcCode;
    if (ic == IcMatch::AnyWidth) {
      for (const uint32_t mask : kIcMasks) matched |= (code & mask) == row.IcCode;
    }
    if (!matched) return false;
  }
  const TUNE_OC_POPULATION_BLOCK& population = m.Data->Population;
  if (!MatchesByte(row.CpuVariant, m.Data->Cpu.Variant) || !MatchesByte(row.DieKind, m.Data->Cpu.DieKind)) return false;
  // One of the two channels having this count is enough.
  if (row.DimmsPerChannel != kPresetAny8 && row.DimmsPerChannel != population.ChannelDimmCount[0] &&
      row.DimmsPerChannel != population.ChannelDimmCount[1])
    return false;
  if (!MatchesByte(row.Ranks, m.Ranks())) return false;
  if (row.DimmSize != kPresetAny32 && row.DimmSize != m.DimmSize()) return false;
  if (row.HighestSpeed != kPresetAny16 && s > row.HighestSpeed) return false;
  return row.LowestSpeed == kPresetAny16 || s >= row.LowestSpeed;
}

void CbsApplyPresetTimings(Mapper& m, const CBS_PRESET_MATCH& row) {
  const struct {
    uint8_t Value;
    SETUP_TIMING Timing;
  } timings[] = {{row.Trc, SETUP_TIMING_TRC}, {row.Twr, SETUP_TIMING_TWR}, {row.Twrrd, SETUP_TIMING_TWRRD}};
  for (const auto& [value, timing] : timings) {
    // This asks the user's set, not the record's Ctrl byte, so a timing forced by an earlier row
    // does not block a later one.
    if (value != kPresetNone8 && !m.HasManualTiming(timing)) m.Force(timing, value);
  }
}

void CbsFillPresetBytes(Mapper& m, std::span<const CbsPresetByte> bytes) {
  for (const auto& [value, field] : bytes) {
    if (value != kPresetNone8) m.Cbs.Fill(field, value);
  }
}

void CbsApplyPresetVoltages(Mapper& m, const CbsPresetVoltages& row) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  if (row.InterfaceVoltage != kPresetNone16 && !aod.Is(AodField::InterfaceVoltageFlag, AOD_SET)) {
    aod.Set(AodField::InterfaceVoltage, row.InterfaceVoltage);
    aod.Set(AodField::InterfaceVoltageFlag, AOD_SET);
  }
  if (row.MemoryInterfaceVoltage != kPresetNone16 && !aod.Is(AodField::MemoryInterfaceFlag, AOD_SET)) {
    aod.Set(AodField::MemoryInterfaceVoltage, row.MemoryInterfaceVoltage);
    aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
  }
  if (row.SocVoltage != kPresetNone16 && aod.Is(AodField::SocVoltage, 0)) aod.Set(AodField::SocVoltage, row.SocVoltage);
  // No flag guards these three, so a later row replaces an earlier one's value.
  if (aod.Is(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT)) {
    for (const auto& [value, field] :
         {std::pair{row.DramVdd, AodField::DramVdd}, std::pair{row.DramVddq, AodField::DramVddq},
          std::pair{row.MemoryIoVoltage, AodField::MemoryIoVoltage}}) {
      if (value != kPresetNone16) aod.Set(field, value);
    }
  }
}
