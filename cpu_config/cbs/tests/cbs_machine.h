// The CBS/AOD setup drivers on the virtual board, booted with the processor, memory and "Setup" of a scenario, and the
// places in their records that the tests look at.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "lib/hob.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/processor.h"
#include "platform/core/processor_options/recording.h"
#include "record/cbs_records.h"
#include "record/tune_hob.h"
#include "tests/harness/machine.h"

// Fields of the option records, where each layout keeps them.
inline constexpr size_t kComboCbs = 32;
// Offsets count bytes from the start of the stored variable. The speed is read as 16 bits, so it
// fills bytes 279 and 280, just before kRplTcl.
inline constexpr size_t kRplMemoryTargetSpeed = 279;
inline constexpr size_t kRplOdtPullUp = 978;
inline constexpr size_t kRplOdtPullUpLanes[] = {944, 945, 946};
inline constexpr size_t kRplEcc = 369;
// A timing takes three bytes, here 281 for the control and 282 to 283 for the value. The next one,
// Trcd, therefore starts at kRplTcl + 3, which is how the tests reach it.
inline constexpr size_t kRplTcl = 281;  // Ctrl, then the value
inline constexpr size_t kRplTref = 1158;
inline constexpr size_t kRplTrrdS = 314;
inline constexpr size_t kRplActiveMemoryTiming = 278;
inline constexpr size_t kRplIgpu = 68;
inline constexpr size_t kRplDgpuOnly = 985;
inline constexpr size_t kRplSataModes[] = {198, 237};
inline constexpr size_t kRplUmaFrameBuffer = 70;
inline constexpr size_t kRplSataPorts[] = {203, 204, 205, 206, 242, 243};
inline constexpr size_t kRplProcessorCkDrive = 356;
inline constexpr size_t kPhxTfaw = 133;  // Ctrl, then the value
inline constexpr size_t kPhxMpmAttribute = 617;
inline constexpr size_t kRplFirstPrefetcher = 33;
// The ends are exclusive: the checksum of the defaults runs from byte 33, after the combination,
// to byte 1162 here and to 1236 for PHX.
inline constexpr size_t kRplDefaultsEnd = 1163;
inline constexpr size_t kPhxDefaultsEnd = 1237;

inline constexpr uint32_t kVCacheRegister = 0x30081CE0;
inline constexpr uint32_t kVCacheBit = 0x00800000;

// Two modules, one in each channel, with one usable profile besides the standard one.
struct MemoryKit {
  uint32_t Megabytes = 16384;
  uint8_t Ranks = 1;
  uint32_t ProfileSpeed = 6000;
  uint32_t VddMillivolts = 1350;
  uint32_t VddqMillivolts = 1350;
  // With 0 the profile's voltages count as not given, which one test relies on.
  uint32_t VoltageScale = 100;  // of the profile's voltage records
  uint32_t IcCode = 0;
  uint32_t Tref = 0;        // of the profile's first half; 0 leaves the kit's
  bool Adjustable = false;  // the profile's speed follows the memory option of "Setup"
  bool PmicRangeLocked = false;
  uint8_t BoostLevel = 0;  // with one, the profile is also the boost profile
  // Longest is the most that a scaled value may reach: 40 scaled by 68/64 is 42.5, and a limit of
  // 42 holds it at 42. The default of 255 is too small for a refresh interval, so such an entry
  // brings its own. A half of 0 gives no value.
  struct Timing {
    SETUP_TIMING Slot;
    uint32_t Halves[SETUP_TIMING_SET_COUNT];
    uint16_t Longest = 255;
  };
  std::vector<Timing> Timings{};  // of the profile, over the kit's
};

// Rewrites the tuning HOBs in place. Both must exist already, and it has to run before the drivers
// that read them.
inline void Fit(const MemoryKit& kit) {
  TUNE_STATE_HOB& state = **FindGuidHobAs<TUNE_STATE_HOB>(gTuneStateHobGuid);
  TUNE_OC_POPULATION_BLOCK& population = state.Population;
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    // The first two slots get the modules. The others are cleared, so that nothing of the board's
    // own population remains.
    population.DimmSize[slot].Value = slot < 2 ? kit.Megabytes : 0;
    population.Ranks[slot] = slot < 2 ? kit.Ranks : 0;
  }
  population.ChannelDimmCount[0] = population.ChannelDimmCount[1] = 1;
  population.DimmCount = 2;
  // Both memory blocks get the same kit, so a reader finds it in either one. Index 1 is the
  // profile that a scenario selects with MemoryProfile = 1.
  for (TUNE_OC_MEMORY_BLOCK* memory : {&state.Memory, &state.MemoryCurrent}) {
    memory->ProfileStatus[1] = 1;
    memory->ProfileSpeed[1].Value = kit.ProfileSpeed;
    // The value is in steps of 10 mV, so 1450 becomes 145; the division drops the rest, and 1455
    // would become 145 as well.
    memory->ProfileVdd[1] = {TUNE_OC_FLAG_VOLTS, 80, 207, 1, kit.VoltageScale, kit.VddMillivolts / 10};
    memory->ProfileVddq[1] = {TUNE_OC_FLAG_VOLTS, 80, 207, 1, kit.VoltageScale, kit.VddqMillivolts / 10};
    memory->VddPresent[1] = memory->VddqPresent[1] = 1;
    memory->VppPresent[1] = 0;
    memory->IcCode = kit.IcCode;
    memory->AdjustableProfile = kit.Adjustable ? 1 : 0;
    memory->Option.Max = 9000;
    memory->BoostProfile = kit.BoostLevel != 0 ? 1 : 0;
    memory->BoostLevel = kit.BoostLevel;
  }
  TUNE_OC_TIMING_SET& profile = (*FindGuidHobAs<TUNE_OC_TIMING_BLOCK>(gTuneDataHob1Guid))->Profiles[1];
  if (kit.Tref != 0) profile.Timings[SETUP_TIMING_TREF][0].Value = kit.Tref;
  // These come after Tref, so an entry for the refresh interval here replaces the one above.
  for (const MemoryKit::Timing& timing : kit.Timings) {
    for (size_t half = 0; half < SETUP_TIMING_SET_COUNT; ++half) {
      profile.Timings[timing.Slot][half].Value = timing.Halves[half];
      profile.Timings[timing.Slot][half].Max = timing.Longest;
    }
  }
}

// Members left out keep the board as it is: without a Kit the HOBs stay unchanged, and without a
// Signature the model's own is used.
struct Scenario {
  ProcessorModel Model = ProcessorModel::Family19h;
  uint32_t Threads = 16;
  std::optional<uint32_t> Signature{};
  std::optional<MemoryKit> Kit{};
  std::function<void(SETUP_DATA&)> Setup{};  // changes to the default; without them "Setup" is the defaults file's
  std::function<void()> BeforeDrivers{};
  std::function<void(Board&)> Prepare{};
};

// A programmed power threshold keeps these PMICs out of their high range.
inline constexpr uint8_t kPmicPowerThreshold = 0x1D;

inline MachineOptions Options(const Scenario& scenario) {
  MachineOptions options{.Board = {.Processor = scenario.Model, .Threads = scenario.Threads}};
  // The board exists only once Prepare runs, while the hook below needs it later. Both share this
  // pointer, which Prepare fills first. The scenario is captured by value because the hooks
  // outlive this call.
  auto board = std::make_shared<Board*>(nullptr);
  options.Prepare = [scenario, board](Board& fitted) {
    *board = &fitted;
    if (scenario.Signature) fitted.Get<Processor>().Signature = *scenario.Signature;
    if (scenario.Prepare) scenario.Prepare(fitted);
  };
  // Kit and setup must be in place before the tuning driver starts, since it reports the memory to
  // the CBS drivers.
  options.Before.push_back({"TuningDriver", [scenario, board] {
                              if (scenario.Kit) Fit(*scenario.Kit);
                              if (scenario.Kit && scenario.Kit->PmicRangeLocked) {
                                for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot)
                                  (*board)->Get<DimmPmics>().Slot(slot).Registers[kPmicPowerThreshold] = 0xFC;
                              }
                              if (!scenario.Setup) return;
                              // Starting from the defaults lets a scenario name only the fields
                              // that it changes.
                              SETUP_DATA setup = DefaultSetupData();
                              scenario.Setup(setup);
                              WriteVariable(kSetupVariableName, gSetupVariableGuid, VARIABLE_NV_BS_RT, BytesOf(setup));
                            }});
  // PHX scenarios use this hook as well, although it is tied to the RPL driver's start.
  options.Before.push_back({"CbsSetupDriverRpl", [scenario] {
                              if (scenario.BeforeDrivers) scenario.BeforeDrivers();
                            }});
  return options;
}

// A variable that is missing or cannot be read gives an empty vector, which the tests take as not
// stored.
inline std::vector<uint8_t> Variable(const char16_t* name, const EFI_GUID& guid) {
  const Result<PoolBytes> bytes = ReadVariableBytes(name, guid);
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

// Copies the bytes, as the offsets need not be aligned. A value that would pass the end reads as
// zero, so an expected zero does not prove that the field is there.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The range includes first and excludes end. It is not checked against the size, so callers assert
// the size beforehand.
inline uint32_t Crc(const std::vector<uint8_t>& bytes, size_t first, size_t end) {
  return Crc32(ByteView(bytes.data() + first, end - first));
}

inline const PROCESSOR_OPTIONS_RECORDING& Recording() {
  return *FindProtocol<PROCESSOR_OPTIONS_RECORDING>(gProcessorOptionsRecordingGuid);
}

// ASSERT_EQ returns from the function that holds it, so this one must return void; a failure ends
// Store but not the test that called it.
template <typename T>
void Store(const char16_t* name, const EFI_GUID& guid, const T& value) {
  ASSERT_EQ(WriteVariable(name, guid, VARIABLE_NV_BS_RT, BytesOf(value)), EFI_SUCCESS);
}

// Changes the overclocking record that the platform created.
inline void EditAodRecord(std::function<void(AOD_OPTION_RECORD&)> edit) {
  // The record must exist already, so this belongs in BeforeDrivers or later, and it fits the RPL
  // layout only.
  AOD_OPTION_RECORD record = *ReadVariable<AOD_OPTION_RECORD>(kAodVariableRpl, gAodVariableGuid);
  edit(record);
  Store(kAodVariableRpl, gAodVariableGuid, record);
}

inline AOD_OPTION_RECORD AodRecord() { return *ReadVariable<AOD_OPTION_RECORD>(kAodVariableRpl, gAodVariableGuid); }
inline AOD_OPTION_RECORD_PHX AodRecordPhx() {
  return *ReadVariable<AOD_OPTION_RECORD_PHX>(kAodVariablePhx, gAodVariableGuid);
}
