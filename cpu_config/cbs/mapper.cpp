#include "cpu_config/cbs/mapper.h"

#include <algorithm>

#include "cpu_config/cbs/x3d.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/tune.h"
#include "record/setup_offered.h"

namespace {

constexpr uint32_t kFamily19 = 1 << static_cast<int>(MapperFamily::Family19);
constexpr uint32_t kFamily1A = 1 << static_cast<int>(MapperFamily::Family1A);
constexpr uint32_t kPhx = 1 << static_cast<int>(MapperFamily::Phx);
constexpr uint32_t kAll = kFamily19 | kFamily1A | kPhx;

bool IsIn(uint32_t families, MapperFamily family) { return (families >> static_cast<int>(family) & 1) != 0; }

// A "Setup" field copied as it is into either record.
struct DirectCopy {
  uint32_t Setting;  // SETUP_KEY
  uint8_t Width;
  uint32_t Families;
  CbsField Cbs = CbsField::Count;
  AodField Aod = AodField::Count;
};

#define COPY(setting, families, target) {SETUP_KEY(setting), sizeof(SETUP_DATA::setting), families, target}
#define COPY_AOD(setting, families, target) \
  {SETUP_KEY(setting), sizeof(SETUP_DATA::setting), families, CbsField::Count, target}

// clang-format off
constexpr DirectCopy kDirectCopies[] = {
    COPY(GlobalCStateControl, kAll, CbsField::GlobalCStateControl),
    COPY(SmtControl, kFamily19 | kFamily1A, CbsField::SmtControl),
    COPY(Zen5GamingOptimizations, kFamily1A, CbsField::Zen5GamingOptimizations),
    COPY(UmaFrameBufferSize, kAll, CbsField::UmaFrameBufferSize),
    COPY(SataPorts, kAll, CbsField::SataPort0),
    COPY(SataPorts, kAll, CbsField::SataPort1),
    COPY(SataPorts, kAll, CbsField::SataPort2),
    COPY(SataPorts, kAll, CbsField::SataPort3),
    COPY(SataPorts, kAll, CbsField::SecondSataPort0),
    COPY(SataPorts, kAll, CbsField::SecondSataPort1),
    COPY(ProcessorCkDrive, kAll, CbsField::ProcessorCkDrive),
    COPY(ProcessorCaDrive, kAll, CbsField::ProcessorCaDrive),
    COPY(ProcessorCsDrive, kFamily19 | kFamily1A, CbsField::ProcessorCsDrive),
    COPY(ProcessorDqDrive, kPhx, CbsField::ProcessorDqDrive),
    COPY(ProcessorDqsDrive, kPhx, CbsField::ProcessorDqsDrive),
    COPY_AOD(RttNomWr, kFamily19, AodField::RttNomWr),
    COPY_AOD(RttNomRd, kFamily19, AodField::RttNomRd),
    COPY_AOD(RttWr, kFamily19, AodField::RttWr),
    COPY_AOD(RttPark, kFamily19, AodField::RttPark),
    COPY_AOD(DqsRttPark, kFamily19, AodField::DqsRttPark),
    COPY(RttNomWr, kFamily1A | kPhx, CbsField::RttNomWr),
    COPY(RttNomRd, kFamily1A | kPhx, CbsField::RttNomRd),
    COPY(RttWr, kFamily1A | kPhx, CbsField::RttWr),
    COPY(RttPark, kFamily1A | kPhx, CbsField::RttPark),
    COPY(DqsRttPark, kFamily1A | kPhx, CbsField::DqsRttPark),
    COPY_AOD(ProcessorOdt, kFamily19, AodField::ProcessorOdt),
    COPY(ProcessorOdtPullUp, kFamily1A, CbsField::ProcessorOdtPullUp),
    COPY(ProcessorOdtPullDown, kFamily1A, CbsField::ProcessorOdtPullDown),
    COPY(ProcessorCaOdt, kPhx, CbsField::ProcessorCaOdt),
    COPY(ProcessorCkOdt, kPhx, CbsField::ProcessorCkOdt),
    COPY(ProcessorCsOdt, kPhx, CbsField::ProcessorCsOdt),
    COPY(ProcessorDqOdt, kPhx, CbsField::ProcessorDqOdt),
    COPY(ProcessorDqsOdt, kPhx, CbsField::ProcessorDqsOdt),
    COPY_AOD(ProcessorDataDrive, kFamily19 | kFamily1A, AodField::ProcessorDataDrive),
    COPY(ProcessorDqDrivePullUp, kFamily1A, CbsField::ProcessorDqPullUp),
    COPY(ProcessorDqDrivePullDown, kFamily1A, CbsField::ProcessorDqPullDown),
    COPY_AOD(DramDqDrive, kFamily19, AodField::DramDqDrive),
    COPY(DramDqDrive, kPhx, CbsField::DramDqDrive),
    COPY(DramDqDrivePullUp, kFamily1A, CbsField::DramDqPullUp),
    COPY(DramDqDrivePullDown, kFamily1A, CbsField::DramDqPullDown),
};
// clang-format on
#undef COPY_AOD
#undef COPY

// Timings that the chosen profile hands on, by family.
constexpr SETUP_TIMING kProfileTimings[] = {
    SETUP_TIMING_TCL,       SETUP_TIMING_TRCD,      SETUP_TIMING_TRP,      SETUP_TIMING_TRAS,     SETUP_TIMING_TRC,
    SETUP_TIMING_TWR,       SETUP_TIMING_TREF,      SETUP_TIMING_TRFC1,    SETUP_TIMING_TRFC2,    SETUP_TIMING_TRFC_SB,
    SETUP_TIMING_TRTP,      SETUP_TIMING_TRRD_L,    SETUP_TIMING_TRRD_S,   SETUP_TIMING_TFAW,     SETUP_TIMING_TWTR_L,
    SETUP_TIMING_TWTR_S,    SETUP_TIMING_TRDRD_SCL, SETUP_TIMING_TRDRD_SC, SETUP_TIMING_TRDRD_SD, SETUP_TIMING_TRDRD_DD,
    SETUP_TIMING_TWRWR_SCL, SETUP_TIMING_TWRWR_SC,  SETUP_TIMING_TWRWR_SD, SETUP_TIMING_TWRWR_DD, SETUP_TIMING_TWRRD,
    SETUP_TIMING_TRDWR,
};

constexpr uint32_t kProfileTrefSpeed = 6600;
constexpr uint32_t kTrtpCap = 30;
constexpr uint32_t kSpeedBump = 200;
constexpr uint32_t kSpeedBumpFloor = 3200;
constexpr uint32_t kHighSpeed = 8000;
constexpr uint8_t kProfileVoltagePresent = 1;
constexpr uint64_t kMillivoltsPerVolt = 1000;
constexpr uint32_t kTrefScale = 4;
constexpr uint32_t kTrefScaledCeiling = 0xFFF0;

// The boost levels: their speed, and how the first four timings scale: (v x Multiplier + Bias) / Divisor.
struct BoostLevel {
  uint32_t Speed;
  uint32_t Multiplier;
  uint32_t Bias;
  uint32_t Divisor;
};
constexpr BoostLevel kBoostLevels[] = {{6400, 64, 40, 60}, {6800, 68, 43, 64}, {7200, 72, 45, 68}};
constexpr SETUP_TIMING kBoostScaled[] = {SETUP_TIMING_TCL, SETUP_TIMING_TRCD, SETUP_TIMING_TRP, SETUP_TIMING_TRAS};

const BoostLevel* FindBoostLevel(uint8_t level) {
  return level >= 1 && level <= std::size(kBoostLevels) ? &kBoostLevels[level - 1] : nullptr;
}

uint32_t ReadSetting(const SETUP_DATA& setup, uint32_t setting, uint8_t width) {
  uint32_t value = 0;
  CopyMem(&value, reinterpret_cast<const uint8_t*>(&setup) + setting, width);
  return value;
}

uint32_t Millivolts(const TUNE_OC_RECORD& record) {
  return record.Scale != 0 ? static_cast<uint32_t>(uint64_t{record.Value} * kMillivoltsPerVolt / record.Scale) : 0;
}

// A profile's voltage counts only where the profile marks it as given.
uint32_t ProfileMillivolts(uint8_t present, const TUNE_OC_RECORD& voltage) {
  return present == kProfileVoltagePresent ? Millivolts(voltage) : 0;
}

}  // namespace

bool CbsLastStartFailed() {
  TUNE_PROTOCOL* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
  TUNE_GUARD_INTERFACE* guard = tune != nullptr ? TuneInterface<TUNE_GUARD_INTERFACE>(*tune) : nullptr;
  return guard != nullptr && guard->Failed(guard->Context) == EFI_TIMEOUT;
}

// The memory section of "Setup" and the memory and SoC voltages, as they ship. The processor's voltage stays, since the
// V-cache mode step reads it as a sign of manual tuning; its value is kept out of the record where it is mapped.
void Mapper::ForgetMemoryChoices() {
  static constexpr SETUP_DATA kDefaults = DefaultSetupData();
  const auto restore = [this](size_t first, size_t end) {
    CopyMem(reinterpret_cast<uint8_t*>(&Setup) + first, reinterpret_cast<const uint8_t*>(&kDefaults) + first,
            end - first);
  };
  restore(offsetof(SETUP_DATA, MemorySpeedBump), offsetof(SETUP_DATA, MemoryTimings) + sizeof Setup.MemoryTimings);
  Setup.SocVoltage = kDefaults.SocVoltage;
  Setup.MemoryIoVoltage = kDefaults.MemoryIoVoltage;
  Setup.MemoryInterfaceVoltage = kDefaults.MemoryInterfaceVoltage;
  restore(offsetof(SETUP_DATA, DimmVdd), offsetof(SETUP_DATA, Reserved369));
}

bool Mapper::Open() {
  Result<size_t> size =
      ReadVariableInto(kSetupVariableName, gSetupVariableGuid, MutableBytesOf(Setup), &SetupAttributes);
  if (!size) return false;
  SetupSize = *size;
  // The operating system may have written "Setup"; what reaches the records is only what the setup could have chosen.
  HoldToOfferedValues(Setup);
  FallenBack = CbsLastStartFailed();
  if (FallenBack) ForgetMemoryChoices();

  Cbs.Set(CbsField::AcLossControl, 0);
  Cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsAuto);
  for (const SETUP_TIMING timing : kProfileTimings) Cbs.SetCtrl(timing, CBS_TIMING_AUTO);
  if (Setup.IntegratedGraphics != SETUP_IGPU_AUTO) Cbs.Set(CbsField::DgpuOnlyMode, 0);
  Aod.Set(AodField::SocVoltage, 0);

  for (const DirectCopy& copy : kDirectCopies) {
    if (!IsIn(copy.Families, Family)) continue;
    const uint32_t value = ReadSetting(Setup, copy.Setting, copy.Width);
    if (copy.Cbs != CbsField::Count) Cbs.Set(copy.Cbs, value);
    if (copy.Aod != AodField::Count) Aod.Set(copy.Aod, value);
  }
  const uint8_t igpu = Setup.IntegratedGraphics;
  Cbs.Set(CbsField::IgpuConfiguration, igpu == SETUP_IGPU_AUTO || igpu == SETUP_IGPU_DISABLED ? igpu : Setup.UmaMode);
  const uint32_t sataMode = Setup.SataRaid == SETUP_SATA_RAID_OFF ? 0 : 1;  // 0 AHCI, 1 RAID
  Cbs.Set(CbsField::SataMode, sataMode);
  Cbs.Set(CbsField::SecondSataMode, sataMode);
  return FetchMemoryData();
}

bool Mapper::FetchMemoryData() {
  Result<PoolPtr<MemoryData>> data = PoolPtr<MemoryData>::Allocate();
  TUNE_PROTOCOL* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
  if (!data || tune == nullptr) return false;
  Data = std::move(*data);
  TUNE_OC_DATA_INTERFACE* oc = TuneInterface<TUNE_OC_DATA_INTERFACE>(*tune);
  if (oc == nullptr) return false;

  const auto call = [&](auto slot, TUNE_OC_BLOCK block, void* buffer, uint32_t key = 0) -> Result<uint32_t> {
    TUNE_OC_REQUEST request{.Block = block, .Key = key, .Buffer = buffer};
    RETURN_IF_ERROR(slot(oc->Context, &request));
    return request.Value;
  };
  MemoryData& d = *Data;
  for (const TUNE_OC_BLOCK block : {TUNE_OC_BLOCK_CPU, TUNE_OC_BLOCK_MEMORY, TUNE_OC_BLOCK_TIMINGS}) {
    if (!call(oc->ImportSetupBlock, block, nullptr)) return false;
  }
  if (!call(oc->GetBlock, TUNE_OC_BLOCK_CPU, &d.Cpu) || !call(oc->GetBlock, TUNE_OC_BLOCK_CPU_CURRENT, &d.CpuCurrent) ||
      !call(oc->GetBlock, TUNE_OC_BLOCK_MEMORY_CURRENT, &d.MemoryCurrent) ||
      !call(oc->GetBlock, TUNE_OC_BLOCK_POPULATION, &d.Population) ||
      !call(oc->GetBlock, TUNE_OC_BLOCK_MEMORY, &d.Memory))
    return false;
  if (Family == MapperFamily::Family1A) CbsApplyModeChoice(Setup, Aod);
  ChooseProfile();
  const Result<uint32_t> mode = call(oc->GetField, TUNE_OC_BLOCK_SELECTIONS, nullptr, d.Memory.TimingModeKey);
  if (!mode) return false;
  TimingMode = *mode;
  return call(oc->GetBlock, TUNE_OC_BLOCK_TIMINGS_CURRENT, &d.Manual) &&
         call(oc->GetBlock, TUNE_OC_BLOCK_TIMINGS, &d.Timings);
}

// A number of TUNE_OC_PROFILE_COUNT or more is no profile, whatever the tables beyond would say.
void Mapper::ChooseProfile() {
  const TUNE_OC_MEMORY_BLOCK& memory = Data->Memory;
  uint32_t p = Setup.MemoryProfile;
  if (memory.AdjustableProfile != 0 && Data->MemoryCurrent.Option.Value != 0) p = memory.AdjustableProfile;
  if (Family != MapperFamily::Family19 && memory.BoostProfile != 0 && Setup.MemoryBoost == SETUP_ON)
    p = memory.BoostProfile;
  const bool usable = p != 0 && p < TUNE_OC_PROFILE_COUNT && memory.ProfileStatus[p] < TUNE_OC_PROFILE_UNUSABLE;
  Profile = usable ? p : 0;
}

void Mapper::CopyProfileHalf(size_t half) {
  const TUNE_OC_TIMING_SET& set = Data->Timings.Profiles[Profile];
  const bool boosted = Family != MapperFamily::Family19 && Setup.MemoryBoost == SETUP_ON &&
                       set.Timings[SETUP_TIMING_TCL][half].Value != 0;
  const BoostLevel* level = FindBoostLevel(Data->Memory.BoostLevel);
  for (const SETUP_TIMING timing : kProfileTimings) {
    const TUNE_OC_SHORT_RECORD& entry = set.Timings[timing][half];
    uint32_t value = entry.Value;
    if (value == 0) continue;
    if (timing == SETUP_TIMING_TREF && Speed < kProfileTrefSpeed) continue;
    if (timing == SETUP_TIMING_TRRD_S && Family != MapperFamily::Phx) continue;
    if (timing == SETUP_TIMING_TFAW && Family == MapperFamily::Phx) continue;
    if (timing == SETUP_TIMING_TRTP && Family == MapperFamily::Family1A) value = std::min(value, kTrtpCap);
    if (boosted && std::ranges::find(kBoostScaled, timing) != std::end(kBoostScaled)) {
      if (level != nullptr) value = (value * level->Multiplier + level->Bias) / level->Divisor;
      value = std::min<uint32_t>(value, entry.Max);
    }
    Cbs.SetTiming(timing, value);
  }
}

void Mapper::MapSpeedAndProfileTimings() {
  const TUNE_OC_MEMORY_BLOCK& memory = Data->Memory;
  Speed = ChosenSpeed();
  if (HasProfile() && ChosenSpeed() == 0) {
    Speed = ProfileSpeed();
    const uint32_t option = Data->MemoryCurrent.Option.Value;
    if (option != 0 && Profile == memory.AdjustableProfile) Speed = option;
    if (Family != MapperFamily::Family19 && Setup.MemoryBoost == SETUP_ON) {
      if (const BoostLevel* level = FindBoostLevel(memory.BoostLevel)) Speed = level->Speed;
    }
  }
  if (HasProfile()) {
    CopyProfileHalf(0);
    CopyProfileHalf(1);
  }
  if (Speed == 0) {
    const auto defaultSpeed = static_cast<uint16_t>(memory.ProfileSpeed[0].Value);
    Cbs.Set(CbsField::MemoryTargetSpeed, defaultSpeed);
    if (defaultSpeed >= kSpeedBumpFloor && Setup.MemorySpeedBump == SETUP_ON) {
      Cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsEnabled);
      Cbs.Set(CbsField::MemoryTargetSpeed, defaultSpeed + kSpeedBump);
    }
  } else {
    Cbs.Set(CbsField::MemoryTargetSpeed, Speed);
  }
  if (ChosenInterfaceVoltage() != 0) {
    Aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
    Aod.Set(AodField::MemoryInterfaceVoltage, ChosenInterfaceVoltage());
  }
}

void Mapper::MaintainRcdFields(size_t half) {
  const TUNE_OC_TIMING_SET& manual = Data->Manual;
  const uint32_t write = manual.Timings[SETUP_TIMING_TRCD_WRITE][half].Value;
  const uint32_t read = manual.Timings[SETUP_TIMING_TRCD_READ][half].Value;
  if (Cbs.IsManual(SETUP_TIMING_TRCD) && Aod.Is(AodField::RcdOverrideSecond, 0)) {
    Aod.Set(AodField::RcdWrite, Cbs.Timing(SETUP_TIMING_TRCD));
    Aod.Set(AodField::RcdRead, Cbs.Timing(SETUP_TIMING_TRCD));
  }
  if (write != 0) {
    Aod.Set(AodField::RcdOverride, 1);
    Aod.Set(AodField::RcdOverrideSecond, 1);
    Aod.Set(AodField::RcdWrite, write);
  }
  if (read != 0) {
    Aod.Set(AodField::RcdRead, read);
    Aod.Set(AodField::RcdOverride, 1);
    Aod.Set(AodField::RcdOverrideSecond, 1);
  }
  if ((write != 0) != (read != 0) && !Cbs.IsManual(SETUP_TIMING_TRCD)) {
    const uint32_t standard = Data->Timings.Profiles[0].Timings[SETUP_TIMING_TRCD][half].Value;
    Aod.Set(write != 0 ? AodField::RcdRead : AodField::RcdWrite, standard);
  }
}

void Mapper::ApplyManualPass(size_t half) {
  for (const SETUP_TIMING timing : kProfileTimings) {
    if (const uint32_t value = Data->Manual.Timings[timing][half].Value) Cbs.SetTiming(timing, value);
  }
  if (Family == MapperFamily::Family1A) MaintainRcdFields(half);
}

void Mapper::ApplyManualTimings() {
  if (TimingMode != SETUP_TIMING_SHARED && TimingMode != SETUP_TIMING_PER_HALF) return;
  ApplyManualPass(0);
  ApplyManualPass(TimingMode == SETUP_TIMING_PER_HALF ? 1 : 0);
}

void Mapper::Close() {
  bool anyManual = false;
  for (const SETUP_TIMING timing : kProfileTimings) anyManual |= Cbs.IsManual(timing);
  const bool fastProfile = Family != MapperFamily::Family19 && HasProfile() && Speed >= kHighSpeed;
  if (Speed != 0 || anyManual || fastProfile) Cbs.Set(CbsField::ActiveMemoryTiming, kCbsTimingSettingsEnabled);
}

void Mapper::WriteBackSetup() {
  if (FallenBack) return;
  if (Setup.SocLoadLine != 0 && Setup.SocLoadLine != SETUP_VOLTAGE_UNSET) return;
  Setup.SocLoadLine = SETUP_LOAD_LINE_EXTREME;
  WriteVariable(kSetupVariableName, gSetupVariableGuid, SetupAttributes, BytesOf(Setup).first(SetupSize));
}

uint32_t Mapper::DimmSize() const {
  const TUNE_OC_POPULATION_BLOCK& population = Data->Population;
  uint32_t total = 0;
  uint32_t last = 0;
  for (const TUNE_OC_RECORD& dimm : population.DimmSize) {
    if (dimm.Value == 0 || dimm.Value == UINT32_MAX) continue;
    total += dimm.Value;
    last = dimm.Value;
  }
  if (Family != MapperFamily::Family19) return last;
  return DimmCount() != 0 ? total / DimmCount() : 0;
}

uint32_t Mapper::RankSum() const {
  uint32_t sum = 0;
  for (const uint8_t ranks : Data->Population.Ranks) sum += ranks;
  return sum;
}

uint32_t Mapper::Ranks() const { return DimmCount() != 0 ? RankSum() / DimmCount() : 0; }

bool Mapper::TwoDpc() const {
  const uint8_t* channels = Data->Population.ChannelDimmCount;
  return channels[0] == 2 || channels[1] == 2;
}

bool Mapper::OneDpc() const {
  const uint8_t* channels = Data->Population.ChannelDimmCount;
  return channels[0] == 1 && channels[1] == 1;
}

uint32_t Mapper::ProfileVdd() const {
  return ProfileMillivolts(Data->Memory.VddPresent[Profile], Data->Memory.ProfileVdd[Profile]);
}
uint32_t Mapper::ProfileVddq() const {
  return ProfileMillivolts(Data->Memory.VddqPresent[Profile], Data->Memory.ProfileVddq[Profile]);
}
uint32_t Mapper::ProfileVpp() const {
  return ProfileMillivolts(Data->Memory.VppPresent[Profile], Data->Memory.ProfileVpp[Profile]);
}

uint32_t Mapper::ProfileTref() const {
  const auto& tref = Data->Timings.Profiles[Profile].Timings[SETUP_TIMING_TREF];
  return tref[0].Value != 0 ? tref[0].Value : tref[1].Value;
}

void Mapper::ForceScaledTref() {
  const uint32_t t = ProfileTref();
  Force(SETUP_TIMING_TREF, t > kTrefScaledCeiling / kTrefScale ? kTrefScaledCeiling : kTrefScale * t);
}

void Mapper::FillInterfaceVoltage(uint32_t millivolts) {
  if (!Aod.Is(AodField::InterfaceVoltageFlag, 0)) return;
  Aod.Set(AodField::InterfaceVoltageFlag, AOD_SET);
  Aod.Set(AodField::InterfaceVoltage, millivolts);
}

void Mapper::FillTermination(uint32_t a, uint32_t b) {
  if (!Aod.Is(AodField::TerminationFlag, 0)) return;
  Aod.Set(AodField::TerminationFlag, AOD_SET);
  Aod.Set(AodField::TerminationA, a);
  Aod.Set(AodField::TerminationB, b);
}

void Mapper::FillMemoryInterface(uint32_t millivolts) {
  if (!Aod.IsAuto(AodField::MemoryInterfaceFlag)) return;
  Aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
  Aod.Set(AodField::MemoryInterfaceVoltage, millivolts);
}

void Mapper::FillSocVoltage(uint32_t millivolts) {
  if (!Aod.Is(AodField::SocVoltage, 0)) return;
  Aod.Set(AodField::SocVoltage, millivolts);
  Aod.Set(AodField::SocVoltageFlag, AOD_SET);
}

void Mapper::FillTraining(uint32_t reduction, uint32_t aodTraining, uint32_t step) {
  Cbs.Fill(CbsField::TrainingRuntimeReduction, reduction);
  Cbs.Fill(CbsField::TxDfeTaps, 2);
  Cbs.Fill(CbsField::RxDfeTaps, 2);
  FillAod(AodField::TrainingA, aodTraining);
  if (Cbs.Fill(CbsField::Rx2dTrainOpt, 1) && Cbs.Is(CbsField::Rx2dVoltageStep, 0))
    Cbs.Set(CbsField::Rx2dVoltageStep, step);
  if (Cbs.Fill(CbsField::Tx2dTrainOpt, 1) && Cbs.Is(CbsField::Tx2dVoltageStep, 0))
    Cbs.Set(CbsField::Tx2dVoltageStep, step);
  FillAod(AodField::TrainingB, 2);
  FillAod(AodField::TrainingC, 3);
  FillAod(AodField::TrainingD, 1);
}
