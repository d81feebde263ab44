// The family 1Ah mapper: termination rules, the preset table, and the refresh, training, context-restore and ECC rules,
// in the order in which they run.
#include "cpu_config/cbs/presets.h"
#include "cpu_config/cbs/x3d.h"

namespace {

// clang-format off
constexpr CBS_PRESET_ROW kPresets[] = {
    {.Match = {.DimmsPerChannel = k2Dpc, .Ranks = 2, .HighestSpeed = 6400, .LowestSpeed = 5600},
     .Voltages = {.SocVoltage = 1105}},
    {.Match = {.IcCode = 0x00002001, .DimmsPerChannel = k2Dpc, .Ranks = 1, .DimmSize = GB(32), .HighestSpeed = 6400, .LowestSpeed = 6400},
     .ProcessorDataDrive = 30, .OdtPullUp = 28, .DqPullUp = 30, .DramDqPullUp = 1, .RttPark = 7, .DqsRttPark = 7,
     .TerminationA = 137, .TerminationB = 137, .Voltages = {.MemoryInterfaceVoltage = 905, .SocVoltage = 1105}},
    {.Match = {.IcCode = 0x00000002, .DimmsPerChannel = k2Dpc, .Ranks = 2, .DimmSize = GB(48), .HighestSpeed = 6000, .LowestSpeed = 6000},
     .ProcessorDataDrive = 30, .OdtPullUp = 28, .DramDqPullUp = 1, .TerminationA = 137, .TerminationB = 137,
     .Voltages = {.MemoryInterfaceVoltage = 905}},
    {.Match = {.DimmsPerChannel = k2Dpc, .DimmSize = GB(48), .HighestSpeed = 6400, .LowestSpeed = 6400},
     .OdtPullUp = 28, .DramDqPullUp = 1, .RttPark = 6, .DqsRttPark = 6, .TerminationA = 137, .TerminationB = 137,
     .Voltages = {.MemoryInterfaceVoltage = 905}},
    {.Match = {.IcCode = 0x00000004, .DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6200, .LowestSpeed = 6000},
     .OdtPullDown = 2, .Voltages = {.DramVddq = 1250}},
    {.Match = {.IcCode = 0x28000000, .DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6200, .LowestSpeed = 6000},
     .Voltages = {.DramVddq = 1300}},
    {.Match = {.IcCode = 0x1F000000, .DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6000, .LowestSpeed = 6000},
     .OdtPullDown = 2, .DramDqPullUp = 0, .RttNomWr = 4, .RttWr = 3, .RttPark = 5, .DqsRttPark = 4,
     .TerminationA = 137, .TerminationB = 137, .Voltages = {.MemoryInterfaceVoltage = 905, .MemoryIoVoltage = 1350}},
    {.Match = {.DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6400, .LowestSpeed = 5600},
     .OdtPullUp = 28, .DramDqPullUp = 1},
    {.Match = {.IcCode = 0x1E000000, .DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6000, .LowestSpeed = 6000},
     .RttPark = 7, .DqsRttPark = 7, .TerminationA = 137, .TerminationB = 137,
     .Voltages = {.MemoryInterfaceVoltage = 905}},
    {.Match = {.DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 6400, .LowestSpeed = 6400},
     .OdtPullUp = 28, .DramDqPullUp = 1, .RttPark = 7, .DqsRttPark = 7, .TerminationA = 137, .TerminationB = 137,
     .Voltages = {.MemoryInterfaceVoltage = 905}},
    {.Match = {.DimmsPerChannel = k2Dpc, .HighestSpeed = 6600, .LowestSpeed = 6200},
     .TerminationA = 136, .Voltages = {.MemoryInterfaceVoltage = 950}},
    {.Match = {.DimmsPerChannel = k2Dpc, .HighestSpeed = 6800, .LowestSpeed = 6800},
     .TerminationA = 136, .Voltages = {.MemoryInterfaceVoltage = 975}},
    {.Match = {.DimmsPerChannel = k2Dpc, .LowestSpeed = 7000}, .TerminationA = 143,
     .Voltages = {.MemoryInterfaceVoltage = 1000}},
    {.Match = {.DimmsPerChannel = k2Dpc, .DimmSize = GB(48), .HighestSpeed = 5200, .LowestSpeed = 4800},
     .OdtPullUp = 13, .DqPullUp = 30, .DramDqPullUp = 0, .DramDqPullDown = 0, .RttNomWr = 4, .RttNomRd = 4,
     .RttWr = 1, .RttPark = 3, .DqsRttPark = 3},
    {.Match = {.DimmsPerChannel = k2Dpc, .DimmSize = GB(64), .HighestSpeed = 4800, .LowestSpeed = 4800},
     .OdtPullUp = 14, .RttNomWr = 4, .RttNomRd = 4, .RttWr = 1, .RttPark = 3, .DqsRttPark = 3,
     .Voltages = {.SocVoltage = 1200}},
    {.Match = {.IcCode = 0x1C000000, .DimmSize = GB(16), .HighestSpeed = 6200, .LowestSpeed = 6000},
     .Voltages = {.DramVdd = 1400, .DramVddq = 1400, .MemoryIoVoltage = 1400}},
    {.Match = {.IcCode = 0x12000000, .DimmSize = GB(32), .HighestSpeed = 6200, .LowestSpeed = 6000},
     .OdtPullUp = 28, .RttNomWr = 6, .RttNomRd = 6, .RttWr = 1, .RttPark = 3, .DqsRttPark = 7,
     .Voltages = {.MemoryInterfaceVoltage = 850}},
    {.Match = {.DimmSize = GB(48), .HighestSpeed = 8200, .LowestSpeed = 8000},
     .RttNomWr = 5, .RttNomRd = 5, .RttWr = 5, .RttPark = 5, .DqsRttPark = 7},
    {.Match = {.HighestSpeed = 8300, .LowestSpeed = 8200}, .TerminationA = 136,
     .Voltages = {.MemoryInterfaceVoltage = 1100}},
    {.Match = {.DimmSize = GB(16), .HighestSpeed = 8300, .LowestSpeed = 8200},
     .CsDrive = 30, .CkDrive = 30, .CaDrive = 30, .OdtPullUp = 28, .RttNomWr = 0, .RttNomRd = 0,
     .TerminationA = 128, .TerminationB = 143, .Voltages = {.MemoryInterfaceVoltage = 1175, .SocVoltage = 1200}},
    {.Match = {.DimmSize = GB(16), .HighestSpeed = 8500, .LowestSpeed = 8400},
     .RttNomWr = 0, .RttNomRd = 0, .RttWr = 6, .RttPark = 5, .DqsRttPark = 6, .TerminationA = 143, .TerminationB = 143,
     .Voltages = {.MemoryInterfaceVoltage = 1100, .SocVoltage = 1300, .MemoryIoVoltage = 1450}},
    {.Match = {.HighestSpeed = 8500, .LowestSpeed = 8400},
     .RttNomWr = 1, .RttPark = 6, .TerminationA = 151, .TerminationB = 151, .Voltages = {.MemoryInterfaceVoltage = 1100,
     .SocVoltage = 1250}},
    {.Match = {.DimmSize = GB(24), .HighestSpeed = 8500, .LowestSpeed = 8400},
     .CsDrive = 30, .CkDrive = 30, .CaDrive = 30, .OdtPullUp = 28, .RttNomWr = 0, .RttNomRd = 0, .RttWr = 5,
     .RttPark = 5, .TerminationA = 128, .TerminationB = 143,
     .Voltages = {.MemoryInterfaceVoltage = 1175, .SocVoltage = 1200,
     .MemoryIoVoltage = 1430}},
    {.Match = {.DimmSize = GB(24), .HighestSpeed = 8300, .LowestSpeed = 8200},
     .CsDrive = 30, .CkDrive = 30, .CaDrive = 30, .OdtPullUp = 28, .RttNomWr = 6, .RttNomRd = 6,
     .TerminationA = 128, .TerminationB = 143, .Voltages = {.MemoryInterfaceVoltage = 1050, .SocVoltage = 1200}},
    {.Match = {.LowestSpeed = 8000}, .OdtPullUp = 28, .DqsRttPark = 7, .TerminationA = 136, .TerminationB = 143,
     .Voltages = {.MemoryInterfaceVoltage = 1050, .SocVoltage = 1200}},
    {.Match = {.HighestSpeed = 6200, .LowestSpeed = 4800}, .OdtPullUp = 28, .DqsRttPark = 7},
    {.Match = {.HighestSpeed = 7800, .LowestSpeed = 6400}, .OdtPullUp = 28, .DqsRttPark = 7, .TerminationA = 136,
     .TerminationB = 143, .Voltages = {.MemoryInterfaceVoltage = 950, .SocVoltage = 1200}},
    {.Match = {.IcCode = 0x22000000, .DimmSize = GB(24), .HighestSpeed = 8200, .LowestSpeed = 8000},
     .Voltages = {.MemoryIoVoltage = 1450}},
};
// clang-format on

bool IsMultiLaneVendor(const Mapper& m) { return m.Vendor() == 0x1E || m.Vendor() == 0x1F; }

void FillOdtPullUp(Mapper& m, uint32_t value) {
  if (!m.Cbs.Fill(CbsField::ProcessorOdtPullUp, value)) return;
  for (const CbsField lane :
       {CbsField::ProcessorOdtPullUp1, CbsField::ProcessorOdtPullUp2, CbsField::ProcessorOdtPullUp3})
    m.Cbs.Set(lane, value);
}

void FillDramPullUp(Mapper& m, uint32_t value) {
  if (!m.Cbs.Fill(CbsField::DramDqPullUp, value) || !IsMultiLaneVendor(m)) return;
  for (const CbsField lane : {CbsField::DramDqPullUp1, CbsField::DramDqPullUp2, CbsField::DramDqPullUp3})
    m.Cbs.Set(lane, value);
}

void ApplyPreset(Mapper& m, const CBS_PRESET_ROW& row) {
  CbsApplyPresetTimings(m, row.Match);
  const CbsPresetByte bytes[] = {{row.CsDrive, CbsField::ProcessorCsDrive},
                                 {row.CkDrive, CbsField::ProcessorCkDrive},
                                 {row.CaDrive, CbsField::ProcessorCaDrive},
                                 {row.OdtPullDown, CbsField::ProcessorOdtPullDown},
                                 {row.DqPullUp, CbsField::ProcessorDqPullUp},
                                 {row.DqPullDown, CbsField::ProcessorDqPullDown},
                                 {row.DramDqPullDown, CbsField::DramDqPullDown},
                                 {row.RttNomWr, CbsField::RttNomWr},
                                 {row.RttNomRd, CbsField::RttNomRd},
                                 {row.RttWr, CbsField::RttWr},
                                 {row.RttPark, CbsField::RttPark},
                                 {row.DqsRttPark, CbsField::DqsRttPark}};
  CbsFillPresetBytes(m, bytes);
  if (row.ProcessorDataDrive != kPresetNone8) m.FillAod(AodField::ProcessorDataDrive, row.ProcessorDataDrive);
  if (row.OdtPullUp != kPresetNone8) FillOdtPullUp(m, row.OdtPullUp);
  if (row.DramDqPullUp != kPresetNone8) FillDramPullUp(m, row.DramDqPullUp);

  AodRecord& aod = m.Aod;
  if (aod.Is(AodField::TerminationFlag, 0)) {
    for (const auto& [value, field] :
         {std::pair{row.TerminationA, AodField::TerminationA}, std::pair{row.TerminationB, AodField::TerminationB}}) {
      if (value == kPresetNone16) continue;
      aod.Set(field, value);
      aod.Set(AodField::TerminationFlag, AOD_SET);
    }
  }
  CbsApplyPresetVoltages(m, row.Voltages);
}

void MapTermination(Mapper& m) {
  const uint32_t s = m.Speed;
  const uint32_t d = m.DimmSize();
  if (m.HasProfile() && s >= 8000) {
    m.Force(SETUP_TIMING_TRDRD_SC, 1);
    m.Force(SETUP_TIMING_TWRWR_SC, 1);
  }
  if (s < 5200 || !m.TwoDpc() || d < GB(32)) return;
  CbsRecord& cbs = m.Cbs;
  const bool keepsPullUp = ((s == 6000 || s == 6400) && d == GB(48)) || (s == 6400 && d == GB(32)) ||
                           (s >= 5600 && s <= 6400 && d == GB(64));
  if (!keepsPullUp) cbs.Fill(CbsField::ProcessorOdtPullUp, 14);
  // Overrides what the user chose, on purpose: these modules need it.
  if (s == 6000 && d == GB(64) && m.DimmCount() == 4 && m.IcBit(2)) cbs.Set(CbsField::ProcessorOdtPullDown, 2);
  cbs.Fill(CbsField::ProcessorOdtPullDown, 0);
  if (m.Vendor() != 0x1F) cbs.Fill(CbsField::RttNomWr, 5);
  cbs.Fill(CbsField::RttNomRd, 5);
  if (m.Vendor() != 0x1F) cbs.Fill(CbsField::RttWr, 2);
  const bool keepsPark = (s == 6400 && (d == GB(32) || d == GB(48))) || ((s == 6000 || s == 6400) && d == GB(64));
  if (!keepsPark) {
    cbs.Fill(CbsField::RttPark, 4);
    cbs.Fill(CbsField::DqsRttPark, 4);
  }
  if (d == GB(32) && m.IcBit(1) && m.IcGroup() == 1) {
    if (m.Vendor() == 0x24) {
      cbs.Set(CbsField::RttWr, 3);
      cbs.Set(CbsField::ProcessorDqPullUp, 14);
      cbs.Set(CbsField::ProcessorOdtPullUp, 28);
      cbs.Set(CbsField::TrainingRuntimeReduction, 0);
      cbs.Fill(CbsField::RxDfeTaps, 1);
      if (cbs.Fill(CbsField::Rx2dTrainOpt, 1)) cbs.Set(CbsField::Rx2dVoltageStep, 0);
    }
    if (s != 6400) {
      cbs.Fill(CbsField::ProcessorDqPullUp, 2);
      cbs.Fill(CbsField::DramDqPullUp, 2);
    }
    cbs.Fill(CbsField::MemoryContextRestore, 0);
  }
}

constexpr uint32_t kTrefDoubleLimit = 32768;
constexpr uint32_t kTrefDoubledCeiling = 0xFFFF;
constexpr uint32_t kWriteBackCeiling = 8600;

void MapRefreshRules(Mapper& m) {
  const uint32_t s = m.Speed;
  AodRecord& aod = m.Aod;
  if (m.HasProfile() && s >= 8200 && s <= 8400 && aod.Present())
    aod.Set(AodField::MemoryIoVoltage, aod.Get(AodField::DramVdd));
  const TUNE_OC_MEMORY_BLOCK& memory = m.Data->Memory;
  if (m.Data->MemoryCurrent.Option.Value != 0 && m.Profile == memory.AdjustableProfile && (s == 8200 || s == 8400)) {
    const uint32_t t = m.ProfileTref();
    // From 32,768 up the doubled value no longer fits, so it is held at the top.
    m.Force(SETUP_TIMING_TREF, t >= kTrefDoubleLimit ? kTrefDoubledCeiling : 2 * t);
  }
  const TUNE_OC_POPULATION_BLOCK& population = m.Data->Population;
  const bool oneInAChannel = population.ChannelDimmCount[0] == 1 || population.ChannelDimmCount[1] == 1;
  if (aod.Is(AodField::CoreMode, kCoreModeFirstCcd) && m.HasProfile() && oneInAChannel) m.ForceScaledTref();
  const bool fastRefresh = m.Setup.MemoryLowLatency != 0 || aod.Is(AodField::CoreMode, kCoreModeFirstCcd);
  if (m.Setup.MemoryProfile != 0 && fastRefresh && s >= 4800) {
    m.ForceScaledTref();
    if (m.IcBit(1) && m.Ranks() == 1) {
      CbsRecord& cbs = m.Cbs;
      if (s < 6400) {
        if (cbs.IsManual(SETUP_TIMING_TRFC2)) m.Force(SETUP_TIMING_TRFC1, cbs.Timing(SETUP_TIMING_TRFC2));
      } else if (cbs.IsManual(SETUP_TIMING_TRFC_SB)) {
        if (cbs.Timing(SETUP_TIMING_TRFC_SB) >= 500) {
          m.Force(SETUP_TIMING_TRFC1, cbs.Timing(SETUP_TIMING_TRFC_SB));
        } else if (cbs.IsManual(SETUP_TIMING_TRFC2)) {
          m.Force(SETUP_TIMING_TRFC1, cbs.Timing(SETUP_TIMING_TRFC2));
        }
      }
    }
  }
  if (m.HasProfile() && m.ProfileSpeed() >= 5600 && m.OneDpc() && m.Ranks() == 1) m.Cbs.Fill(CbsField::BankSwapMode, 2);
}

void MapVoltages(Mapper& m) {
  MapSetupVoltages(m);
  MapSocOption(m);
  MapPmicFlags(m);
  if (m.Speed >= 4800) {
    m.FillAod(AodField::ClockMegahertz, 2000);
    if (m.Speed < 8600) m.Cbs.Fill(CbsField::PowerDownEnable, 0);
    m.Cbs.Fill(CbsField::DfCstates, 0);
  }
}

void MapTrainingRules(Mapper& m) {
  const uint32_t s = m.Speed;
  CbsRecord& cbs = m.Cbs;
  if (s >= 5600) {
    // From 8000 MT/s the runtime reduction is off whatever the user chose; the fill below then leaves it.
    if (s >= 8000) cbs.Set(CbsField::TrainingRuntimeReduction, 0);
    m.FillTraining(1, 1, 1);
  }
  if (m.HasProfile() && s >= 5600) {
    m.FillAod(AodField::SocVoltageFlag, AOD_SET);
    const bool restoreOff = m.Vendor() == 0x1F || (m.Vendor() == 0x1E && m.DimmSize() == GB(64)) ||
                            (s >= 6000 && m.DimmSize() == GB(64) && m.DimmCount() == 4 && m.IcBit(2));
    if (restoreOff) cbs.Fill(CbsField::MemoryContextRestore, 0);
  }
  if (m.HasProfile() && s >= 8000) {
    cbs.Fill(CbsField::Ecc, 0);
    if (s < kWriteBackCeiling) m.WriteBackSetup();
  }
}

}  // namespace

void BoardSetupToCbsFamily1A(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& /*kept*/) {
  Mapper m(MapperFamily::Family1A, cbs, aod);
  if (!m.Open()) return;
  m.MapSpeedAndProfileTimings();
  MapProfileVoltages(m);
  MapTermination(m);
  for (const CBS_PRESET_ROW& row : kPresets) {
    if (CbsPresetMatches(m, row.Match, IcMatch::AnyWidth)) ApplyPreset(m, row);
  }
  MapRefreshRules(m);
  MapVoltages(m);
  m.ApplyManualTimings();
  MapTrainingRules(m);
  m.Close();
}
