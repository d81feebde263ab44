// The "Setup" variable: the board's own options, as the setup forms store them and the drivers read them.
//
// The record is packed and several words sit at odd offsets, so read and assign fields by value; never take a
// pointer or a reference to one. A writer reads the whole record, changes its fields and writes all of it back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr char16_t kSetupVariableName[] = u"Setup";
inline constexpr EFI_GUID gSetupVariableGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");

// A byte option that leaves the choice to the firmware.
inline constexpr uint8_t SETUP_OPTION_AUTO = 0xFF;

// Voltages are stored as option indexes: these two, then one for each value of the rail in ascending order.
inline constexpr uint16_t SETUP_VOLTAGE_AUTO = 0;
inline constexpr uint16_t SETUP_VOLTAGE_NORMAL = 1;
inline constexpr uint16_t SETUP_VOLTAGE_UNSET = 0xFFFF;  // outside every range, so it counts as automatic
inline constexpr uint16_t SETUP_LOAD_LINE_EXTREME = 7;

inline constexpr size_t SETUP_DIMM_COUNT = 4;
inline constexpr size_t SETUP_TIMING_SET_COUNT = 2;
inline constexpr size_t SETUP_TIMING_COUNT = 28;

inline constexpr uint8_t SETUP_MEMORY_PROFILE_NONE = 0;
inline constexpr uint8_t SETUP_MEMORY_PROFILE_LAST = 5;

enum SETUP_SWITCH : uint8_t { SETUP_OFF = 0, SETUP_ON = 1 };

enum SETUP_FAST_BOOT : uint8_t { SETUP_FAST_BOOT_OFF = 0, SETUP_FAST_BOOT_ON = 1, SETUP_FAST_BOOT_ULTRA = 2 };

// The clock generator spreads its output unless the option is SETUP_CLOCK_GEN_FIXED.
enum SETUP_CLOCK_GEN_OPTION : uint8_t {
  SETUP_CLOCK_GEN_SPREAD = 0,
  SETUP_CLOCK_GEN_FIXED = 1,
  SETUP_CLOCK_GEN_AUTO = 0xFF,
};

// Only the last choice switches the V-cache core mode on.
enum SETUP_CORE_MODE : uint8_t {
  SETUP_CORE_MODE_OFF = 0,
  SETUP_CORE_MODE_STANDARD = 1,
  SETUP_CORE_MODE_PERFORMANCE = 2,
  SETUP_CORE_MODE_V_CACHE = 3,
};

enum SETUP_TIMING_MODE : uint8_t {
  SETUP_TIMING_FROM_PROFILE = 0,
  SETUP_TIMING_SHARED = 1,    // the first manual set serves both halves
  SETUP_TIMING_PER_HALF = 2,  // each half has its own manual set
};

// Positions within a timing set, here and in the overclocking data blocks.
enum SETUP_TIMING : uint8_t {
  SETUP_TIMING_TCL,
  SETUP_TIMING_TRCD,
  SETUP_TIMING_TRCD_WRITE,
  SETUP_TIMING_TRCD_READ,
  SETUP_TIMING_TRP,
  SETUP_TIMING_TRAS,
  SETUP_TIMING_TRC,
  SETUP_TIMING_TWR,
  SETUP_TIMING_TREF,
  SETUP_TIMING_TRFC1,
  SETUP_TIMING_TRFC2,
  SETUP_TIMING_TRFC_SB,
  SETUP_TIMING_TRTP,
  SETUP_TIMING_TRRD_L,
  SETUP_TIMING_TRRD_S,
  SETUP_TIMING_TFAW,
  SETUP_TIMING_TWTR_L,
  SETUP_TIMING_TWTR_S,
  SETUP_TIMING_TRDRD_SCL,
  SETUP_TIMING_TRDRD_SC,
  SETUP_TIMING_TRDRD_SD,
  SETUP_TIMING_TRDRD_DD,
  SETUP_TIMING_TWRWR_SCL,
  SETUP_TIMING_TWRWR_SC,
  SETUP_TIMING_TWRWR_SD,
  SETUP_TIMING_TWRWR_DD,
  SETUP_TIMING_TWRRD,
  SETUP_TIMING_TRDWR,
};
static_assert(SETUP_TIMING_TRDWR + 1 == SETUP_TIMING_COUNT);

enum SETUP_LEGACY_REGION : uint8_t { SETUP_LEGACY_REGION_PROTECTED = 0, SETUP_LEGACY_REGION_WRITABLE = 1 };

enum SETUP_LED_MODE : uint8_t {
  SETUP_LED_OFF = 0,
  SETUP_LED_PULSE = 1,
  SETUP_LED_COLOR_CYCLE = 2,
  SETUP_LED_STATIC = 3,
  SETUP_LED_FLASH = 4,
  SETUP_LED_DOUBLE_FLASH = 5,
};

// Any value other than disabled and automatic hands the choice to UmaMode.
enum SETUP_IGPU : uint8_t { SETUP_IGPU_DISABLED = 0, SETUP_IGPU_FORCED = 1, SETUP_IGPU_AUTO = 15 };

inline constexpr uint8_t SETUP_UMA_SPECIFIED = 1;
inline constexpr uint8_t SETUP_UMA_AUTO = 2;
inline constexpr uint8_t SETUP_UMA_GAMING = 3;

// Every value other than SETUP_SATA_RAID_OFF selects RAID.
enum SETUP_SATA_RAID : uint8_t { SETUP_SATA_RAID_ON = 1, SETUP_SATA_RAID_OFF = 2 };

struct [[gnu::packed]] SETUP_DATA {
  uint8_t Reserved0[4];
  SETUP_FAST_BOOT FastBoot;
  uint8_t Reserved5[70];

  // Processor and clocks. Frequencies are in MHz, 0 for automatic. A readout is a computed figure that a form shows.
  uint16_t CpuFrequency;
  uint16_t CoreFrequency[4];
  uint32_t CpuFrequencyReadout;
  uint32_t BaseClock;  // option index: 0 automatic, then 100.00 MHz upwards in hundredths
  uint8_t Reserved93;
  uint32_t BaseClockReadout;
  uint32_t GraphicsFrequency;
  uint32_t GraphicsVoltage;
  uint8_t Reserved106[2];
  SETUP_CLOCK_GEN_OPTION ClockGenOption;
  uint8_t Reserved109;
  SETUP_CORE_MODE CoreMode;
  uint8_t Reserved111[4];
  uint16_t BoostFrequency;
  uint8_t BoostOption;
  uint8_t BoardCpuOption1;  // replaces CpuOption1
  uint8_t Reserved119[2];
  uint8_t GlobalCStateControl;
  uint8_t Reserved122[4];
  uint8_t SmtControl;
  uint8_t BoardCpuOption3;  // replaces CpuOption3
  uint8_t Reserved128[5];
  uint8_t Zen5GamingOptimizations;

  // Memory.
  SETUP_SWITCH MemorySpeedBump;  // without a profile, run 200 MT/s above the modules' default speed
  uint8_t MemoryProfile;
  uint16_t MemoryOption;  // MT/s; replaces the speed of the modules' adjustable profile
  SETUP_SWITCH MemoryBoost;
  SETUP_SWITCH MemoryLowLatency;
  SETUP_SWITCH MemoryHighBandwidth;
  uint16_t MemorySpeed;  // MT/s, 0 for automatic
  uint16_t MemorySpeedReadout;
  SETUP_TIMING_MODE MemoryTimingMode;
  uint32_t MemoryVoltageReadout;

  // Memory bus drive strengths and terminations, in AMD's codes; SETUP_OPTION_AUTO leaves them to the tuning rules.
  uint8_t ProcessorCkDrive;
  uint8_t ProcessorCaDrive;
  uint8_t ProcessorCsDrive;
  uint8_t ProcessorDqDrive;
  uint8_t ProcessorDqsDrive;
  uint8_t RttNomWr;
  uint8_t RttNomRd;
  uint8_t RttWr;
  uint8_t RttPark;
  uint8_t DqsRttPark;
  uint8_t ProcessorOdt;
  uint8_t ProcessorOdtPullUp;
  uint8_t ProcessorOdtPullDown;
  uint8_t ProcessorCaOdt;
  uint8_t ProcessorCkOdt;
  uint8_t ProcessorCsOdt;
  uint8_t ProcessorDqOdt;
  uint8_t ProcessorDqsOdt;
  uint8_t ProcessorDataDrive;
  uint8_t ProcessorDqDrivePullUp;
  uint8_t ProcessorDqDrivePullDown;
  uint8_t DramDqDrive;
  uint8_t DramDqDrivePullUp;
  uint8_t DramDqDrivePullDown;
  uint16_t MemoryTimings[SETUP_TIMING_SET_COUNT][SETUP_TIMING_COUNT];  // clocks, 0 for automatic
  uint8_t Reserved286[2];

  // Voltages, as option indexes.
  uint16_t CpuVoltage;
  uint16_t CpuVoltageOffset;
  uint16_t SocVoltage;
  uint16_t SocVoltageOffset;
  uint8_t Reserved296[4];
  uint16_t Cpu1V8;
  uint16_t ChipsetCoreVoltage;
  uint16_t Standby1V8;
  uint16_t Chipset1V8;
  uint16_t ChipsetStandbyVoltage;
  uint16_t Chipset2CoreVoltage;
  uint16_t Chipset2StandbyVoltage;
  uint16_t CpuStandbyVoltage;
  uint16_t MemoryIoVoltage;
  uint16_t CpuLoadLine;
  uint16_t SocLoadLine;
  uint16_t MemoryInterfaceVoltage;  // millivolts, not an index; 0 for automatic
  uint8_t Reserved324[17];
  uint16_t DimmVdd[SETUP_DIMM_COUNT];
  uint8_t Reserved349[2];
  uint16_t DimmVddq[SETUP_DIMM_COUNT];
  uint8_t Reserved359[2];
  uint16_t DimmVpp[SETUP_DIMM_COUNT];
  uint8_t Reserved369[20];

  // The setup utility's own looks. 0 is its default.
  uint8_t MouseSpeed;
  uint8_t Theme;

  uint8_t CpuOption1;
  uint8_t PStateLimit;  // rewritten from the processor at every boot
  uint8_t CpuOption3;
  uint8_t CpuOption4;
  uint8_t Reserved395[29];
  SETUP_LEGACY_REGION LegacyRegion;
  uint8_t Reserved425[16];

  SETUP_LED_MODE LedMode;
  uint32_t LedColor;  // 0xRRGGBB
  SETUP_SWITCH LedInSleep;
  uint8_t Reserved447[3];

  SETUP_IGPU IntegratedGraphics;
  uint8_t UmaMode;
  uint32_t UmaFrameBufferSize;
  SETUP_SATA_RAID SataRaid;
  uint8_t Reserved457;
  uint8_t SataPorts;
  uint8_t Reserved459[90];
};
static_assert(sizeof(SETUP_DATA) == 549);
static_assert(offsetof(SETUP_DATA, CpuFrequency) == 75 && offsetof(SETUP_DATA, BaseClock) == 89);
static_assert(offsetof(SETUP_DATA, ClockGenOption) == 108 && offsetof(SETUP_DATA, BoardCpuOption3) == 127);
static_assert(offsetof(SETUP_DATA, MemoryProfile) == 135 && offsetof(SETUP_DATA, MemoryTimingMode) == 145);
static_assert(offsetof(SETUP_DATA, ProcessorDataDrive) == 168 && offsetof(SETUP_DATA, MemoryTimings) == 174);
static_assert(offsetof(SETUP_DATA, CpuVoltage) == 288 && offsetof(SETUP_DATA, MemoryIoVoltage) == 316);
static_assert(offsetof(SETUP_DATA, DimmVdd) == 341 && offsetof(SETUP_DATA, DimmVpp) == 361);
static_assert(offsetof(SETUP_DATA, CpuOption1) == 391 && offsetof(SETUP_DATA, LegacyRegion) == 424);
static_assert(offsetof(SETUP_DATA, Theme) == 390);
static_assert(offsetof(SETUP_DATA, LedMode) == 441 && offsetof(SETUP_DATA, SataRaid) == 456);

// The key by which the tuning driver knows an option is the option's offset in the record.
#define SETUP_KEY(field) static_cast<uint32_t>(offsetof(SETUP_DATA, field))

// What the board ships with: everything automatic.
constexpr SETUP_DATA DefaultSetupData() {
  SETUP_DATA setup{};
  setup.ClockGenOption = SETUP_CLOCK_GEN_AUTO;
  setup.GlobalCStateControl = setup.SmtControl = setup.Zen5GamingOptimizations = SETUP_OPTION_AUTO;
  setup.ProcessorCkDrive = setup.ProcessorCaDrive = setup.ProcessorCsDrive = SETUP_OPTION_AUTO;
  setup.ProcessorDqDrive = setup.ProcessorDqsDrive = setup.ProcessorDataDrive = SETUP_OPTION_AUTO;
  setup.RttNomWr = setup.RttNomRd = setup.RttWr = setup.RttPark = setup.DqsRttPark = SETUP_OPTION_AUTO;
  setup.ProcessorOdt = setup.ProcessorOdtPullUp = setup.ProcessorOdtPullDown = SETUP_OPTION_AUTO;
  setup.ProcessorCaOdt = setup.ProcessorCkOdt = setup.ProcessorCsOdt = SETUP_OPTION_AUTO;
  setup.ProcessorDqOdt = setup.ProcessorDqsOdt = SETUP_OPTION_AUTO;
  setup.ProcessorDqDrivePullUp = setup.ProcessorDqDrivePullDown = SETUP_OPTION_AUTO;
  setup.DramDqDrive = setup.DramDqDrivePullUp = setup.DramDqDrivePullDown = SETUP_OPTION_AUTO;
  setup.BoardCpuOption1 = setup.CpuOption1 = setup.CpuOption4 = SETUP_ON;
  setup.LedMode = SETUP_LED_STATIC;
  setup.LedColor = 4;
  setup.IntegratedGraphics = SETUP_IGPU_AUTO;
  setup.UmaMode = SETUP_UMA_AUTO;
  setup.UmaFrameBufferSize = UINT32_MAX;
  setup.SataRaid = SETUP_SATA_RAID_OFF;
  setup.SataPorts = SETUP_ON;
  return setup;
}
