#include "cpu_config/cbs/aod_limits.h"

#include <algorithm>
#include <optional>

#include "cpu_config/cbs/mapper.h"
#include "cpu_config/cbs/x3d.h"
#include "record/cbs_records.h"

namespace {

constexpr uint32_t kCoreMaskBits = 8;
constexpr uint32_t kDefaultMillivolts = 1100;
constexpr uint32_t kDefaultVppMillivolts = 1800;
constexpr uint16_t kAuto16 = 0xFFFF;

// Where the setup takes a voltage of the record from. The range of an item that stores indexes is that of its values;
// an item that stores millivolts accepts what it validates.
enum class Source : uint8_t { VoltageItem, ValueItem };

struct VoltageLimit {
  AodField Value;
  uint32_t Key;  // SETUP_KEY of the item
  Source From;
  bool ZeroIsAutomatic;
  uint32_t Automatic;
  AodField Flag = AodField::Count;  // with a value of its own while automatic
  uint32_t FlagAutomatic = 0;
  // Zero counts as automatic only while the flag does too: an override of no voltage at all is none that the item
  // offers. (The SoC voltage's zero means unset whatever its flag says, and the mapper leaves it so.)
  bool FlagDecidesZero = false;
};

constexpr VoltageLimit kVoltageLimits[] = {
    {AodField::CpuVoltage, SETUP_KEY(CpuVoltage), Source::VoltageItem, true, 0},
    {AodField::SocVoltage, SETUP_KEY(SocVoltage), Source::VoltageItem, true, 0, AodField::SocVoltageFlag, AOD_AUTO},
    {AodField::DramVdd, SETUP_KEY(DimmVdd), Source::VoltageItem, false, kDefaultMillivolts},
    {AodField::DramVddq, SETUP_KEY(DimmVddq), Source::VoltageItem, false, kDefaultMillivolts},
    {AodField::MemoryIoVoltage, SETUP_KEY(MemoryIoVoltage), Source::VoltageItem, false, kDefaultMillivolts},
    {AodField::DramVpp, SETUP_KEY(DimmVpp), Source::VoltageItem, false, kDefaultVppMillivolts, AodField::DramVppFlag,
     0},
    {AodField::MemoryInterfaceVoltage, SETUP_KEY(MemoryInterfaceVoltage), Source::ValueItem, true, 0,
     AodField::MemoryInterfaceFlag, AOD_AUTO, true},
    {AodField::InterfaceVoltage, SETUP_KEY(MemoryInterfaceVoltage), Source::ValueItem, true, 0,
     AodField::InterfaceVoltageFlag, 0, true},
};

bool IsOffered(const AodRecord& aod, const VoltageLimit& limit) {
  const uint32_t millivolts = aod.Get(limit.Value);
  if (millivolts == 0 && limit.ZeroIsAutomatic)
    return !limit.FlagDecidesZero || aod.Get(limit.Flag) == limit.FlagAutomatic;
  if (limit.From == Source::ValueItem) return millivolts != 0 && CbsTuningAccepts(limit.Key, millivolts);
  const std::optional<MillivoltRange> range = CbsQueryVoltageRange(limit.Key);
  return range && range->Holds(millivolts);
}

void MakeAutomatic(AodRecord& aod, const VoltageLimit& limit) {
  aod.Set(limit.Value, limit.Automatic);
  if (limit.Flag != AodField::Count) aod.Set(limit.Flag, limit.FlagAutomatic);
}

// The record's memory settings as the platform creates them.
struct AutomaticValue {
  AodField Field;
  uint32_t Value;
};
constexpr AutomaticValue kAutomaticMemory[] = {
    {AodField::RcdOverride, AOD_AUTO},
    {AodField::RcdOverrideSecond, AOD_AUTO},
    {AodField::ProcessorDataDrive, AOD_AUTO},
    {AodField::ProcessorOdt, AOD_AUTO},
    {AodField::DramDqDrive, AOD_AUTO},
    {AodField::RttNomWr, AOD_AUTO},
    {AodField::RttNomRd, AOD_AUTO},
    {AodField::RttWr, AOD_AUTO},
    {AodField::RttPark, AOD_AUTO},
    {AodField::DqsRttPark, AOD_AUTO},
    {AodField::DramDriveOverride, AOD_AUTO},
    {AodField::ClockMegahertz, kAuto16},
    {AodField::ClockOption, AOD_AUTO},
    {AodField::InterfaceVoltageFlag, 0},
    {AodField::TerminationFlag, 0},
    {AodField::MemoryInterfaceFlag, AOD_AUTO},
    {AodField::MemoryInterfaceVoltage, 0},
    {AodField::FastTraining, AOD_AUTO},
    {AodField::SocVoltageFlag, AOD_AUTO},
    {AodField::SocVoltage, 0},
    {AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_DEFAULT},
    {AodField::DramVdd, kDefaultMillivolts},
    {AodField::DramVddq, kDefaultMillivolts},
    {AodField::MemoryIoVoltage, kDefaultMillivolts},
    {AodField::DramVpp, kDefaultVppMillivolts},
    {AodField::DramVppFlag, 0},
    {AodField::TrainingA, AOD_AUTO},
    {AodField::TrainingB, AOD_AUTO},
    {AodField::TrainingC, AOD_AUTO},
    {AodField::TrainingD, AOD_AUTO},
    {AodField::TrainingWord, kAuto16},
    {AodField::TrainingByte, AOD_AUTO},
    {AodField::HighVddPmic, AOD_AUTO},
    {AodField::HighVddqPmic, AOD_AUTO},
    {AodField::RcdWrite, kAuto16},
    {AodField::RcdRead, kAuto16},
};

// What the mapper and the tuning rules write into the option record for the memory.
constexpr CbsField kMemoryFields[] = {
    CbsField::ActiveMemoryTiming,
    CbsField::MemoryTargetSpeed,
    CbsField::ProcessorCkDrive,
    CbsField::ProcessorCaDrive,
    CbsField::ProcessorCsDrive,
    CbsField::ProcessorDqDrive,
    CbsField::ProcessorDqsDrive,
    CbsField::ProcessorOdtPullUp,
    CbsField::ProcessorOdtPullUp1,
    CbsField::ProcessorOdtPullUp2,
    CbsField::ProcessorOdtPullUp3,
    CbsField::ProcessorOdtPullDown,
    CbsField::ProcessorDqPullUp,
    CbsField::ProcessorDqPullDown,
    CbsField::DramDqDrive,
    CbsField::DramDqPullUp,
    CbsField::DramDqPullUp1,
    CbsField::DramDqPullUp2,
    CbsField::DramDqPullUp3,
    CbsField::DramDqPullDown,
    CbsField::RttNomWr,
    CbsField::RttNomRd,
    CbsField::RttWr,
    CbsField::RttPark,
    CbsField::DqsRttPark,
    CbsField::ProcessorCaOdt,
    CbsField::ProcessorCkOdt,
    CbsField::ProcessorCsOdt,
    CbsField::ProcessorDqOdt,
    CbsField::ProcessorDqsOdt,
    CbsField::PowerDownEnable,
    CbsField::Ecc,
    CbsField::BankSwapMode,
    CbsField::MemoryContextRestore,
    CbsField::TxDfeTaps,
    CbsField::RxDfeTaps,
    CbsField::TrainingRuntimeReduction,
    CbsField::Rx2dTrainOpt,
    CbsField::Rx2dVoltageStep,
    CbsField::Tx2dTrainOpt,
    CbsField::Tx2dVoltageStep,
};

// The record's masks laid over the processor that the platform describes: the mask of each index names the first
// eight present cores of that CCD, and a present core that no mask names runs, whatever the record says of the CCDs
// and their cores. A description without a present core is none.
std::optional<bool> ProcessorKeepsACoreRunning(const AOD_CORE_INFO& info, const AodRecord& aod) {
  std::optional<bool> running;
  for (size_t ccd = 0; ccd < std::min<size_t>(info.CcdCount, AOD_CORE_INFO_CCDS); ++ccd) {
    if ((info.CcdMask >> ccd & 1) == 0) continue;
    const uint32_t mask = ccd < AOD_CORE_MASK_COUNT ? aod.Get(AodField::CoreMasks, ccd) : 0;
    for (size_t core = 0, present = 0; core < std::min<size_t>(info.CoresPerCcd, AOD_CORE_INFO_CORES); ++core) {
      if (info.Cores[ccd][core] == AOD_CORE_ABSENT) continue;
      running = running.value_or(false) || present >= kCoreMaskBits || (mask >> present & 1) == 0;
      ++present;
    }
  }
  return running;
}

}  // namespace

// The masks count only while the record marks a core as off. A mask has a bit for each of the first eight present
// cores of its CCD, so a CCD with more cores always runs some. The record's own count of CCDs and cores is what the
// operating system wrote, so the processor's description decides as well.
bool AodLeavesACoreRunning(const AodRecord& aod) {
  if (!aod.Is(AodField::CoresDisabled, AOD_SET)) return true;
  if (const Result<AOD_CORE_INFO> info = AodReadCoreInfo()) {
    if (!ProcessorKeepsACoreRunning(*info, aod).value_or(true)) return false;
  }
  const uint32_t ccds = std::min<uint32_t>(aod.Get(AodField::CcdCount), AOD_CORE_MASK_COUNT);
  const uint32_t cores = aod.Get(AodField::CoresPerCcd);
  const uint32_t presence = aod.Get(AodField::CcdMask);
  const uint32_t every = cores >= kCoreMaskBits ? 0xFF : (1U << cores) - 1;
  for (uint32_t ccd = 0; ccd < ccds; ++ccd) {
    if ((presence >> ccd & 1) == 0) continue;
    if (cores > kCoreMaskBits || (aod.Get(AodField::CoreMasks, ccd) & every) != every) return true;
  }
  return false;
}

void AodHoldToTuningRanges(AodRecord& aod) {
  for (const VoltageLimit& limit : kVoltageLimits) {
    if (aod.Has(limit.Value) && !IsOffered(aod, limit)) MakeAutomatic(aod, limit);
  }
}

void AodForgetMemoryChoices(AodRecord& aod) {
  for (const auto& [field, value] : kAutomaticMemory) aod.Set(field, value);
}

void CbsForgetMemoryChoices(CbsRecord& cbs, const CbsRecord& defaults) {
  for (const CbsField field : kMemoryFields) cbs.Set(field, defaults.Get(field));
}
