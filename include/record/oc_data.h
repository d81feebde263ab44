// The overclocking data blocks: what the early boot phase measured of the processor and the memory modules, and the
// values in use. The tuning driver keeps them; other drivers copy them through TUNE_OC_DATA_INTERFACE.
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/setup_data.h"

enum TUNE_OC_BLOCK : uint32_t {
  TUNE_OC_BLOCK_CPU = 0,              // TUNE_OC_CPU_BLOCK: definitions
  TUNE_OC_BLOCK_MEMORY = 1,           // TUNE_OC_MEMORY_BLOCK: definitions
  TUNE_OC_BLOCK_TIMINGS = 2,          // TUNE_OC_TIMING_BLOCK
  TUNE_OC_BLOCK_EXTRA = 3,            // TUNE_OC_EXTRA_BLOCK
  TUNE_OC_BLOCK_CPU_CURRENT = 4,      // TUNE_OC_CPU_BLOCK: values in use
  TUNE_OC_BLOCK_MEMORY_CURRENT = 5,   // TUNE_OC_MEMORY_BLOCK: values in use
  TUNE_OC_BLOCK_TIMINGS_CURRENT = 6,  // TUNE_OC_TIMING_SET
  TUNE_OC_BLOCK_EXTRA_CURRENT = 7,    // TUNE_OC_EXTRA_CURRENT_BLOCK
  TUNE_OC_BLOCK_SELECTIONS = 8,       // field access only
  TUNE_OC_BLOCK_CARRIED = 9,          // TUNE_OC_CARRIED_BLOCK
  TUNE_OC_BLOCK_POPULATION = 10,      // TUNE_OC_POPULATION_BLOCK
  TUNE_OC_BLOCK_EMPTY = 11,
  TUNE_OC_BLOCK_PRESET = 12,         // reads as the 64-bit address of the active preset
  TUNE_OC_BLOCK_BOARD_RECORDS = 13,  // TUNE_OC_BOARD_RECORD_BLOCK
};

inline constexpr uint32_t TUNE_OC_FLAG_AUTO = 0x01;            // value 0 means automatic
inline constexpr uint32_t TUNE_OC_FLAG_STARTS_AT_ZERO = 0x02;  // a query adds it to an automatic record
inline constexpr uint32_t TUNE_OC_FLAG_THIRDS = 0x04;          // the grid has values that end in 33 and 66
inline constexpr uint32_t TUNE_OC_FLAG_VOLTS = 0x08;
inline constexpr uint32_t TUNE_OC_FLAG_GIGAHERTZ = 0x10;
inline constexpr uint32_t TUNE_OC_FLAG_MEGAHERTZ = 0x20;
inline constexpr uint32_t TUNE_OC_FLAG_DRIVES_READOUT = 0x40;
inline constexpr uint32_t TUNE_OC_FLAG_COMPUTED = 0x80;
inline constexpr uint32_t TUNE_OC_FLAG_FIXED_RANGE = 0x100;  // 0 to 0xFE with default 0xAA, whatever the record says
inline constexpr uint32_t TUNE_OC_FLAG_QUIET = 0x200;        // falling back to the default is not worth a notice
inline constexpr uint32_t TUNE_OC_FLAG_PLUS_SIGN = 0x800;
inline constexpr uint32_t TUNE_OC_FLAG_MARKED_IN_QUERY = 0x2000;
inline constexpr uint32_t TUNE_OC_FLAG_TWO_DEFAULTS = 0x4000;  // Value is two 16-bit halves
inline constexpr uint32_t TUNE_OC_FLAG_MARKED_IN_LISTING = 0x8000;
inline constexpr uint32_t TUNE_OC_FLAG_SPEED_GRID = 0x100000;
inline constexpr uint32_t TUNE_OC_FLAG_THIRDS_ROUND_UP = 0x200000;
inline constexpr uint32_t TUNE_OC_FLAG_AUTO_IS_DISABLED = 0x400000;  // value 0 is shown as "Disabled"

// Value is the default in a definition block and the value in use in a current block. Value / Scale is the figure.
struct [[gnu::packed]] TUNE_OC_RECORD {
  uint32_t Flags;
  uint32_t Min;
  uint32_t Max;
  uint32_t Step;
  uint32_t Scale;
  uint32_t Value;
};
static_assert(sizeof(TUNE_OC_RECORD) == 24);

struct [[gnu::packed]] TUNE_OC_SHORT_RECORD {
  uint32_t Flags;
  uint16_t Min;
  uint16_t Max;
  uint16_t Step;
  uint16_t Scale;
  uint32_t Value;
};
static_assert(sizeof(TUNE_OC_SHORT_RECORD) == 16);

enum TUNE_CPU_VARIANT : uint8_t {
  TUNE_CPU_FAMILY19_MODEL40 = 0,
  TUNE_CPU_FAMILY19_MODEL60 = 1,
  TUNE_CPU_FAMILY19_MODEL70 = 2,
  TUNE_CPU_FAMILY19_MODEL78 = 3,
  TUNE_CPU_FAMILY1A_MODEL40 = 4,
  TUNE_CPU_FAMILY1A_MODEL68 = 5,
  TUNE_CPU_UNKNOWN = 0xFF,
};

inline constexpr size_t TUNE_OC_THREAD_COUNT = 16;

struct [[gnu::packed]] TUNE_OC_CPU_BLOCK {
  TUNE_OC_RECORD Frequency;
  TUNE_OC_RECORD FrequencyReadout;
  TUNE_OC_RECORD FabricFrequency;
  TUNE_OC_RECORD FabricFrequencyReadout;
  TUNE_OC_RECORD ThreadFrequency[TUNE_OC_THREAD_COUNT];
  uint8_t Reserved480[120];
  TUNE_OC_RECORD ThreadCount;
  uint8_t Reserved624[192];
  TUNE_OC_RECORD GraphicsFrequency;
  TUNE_OC_RECORD GraphicsVoltage;
  uint8_t Reserved864[24];
  TUNE_OC_RECORD MemoryInterfaceVoltage;
  uint8_t Reserved912[21];
  uint8_t FrequencyLock;  // bit 0: the readout does not follow the frequency option
  uint8_t Reserved934[8];
  uint16_t FrequencyOffset;
  uint8_t Reserved944;
  uint8_t HasGraphics;
  uint8_t Reserved946[137];
  uint32_t Signature;
  uint32_t MicrocodeLevel;
  uint32_t CoreMask;
  uint8_t Reserved1095[4];
  uint8_t BoostOption;
  uint8_t PackageClass;
  uint8_t Reserved1101[2];
  TUNE_CPU_VARIANT Variant;
  uint8_t Reserved1104[11];
  uint8_t DieKind;          // 1 and 2 are dies that must not be overvolted
  uint8_t PmicRangeLocked;  // the modules' PMICs must not enter their high-voltage mode
  uint8_t Built;
};
static_assert(sizeof(TUNE_OC_CPU_BLOCK) == 1118);
static_assert(offsetof(TUNE_OC_CPU_BLOCK, GraphicsFrequency) == 816 && offsetof(TUNE_OC_CPU_BLOCK, HasGraphics) == 945);
static_assert(offsetof(TUNE_OC_CPU_BLOCK, Variant) == 1103 && offsetof(TUNE_OC_CPU_BLOCK, DieKind) == 1115);

// What the caller of MeasureCpu asks for, and the answers. Of each record only Scale and Value are filled.
struct [[gnu::packed]] TUNE_OC_CPU_INFO {
  uint8_t Reserved0[624];
  TUNE_OC_RECORD BaseClock;  // kHz, as measured
  uint8_t Reserved648[96];
  TUNE_OC_RECORD Reference;
  TUNE_OC_RECORD Frequency;  // kHz: nominal going into a measurement, as measured after it
  uint8_t Reserved792[20];
  uint32_t Temperature;
  uint8_t Reserved816[119];
  uint8_t MeasureBaseClock;
  uint8_t PresetReference;
  uint8_t FillFrequency;
  uint8_t LongMeasurement;
  uint8_t PresetReferenceAgain;
  uint8_t SettleFirst;
};
static_assert(offsetof(TUNE_OC_CPU_INFO, BaseClock.Value) == 644 && offsetof(TUNE_OC_CPU_INFO, Frequency) == 768);
static_assert(offsetof(TUNE_OC_CPU_INFO, Temperature) == 812 && offsetof(TUNE_OC_CPU_INFO, SettleFirst) == 940);

constexpr bool HasVoltageLimitedDie(const TUNE_OC_CPU_BLOCK& cpu) { return cpu.DieKind == 1 || cpu.DieKind == 2; }

// Profile 0 is the modules' JEDEC setting.
inline constexpr size_t TUNE_OC_PROFILE_COUNT = 6;
// This status and above, the all-ones of an erased or damaged word among them.
inline constexpr uint32_t TUNE_OC_PROFILE_UNUSABLE = 6;

struct [[gnu::packed]] TUNE_OC_MEMORY_BLOCK {
  uint32_t Reserved0;
  TUNE_OC_RECORD Speed;  // MT/s
  TUNE_OC_RECORD SpeedReadout;
  TUNE_OC_RECORD BaseClock;
  TUNE_OC_RECORD Voltage;
  TUNE_OC_RECORD ControllerVoltage;
  uint8_t Reserved124[24];
  uint32_t ProfileStatus[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileSpeed[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileBaseClock[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileVdd[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileVddq[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileVpp[TUNE_OC_PROFILE_COUNT];
  TUNE_OC_RECORD ProfileControllerVoltage[TUNE_OC_PROFILE_COUNT];
  uint8_t VddPresent[TUNE_OC_PROFILE_COUNT];
  uint8_t VddqPresent[TUNE_OC_PROFILE_COUNT];
  uint8_t VppPresent[TUNE_OC_PROFILE_COUNT];
  uint8_t Reserved1054[6];
  uint32_t AdjustableProfile;  // the profile whose speed Option replaces, 0 for none
  TUNE_OC_RECORD Option;
  uint32_t ProfileKey;
  uint32_t TimingModeKey;
  uint8_t Reserved1096[4];
  uint8_t Trained;
  uint8_t Reserved1101;
  uint64_t AppliedVoltages;  // cleared whenever the stored voltages are imported
  uint8_t RulesOverrideProfile;
  uint8_t Reserved1111;
  uint32_t IcCode;  // vendor in bits 31-24, die in bits 23-16, flags below
  uint8_t Reserved1116;
  uint8_t IcVariant;
  uint8_t Reserved1118;
  uint32_t BoostProfile;
  uint8_t BoostLevel;
};
static_assert(sizeof(TUNE_OC_MEMORY_BLOCK) == 1124);
static_assert(offsetof(TUNE_OC_MEMORY_BLOCK, ProfileVdd) == 460 && offsetof(TUNE_OC_MEMORY_BLOCK, VddPresent) == 1036);
static_assert(offsetof(TUNE_OC_MEMORY_BLOCK, Option) == 1064 && offsetof(TUNE_OC_MEMORY_BLOCK, IcCode) == 1112);

// Indexed by SETUP_TIMING, then by half.
struct [[gnu::packed]] TUNE_OC_TIMING_SET {
  TUNE_OC_SHORT_RECORD Timings[SETUP_TIMING_COUNT][SETUP_TIMING_SET_COUNT];
};
static_assert(sizeof(TUNE_OC_TIMING_SET) == 896);

struct [[gnu::packed]] TUNE_OC_TIMING_BLOCK {
  TUNE_OC_TIMING_SET Profiles[TUNE_OC_PROFILE_COUNT];
};

// Three blocks that the driver only carries from one boot phase to the next.
struct TUNE_OC_EXTRA_BLOCK {
  uint8_t Bytes[6];
};
struct TUNE_OC_EXTRA_CURRENT_BLOCK {
  uint8_t Bytes[1];
};
struct TUNE_OC_CARRIED_BLOCK {
  uint8_t Bytes[1152];
};

struct [[gnu::packed]] TUNE_OC_POPULATION_BLOCK {
  uint8_t Reserved0[24];
  TUNE_OC_RECORD DimmSize[SETUP_DIMM_COUNT];  // MB; 0 or all ones for an empty slot
  uint8_t Reserved120[96];
  uint8_t ChannelDimmCount[2];
  uint8_t DimmCount;
  uint8_t Reserved219;
  uint8_t Ranks[SETUP_DIMM_COUNT];
  uint8_t Reserved224[1301];
};
static_assert(sizeof(TUNE_OC_POPULATION_BLOCK) == 1525 && offsetof(TUNE_OC_POPULATION_BLOCK, Ranks) == 220);

// A register write that is left to the board controller.
inline constexpr uint32_t TUNE_SMBUS_DEFERRED_TAG = 0x00800080;
inline constexpr uint8_t TUNE_SMBUS_DEFERRED_KIND_MASK = 0xF0;

struct [[gnu::packed]] TUNE_SMBUS_DEFERRED {
  uint32_t Tag;
  uint8_t Kind;
  uint8_t Device;
  uint8_t Register;
  uint8_t Value;
  uint8_t PreviousValue;
  uint8_t Reserved[7];
};
static_assert(sizeof(TUNE_SMBUS_DEFERRED) == 16);

inline constexpr size_t TUNE_OC_BOARD_RECORD_LIMIT = 30;

struct [[gnu::packed]] TUNE_OC_BOARD_RECORD_BLOCK {
  uint16_t Count;
  uint16_t Reserved;
  TUNE_SMBUS_DEFERRED Records[TUNE_OC_BOARD_RECORD_LIMIT];
};
static_assert(sizeof(TUNE_OC_BOARD_RECORD_BLOCK) == 484);

// The selections that travel from one boot phase to the next. A preset selector of 0 selects none.
struct TUNE_OC_SELECTIONS {
  uint8_t Profile;
  uint8_t PresetA;
  uint8_t Secondary;
  uint8_t PresetB;
  SETUP_TIMING_MODE TimingMode;
};

struct [[gnu::packed]] TUNE_OC_PRESET {
  uint8_t Reserved[1508];
  TUNE_OC_RECORD MemorySpeed;
  TUNE_OC_RECORD MemoryVoltage;
  uint32_t BaseClock;  // hundredths of a MHz
};
static_assert(sizeof(TUNE_OC_PRESET) == 1560 && offsetof(TUNE_OC_PRESET, MemoryVoltage.Value) == 1552);

// The entries of the first preset table are four bytes longer than the second's.
struct [[gnu::packed]] TUNE_OC_PRESET_A {
  TUNE_OC_PRESET Preset;
  uint8_t Reserved1560[4];
};
static_assert(sizeof(TUNE_OC_PRESET_A) == 1564);

// Bits of the flag word that TUNE_OC_DATA_INTERFACE's SetFlags and GetFlags reach.
inline constexpr uint32_t TUNE_OC_IO_VOLTAGE_CHANGED = 0x01;
inline constexpr uint32_t TUNE_OC_PMIC_RANGE_WRITTEN = 0x02;
inline constexpr uint32_t TUNE_OC_RESET_DEFERRED = 0x100000;
