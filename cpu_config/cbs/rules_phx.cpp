// The PHX build's mapper: the family 1Ah skeleton on its own layout, with its timing rules, its preset table and its
// closing rules in place of the other families'. Only a profile brings the rules and presets in.
#include "cpu_config/cbs/presets.h"
#include "lib/variables.h"

namespace {

// Fills the CBS and AOD records of a PHX processor from the board's setup choices and the memory's
// profile. The entry point at the end runs its steps in a fixed order on one Mapper, through which
// the helpers read the speed, the module size and the setup, and write their results. With a
// profile, the timing rules and the matching preset rows come before the fast refresh, the setup
// voltages and the manual timings. The closing rules come last, because they decide whether the
// mapper is closed at all.
constexpr uint8_t kVariantZero = 0;

// clang-format off
constexpr CBS_PRESET_ROW_PHX kPresets[] = {
    {.Match = {.DimmSize = GB(16), .LowestSpeed = 9200}, .RttNomWr = 6, .RttNomRd = 6, .RttWr = 5, .RttPark = 7,
     .DqsRttPark = 7, .CaOdt = 40, .CkOdt = 0, .CsOdt = 0, .DqOdt = 30, .DqsOdt = 30, .DramDqDrive = 0,
     .Voltages = {.MemoryInterfaceVoltage = 900, .SocVoltage = 1300}},
    {.Match = {.DimmSize = GB(24), .LowestSpeed = 9600},
     .Voltages = {.MemoryInterfaceVoltage = 925, .SocVoltage = 1105}},
    {.Match = {.DimmSize = GB(24), .LowestSpeed = 9200}, .RttNomWr = 6, .RttNomRd = 6, .RttWr = 5, .RttPark = 7,
     .DqsRttPark = 7, .CaOdt = 40, .CkOdt = 0, .CsOdt = 0, .DqOdt = 30, .DqsOdt = 30, .DramDqDrive = 2,
     .Voltages = {.MemoryInterfaceVoltage = 900, .SocVoltage = 1300}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(16), .LowestSpeed = 8400}, .RttNomWr = 5, .RttNomRd = 0,
     .RttWr = 5, .RttPark = 6, .DqsRttPark = 6, .CaOdt = 40, .CkOdt = 40, .CsOdt = 30, .DqOdt = 30, .DqsOdt = 30,
     .DramDqDrive = 1, .Voltages = {.MemoryInterfaceVoltage = 900, .SocVoltage = 1300}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .HighestSpeed = 8300, .LowestSpeed = 8200},
     .RttNomWr = 5, .RttNomRd = 5, .RttWr = 6, .RttPark = 5, .DqsRttPark = 6, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40,
     .DqOdt = 40, .DqsOdt = 40, .DramDqDrive = 2, .Voltages = {.MemoryInterfaceVoltage = 850, .SocVoltage = 1200}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .HighestSpeed = 8500, .LowestSpeed = 8400},
     .RttNomWr = 4, .RttNomRd = 4, .RttWr = 6, .RttPark = 6, .DqsRttPark = 7, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40,
     .DqOdt = 40, .DqsOdt = 40, .DramDqDrive = 2, .Voltages = {.MemoryInterfaceVoltage = 850, .SocVoltage = 1300}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .HighestSpeed = 8700, .LowestSpeed = 8600},
     .RttNomWr = 4, .RttNomRd = 4, .RttWr = 6, .RttPark = 6, .DqsRttPark = 7, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40,
     .DqOdt = 40, .DqsOdt = 40, .DramDqDrive = 2, .Voltages = {.MemoryInterfaceVoltage = 900, .SocVoltage = 1300}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .HighestSpeed = 9000, .LowestSpeed = 9000},
     .RttNomWr = 1, .RttNomRd = 0, .RttWr = 6, .RttPark = 7, .DqsRttPark = 7, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40,
     .DqOdt = 40, .DqsOdt = 40, .DramDqDrive = 2, .Voltages = {.MemoryInterfaceVoltage = 920, .SocVoltage = 1300}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .LowestSpeed = 9000}, .RttNomWr = 6, .RttNomRd = 6,
     .RttWr = 6, .RttPark = 6, .DqsRttPark = 6, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40, .DramDqDrive = 1,
     .Voltages = {.MemoryInterfaceVoltage = 850}},
    {.Match = {.BoardVariant = kVariantZero, .DimmSize = GB(24), .LowestSpeed = 8800}, .RttNomWr = 2, .RttNomRd = 4,
     .RttWr = 6, .RttPark = 6, .DqsRttPark = 7, .CaOdt = 120, .CkOdt = 120, .CsOdt = 40, .DqOdt = 40, .DqsOdt = 40,
     .DramDqDrive = 2, .Voltages = {.MemoryInterfaceVoltage = 900, .SocVoltage = 1300}},
    {.Match = {.Ranks = 1, .LowestSpeed = 6600}, .RttPark = 5},
    {.Match = {.DimmsPerChannel = k1Dpc, .Ranks = 1, .LowestSpeed = 6600}, .CsOdt = 30},
    {.Match = {.DimmsPerChannel = k1Dpc, .Ranks = 1, .LowestSpeed = 3200}, .DqOdt = 30, .DqsOdt = 30},
    {.Match = {.DimmsPerChannel = k2Dpc, .Ranks = 1, .HighestSpeed = 5800, .LowestSpeed = 3200}, .DqOdt = 30,
     .DqsOdt = 30},
    {.Match = {.DimmSize = GB(64), .HighestSpeed = 6400, .LowestSpeed = 6400}, .RttNomWr = 4, .RttNomRd = 4,
     .RttWr = 4, .RttPark = 4, .DqsRttPark = 4, .CaOdt = 40, .CkOdt = 40, .CsOdt = 40, .DqOdt = 40, .DqsOdt = 40,
     .DramDqDrive = 1,
     .Voltages = {.MemoryInterfaceVoltage = 900, .DramVdd = 1150, .DramVddq = 1150, .MemoryIoVoltage = 1150}},
    {.Match = {.LowestSpeed = 6000}, .Voltages = {.InterfaceVoltage = 1100}},
    {.Match = {.LowestSpeed = 7800}, .Voltages = {.MemoryInterfaceVoltage = 850}},
    {.Match = {.LowestSpeed = 6200}, .Voltages = {.SocVoltage = 1200}},
};
// clang-format on

void ApplyPreset(Mapper& m, const CBS_PRESET_ROW_PHX& row) {
  // The timings get the row's match alone, since no row of the table names a timing.
  CbsApplyPresetTimings(m, row.Match);
  // Pairs each byte of the row with the CBS field it belongs to. A member that a row leaves out
  // still goes in, with the row type's default; the four processor drive strengths are left out by
  // all rows. A new byte in the row type has no effect until it gets a pair here.
  const CbsPresetByte bytes[] = {{row.CkDrive, CbsField::ProcessorCkDrive},
                                 {row.CaDrive, CbsField::ProcessorCaDrive},
                                 {row.DqDrive, CbsField::ProcessorDqDrive},
                                 {row.DqsDrive, CbsField::ProcessorDqsDrive},
                                 {row.RttNomWr, CbsField::RttNomWr},
                                 {row.RttNomRd, CbsField::RttNomRd},
                                 {row.RttWr, CbsField::RttWr},
                                 {row.RttPark, CbsField::RttPark},
                                 {row.DqsRttPark, CbsField::DqsRttPark},
                                 {row.CaOdt, CbsField::ProcessorCaOdt},
                                 {row.CkOdt, CbsField::ProcessorCkOdt},
                                 {row.CsOdt, CbsField::ProcessorCsOdt},
                                 {row.DqOdt, CbsField::ProcessorDqOdt},
                                 {row.DqsOdt, CbsField::ProcessorDqsOdt},
                                 {row.DramDqDrive, CbsField::DramDqDrive}};
  CbsFillPresetBytes(m, bytes);
  CbsApplyPresetVoltages(m, row.Voltages);
}

// A tFAW that the user typed in stays. The other timings of the rules are forced without this
// test, and ApplyManualTimings runs after them.
void ForceTfawIfOpen(Mapper& m, uint32_t clocks) {
  if (!m.Cbs.IsManual(SETUP_TIMING_TFAW)) m.Force(SETUP_TIMING_TFAW, clocks);
}

void MapTimingRules(Mapper& m) {
  const uint32_t s = m.Speed;
  // The tests run from the fastest down and one branch at most is taken, so 8000 must come before
  // 7800, which it would pass too. At 8400 tFAW becomes 34, at 7800 also 34 but without the two SC
  // timings, and at 6400 with 64 GB it becomes 32. Other speeds keep what the profile gave.
  if (s >= 8000) {
    m.Force(SETUP_TIMING_TRDRD_SC, 1);
    m.Force(SETUP_TIMING_TWRWR_SC, 1);
    m.Force(SETUP_TIMING_TRTP, 24);
    ForceTfawIfOpen(m, 34);
  } else if (s >= 7800) {
    m.Force(SETUP_TIMING_TRTP, 24);
    ForceTfawIfOpen(m, 34);
  } else if (s == 6400 && m.DimmSize() == GB(64)) {
    m.Force(SETUP_TIMING_TRTP, 24);
    ForceTfawIfOpen(m, 32);
  }
}

void MapFastRefresh(Mapper& m) {
  const uint32_t s = m.Speed;
  // The three conditions guard the whole step: without a profile, without the low latency choice
  // or below 4800 neither the refresh interval nor the voltage is touched.
  if (m.Setup.MemoryProfile == 0 || m.Setup.MemoryLowLatency == 0 || s < 4800) return;
  m.ForceScaledTref();
  // The upper bound is exclusive, so 8399 gets the voltage and 8400 does not. A flag that is
  // already set means that the voltage has been chosen, and it is kept. Flag and voltage are
  // written together.
  if (s >= 6200 && s < 8400 && m.Aod.Present() && !m.Aod.Is(AodField::MemoryInterfaceFlag, AOD_SET)) {
    m.Aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
    m.Aod.Set(AodField::MemoryInterfaceVoltage, 850);
  }
}

// The rules write the training word whole, but test only its first byte.
bool TrainingWordIsAuto(const AodRecord& aod) {
  // The field is looked up before it is read, so a record without the word counts as not automatic
  // and the rules leave it alone.
  return aod.Has(AodField::TrainingWord) && (aod.Get(AodField::TrainingWord) & 0xFF) == AOD_AUTO;
}

// The closing rules. False when the mapper ends with them.
bool MapClosingRules(Mapper& m) {
  const uint32_t s = m.Speed;
  const uint32_t d = m.DimmSize();
  CbsRecord& cbs = m.Cbs;
  AodRecord& aod = m.Aod;
  // An automatic clock becomes 2000, or 2200 for 64 GB modules at 6400. This stands before the
  // first return, so it holds also where the closing rules end the mapper.
  if (aod.IsAuto(AodField::ClockMegahertz)) aod.Set(AodField::ClockMegahertz, s == 6400 && d == GB(64) ? 2200 : 2000);
  if (s == 6400) {
    // At 6400 the mapper goes on only with single-rank modules and an automatic training word.
    // Otherwise the timing settings are enabled here, because the caller then returns without
    // Close.
    if (TrainingWordIsAuto(aod) && m.Ranks() == 1) {
      aod.Set(AodField::TrainingWord, 0x0101);
      aod.Set(AodField::TrainingByte, 1);
    } else {
      cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsEnabled);
      return false;
    }
  }
  bool setupStep = false;
  // From 9000 up, 24 GB modules go on to the setup step, and exactly 9000 also gets the training
  // values. Other sizes end here: 9200 with 24 GB goes on, 9200 with 16 GB returns false.
  if (s == 9000 && d == GB(24)) {
    aod.Fill(AodField::FastTraining, 1);
    if (TrainingWordIsAuto(aod)) {
      aod.Set(AodField::TrainingWord, 1);
      aod.Set(AodField::TrainingByte, 3);
    }
    cbs.Fill(CbsField::MemoryContextRestore, 0);
    setupStep = true;
  } else if (s > 9000 && d == GB(24)) {
    setupStep = true;
  } else if (s >= 9000) {
    cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsEnabled);
    return false;
  }
  if (setupStep) {
    // The mapper's copy of the setup is changed before it is written back, so that the stored
    // setup gets the fixed clock too.
    m.Setup.ClockGenOption = SETUP_CLOCK_GEN_FIXED;
    m.WriteBackSetup();
  }
  if (s == 8000) {
    // At 8000 all three conditions must hold to go on; 24 GB modules with a profile VDD of 1400
    // mV, for example, end the mapper here.
    if (!(m.IcBit(1) && d == GB(24) && m.ProfileVdd() == 1350)) {
      cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsEnabled);
      return false;
    }
    // Each value replaces an automatic choice only, so what the user set in the setup survives.
    // The drive strength also needs its override flag in the other record, and both are written or
    // neither.
    if (m.Setup.RttPark == SETUP_OPTION_AUTO) cbs.Set(CbsField::RttPark, 6);
    if (m.Setup.ProcessorCsOdt == SETUP_OPTION_AUTO) cbs.Set(CbsField::ProcessorCsOdt, 0);
    if (m.Setup.DramDqDrive == SETUP_OPTION_AUTO) {
      cbs.Set(CbsField::DramDqDrive, 1);
      aod.Set(AodField::DramDriveOverride, 1);
    }
    cbs.Set(CbsField::DfCstates, 0);
    m.WriteBackSetup();
  }
  // Speeds without a closing rule, such as 8400, arrive here untouched and let the caller close
  // the mapper.
  return true;
}

}  // namespace

void BoardSetupToCbsPhx(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& /*kept*/) {
  Mapper m(MapperFamily::Phx, cbs, aod);
  // When the mapper does not open, none of the steps below runs.
  if (!m.Open()) return;
  m.MapSpeedAndProfileTimings();
  MapProfileVoltages(m);
  if (m.HasProfile()) {
    MapTimingRules(m);
    // The loop does not stop at a match, so several rows can serve one kit, and the table's order
    // is part of the rules: narrow rows stand before broad ones. For 24 GB at 8400 the test
    // expects the SocVoltage of 1300 from the narrow row, not the 1200 of the last one.
    for (const CBS_PRESET_ROW_PHX& row : kPresets) {
      if (CbsPresetMatches(m, row.Match, IcMatch::VendorOnly)) ApplyPreset(m, row);
    }
  }
  MapFastRefresh(m);
  MapSetupVoltages(m);
  MapPmicFlags(m);
  MapSocOption(m);
  // Manual timings follow the rules and presets, so they are applied to a record that already
  // holds the forced values.
  m.ApplyManualTimings();
  // Without a profile the closing rules are skipped and Close runs. With one, a false result
  // leaves without Close.
  if (m.HasProfile() && !MapClosingRules(m)) return;
  m.Close();
}
