#include "platform/core/tuning/memory_kit.h"

#include <iterator>

namespace {

struct Profile {
  uint32_t Speed;
  uint32_t Centivolts;
  uint16_t Timings[SETUP_TIMING_COUNT];  // 0 leaves a timing to memory training
};

// clang-format off
constexpr Profile kProfiles[] = {
    // CL RCD       RP RAS RC  WR  REF    RFC1 RFC2 SB   RTP RRD     FAW WTR
    {4800, 110, {40, 39, 0, 0, 39, 77,  116, 72, 9347,  708, 384, 312, 18, 12, 8, 32, 24, 6}},
    {6000, 135, {30, 38, 0, 0, 38, 96,  134, 90, 11677, 884, 480, 390, 23, 15, 8, 32, 30, 8}},
    {6400, 140, {32, 39, 0, 0, 39, 102, 141, 96, 12460, 943, 512, 416, 24, 16, 8, 32, 32, 8}},
};
// clang-format on

constexpr uint32_t kVppCentivolts = 180;
constexpr uint32_t kModuleMegabytes = 16384;
constexpr uint32_t kIcCode = 0x01010002;

constexpr TUNE_OC_RECORD Speed(uint32_t speed) {
  return {TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_DRIVES_READOUT | TUNE_OC_FLAG_SPEED_GRID, 2000, 12000, 100, 100, speed};
}

constexpr TUNE_OC_RECORD Voltage(uint32_t centivolts) {
  return {TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_VOLTS, 80, 207, 1, 100, centivolts};
}

constexpr TUNE_OC_SHORT_RECORD Timing(size_t timing, uint32_t clocks) {
  const bool isRefresh = timing >= SETUP_TIMING_TREF && timing <= SETUP_TIMING_TRFC_SB;
  const uint16_t longest = timing == SETUP_TIMING_TREF ? 65535 : isRefresh ? 4095 : 255;
  return {TUNE_OC_FLAG_AUTO, 1, longest, 1, 1, clocks};
}

void DescribeProfile(size_t index, TUNE_OC_MEMORY_BLOCK& memory, TUNE_OC_TIMING_SET& timings) {
  const Profile& profile = kProfiles[index];
  memory.ProfileStatus[index] = static_cast<uint32_t>(index);
  memory.ProfileSpeed[index] = Speed(profile.Speed);
  memory.ProfileVdd[index] = memory.ProfileVddq[index] = Voltage(profile.Centivolts);
  memory.ProfileControllerVoltage[index] = Voltage(profile.Centivolts);
  memory.ProfileVpp[index] = Voltage(kVppCentivolts);
  memory.VddPresent[index] = memory.VddqPresent[index] = memory.VppPresent[index] = 1;
  for (size_t timing = 0; timing < SETUP_TIMING_COUNT; ++timing) {
    for (TUNE_OC_SHORT_RECORD& half : timings.Timings[timing]) half = Timing(timing, profile.Timings[timing]);
  }
}

void DescribePopulation(TUNE_OC_POPULATION_BLOCK& population) {
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    population.DimmSize[slot] = {0, 0, kModuleMegabytes, 1, 1, kModuleMegabytes};
    population.Ranks[slot] = 1;
  }
  population.ChannelDimmCount[0] = population.ChannelDimmCount[1] = SETUP_DIMM_COUNT / 2;
  population.DimmCount = SETUP_DIMM_COUNT;
}

}  // namespace

void DescribeMemoryKit(TUNE_STATE_HOB& state, TUNE_OC_TIMING_BLOCK& timings, TUNE_OC_TIMING_SET& timingsInUse) {
  TUNE_OC_MEMORY_BLOCK& memory = state.Memory;
  for (size_t index = 0; index < TUNE_OC_PROFILE_COUNT; ++index) {
    memory.ProfileStatus[index] = TUNE_OC_PROFILE_UNUSABLE;
    if (index < std::size(kProfiles)) DescribeProfile(index, memory, timings.Profiles[index]);
  }
  memory.Speed = memory.ProfileSpeed[0];
  memory.SpeedReadout = {
      TUNE_OC_FLAG_COMPUTED | TUNE_OC_FLAG_MEGAHERTZ | TUNE_OC_FLAG_QUIET, 0, 65535, 1, 1, kProfiles[0].Speed};
  memory.Voltage = memory.ProfileVdd[0];
  memory.ControllerVoltage = memory.ProfileControllerVoltage[0];
  memory.Option = {TUNE_OC_FLAG_AUTO, 2000, 8000, 100, 1, 0};
  memory.IcCode = kIcCode;

  state.MemoryCurrent = memory;
  timingsInUse = timings.Profiles[0];
  DescribePopulation(state.Population);
}
