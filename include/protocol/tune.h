// TUNE_PROTOCOL: the board's voltages, clocks, sensors, fans, watchdogs and overclocking data.
//
// Take a sub-interface from GetInterface (or TuneInterface below) and pass its Context as the first argument of every
// slot. EFI_UNSUPPORTED means that the item, block, key or kind is not served, or that its hardware did not answer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/oc_data.h"
#include "uefi/base.h"

inline constexpr EFI_GUID gTuneProtocolGuid = Guid("F2BB8606-47E2-4B26-86F7-3EEED25A7F47");

// Markers without an interface, each installed once its part works.
inline constexpr EFI_GUID gTuneVoltageReadyGuid = Guid("518DC645-8786-4D1D-F992-9325286326CA");
inline constexpr EFI_GUID gTuneMonitorReadyGuid = Guid("6472EA43-56A3-4966-FAAF-1FCFB4B7F80E");
inline constexpr EFI_GUID gTuneClockReadyGuid = Guid("ED7A0898-A4B6-45FF-DABB-54DE2AF4EF6F");
inline constexpr EFI_GUID gTuneGuardReadyGuid = Guid("C6128A30-C736-42F8-4ABB-09C36CE8B0CD");
inline constexpr EFI_GUID gTuneQueryReadyGuid = Guid("28F0CD7C-D4B6-4858-049C-02E02EE942E7");
inline constexpr EFI_GUID gTuneOcDataReadyGuid = Guid("1F9AF806-C08E-4E51-3B86-543C41454F57");

struct TUNE_PROTOCOL;

template <typename... Arguments>
using TUNE_SLOT = EFI_STATUS (*)(TUNE_PROTOCOL* context, Arguments...);

enum TUNE_INTERFACE_TYPE : uint32_t {
  TUNE_INTERFACE_VOLTAGE = 0,
  TUNE_INTERFACE_MONITOR = 1,
  TUNE_INTERFACE_CLOCK = 2,
  TUNE_INTERFACE_GUARD = 3,
  TUNE_INTERFACE_QUERY = 5,
  TUNE_INTERFACE_OC_DATA = 6,
};

// ---- Voltages ----

// Voltages count 10 microvolts. An offset is biased, and a named option is its number above TUNE_VALUE_OPTION.
inline constexpr uint32_t TUNE_VALUE_PER_VOLT = 100000;
inline constexpr uint32_t TUNE_VALUE_ZERO_OFFSET = 0x7FFFFFFF;
inline constexpr uint32_t TUNE_VALUE_OPTION = 0x80000000;
inline constexpr uint32_t TUNE_VALUE_NORMAL = 0xFFFFFFFD;
inline constexpr uint32_t TUNE_VALUE_AUTO = 0xFFFFFFFE;

// The ids are the same on every board; a board serves only those that it has hardware for.
enum TUNE_VOLTAGE_ID : uint32_t {
  TUNE_VOLTAGE_BOARD_REVISION = 0,
  TUNE_VOLTAGE_CPU = 2,
  TUNE_VOLTAGE_CPU_OFFSET = 3,
  TUNE_VOLTAGE_CPU_1V8 = 6,
  TUNE_VOLTAGE_SOC = 7,
  TUNE_VOLTAGE_SOC_OFFSET = 8,
  TUNE_VOLTAGE_CHIPSET_CORE = 9,
  TUNE_VOLTAGE_REFERENCE_A = 10,
  TUNE_VOLTAGE_MEMORY = 13,
  TUNE_VOLTAGE_MEMORY_IO = 14,
  TUNE_VOLTAGE_REFERENCE_B = 15,
  TUNE_VOLTAGE_TERMINATION_A = 17,
  TUNE_VOLTAGE_TERMINATION_B = 20,
  TUNE_VOLTAGE_CPU_STANDBY = 22,
  TUNE_VOLTAGE_DIMM_VDD = 23,   // to 26, one for each module
  TUNE_VOLTAGE_DIMM_VDDQ = 27,  // to 30
  TUNE_VOLTAGE_DIMM_VPP = 31,   // to 34
  TUNE_VOLTAGE_STANDBY_1V8 = 35,
  TUNE_VOLTAGE_CHIPSET_1V8 = 36,
  TUNE_VOLTAGE_CHIPSET2_CORE = 37,
  TUNE_VOLTAGE_CHIPSET_STANDBY = 38,
  TUNE_VOLTAGE_CHIPSET2_STANDBY = 39,
  TUNE_VOLTAGE_CPU_LOAD_LINE = 40,
  TUNE_VOLTAGE_SOC_LOAD_LINE = 41,
  TUNE_VOLTAGE_IO_SWITCH = 42,
  TUNE_VOLTAGE_IO = 43,
  TUNE_VOLTAGE_BOARD_SWITCH = 46,  // to 48
  TUNE_VOLTAGE_AUX_LEVEL = 49,
  TUNE_VOLTAGE_AUX_SWITCH = 50,
  TUNE_VOLTAGE_FAN_POWER = 51,    // to 58, one for each fan header
  TUNE_VOLTAGE_GPIO_SWITCH = 59,  // and 60
  TUNE_VOLTAGE_NONE = 61,
};

// The id of the index-th member of a run of like items.
constexpr TUNE_VOLTAGE_ID TuneVoltageId(TUNE_VOLTAGE_ID first, uint32_t index) {
  return static_cast<TUNE_VOLTAGE_ID>(first + index);
}

struct TUNE_VOLTAGE_REQUEST {
  TUNE_VOLTAGE_ID Item;
  uint32_t Value;
};

// Any value that is not listed applies the same items as TUNE_APPLY_ALL.
enum TUNE_APPLY_MODE : uint32_t {
  TUNE_APPLY_ALL = 0,
  TUNE_APPLY_BOARD_RAILS = 0xA55A0001,  // everything but the memory rails
  TUNE_APPLY_LATE = 0xA55A0002,         // also the items that wait for this mode
  TUNE_APPLY_MEMORY_IO = 0xA55A0004,
  TUNE_APPLY_NOTHING = 0xA55A0005,
};

struct TUNE_APPLY_CONTEXT {
  uint32_t Reserved;
  TUNE_APPLY_MODE Mode;
};

struct TUNE_VOLTAGE_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_VOLTAGE;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<> PrepareBackends;
  TUNE_SLOT<TUNE_VOLTAGE_REQUEST*> GetItem;
  TUNE_SLOT<TUNE_VOLTAGE_REQUEST*> SetItem;  // answers the value read back
  TUNE_SLOT<> SioPrepare;
  TUNE_SLOT<const TUNE_APPLY_CONTEXT*> ApplySetup;
  // Whether an item's automatic value is its plain default. TUNE_VOLTAGE_NONE asks about the item queried last.
  TUNE_SLOT<TUNE_VOLTAGE_ID, void* /* reserved */, uint8_t* /* isDefault */> CheckRules;
  TUNE_SLOT<TUNE_VOLTAGE_REQUEST*> DefaultCode;  // Value: entry in, (register << 8) | device out
  TUNE_SLOT<TUNE_VOLTAGE_REQUEST*> GetStatusByte;
  TUNE_SLOT<> Reserved10;
  TUNE_SLOT<> Finish;
  TUNE_SLOT<> PublishTuningBlock;
  TUNE_SLOT<const uint8_t*> StoreByte[6];
  TUNE_SLOT<const uint8_t*> StoreTwoBytes;
};

// ---- Hardware monitor ----

// A reading is Value / Divisor in volts, degrees Celsius or revolutions per minute.
struct TUNE_MONITOR_REQUEST {
  uint32_t Item;
  uint64_t Value;
  uint32_t Divisor;
};
static_assert(sizeof(TUNE_MONITOR_REQUEST) == 24);

struct TUNE_MONITOR_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_MONITOR;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<> Reserved2;
  TUNE_SLOT<> ApplySensorVariable;
  TUNE_SLOT<> Reserved4;
  TUNE_SLOT<TUNE_MONITOR_REQUEST*> GetItem;
  TUNE_SLOT<const TUNE_MONITOR_REQUEST*> SetItem;
};

// ---- Base clock ----

enum TUNE_CLOCK_ID : uint32_t {
  TUNE_CLOCK_BASE = 0,
  TUNE_CLOCK_RATIO_A = 1,
  TUNE_CLOCK_RATIO_B = 2,
  TUNE_CLOCK_READOUT = 3,  // the base clock that results from the other three
  TUNE_CLOCK_FABRIC = 5,
  TUNE_CLOCK_PCIE = 11,
  TUNE_CLOCK_NONE = 12,
};

// Clock values below 2 are not frequencies. In a Set they ask for the stored setting and for the default.
inline constexpr uint32_t TUNE_CLOCK_AUTO = 0;
inline constexpr uint32_t TUNE_CLOCK_MANUAL = 1;

struct TUNE_CLOCK_REQUEST {
  TUNE_CLOCK_ID Item;
  uint32_t Value;      // Value / Scale is MHz
  uint32_t Scale;      // 100 on this board
  uint32_t Reference;  // the item's default
};

struct TUNE_CLOCK_FLUSH_REQUEST {
  TUNE_CLOCK_REQUEST Request;
  uint8_t SuppressReset;
};

struct TUNE_CLOCK_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_CLOCK;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> GetCurrent;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> GetStored;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> Set;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> Op3;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> Op2;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> Op4;
  TUNE_SLOT<const TUNE_CLOCK_FLUSH_REQUEST*> FlushQueue;
  // These two answer EFI_UNSUPPORTED even when they moved the bound.
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> SetUpperBound;
  TUNE_SLOT<TUNE_CLOCK_REQUEST*> SetLowerBound;
};

// ---- Watchdogs and the boot-failure guard ----

enum TUNE_GUARD_KIND : uint32_t {
  TUNE_GUARD_SUPER_IO = 0,
  TUNE_GUARD_WATCHDOG_GROUP = 2,
  TUNE_GUARD_CLOCK_GENERATOR = 3,
  TUNE_GUARD_RAIL_DEVICES = 4,
  TUNE_GUARD_START_COUNTER = 5,
  TUNE_GUARD_WAIT = 6,
  TUNE_GUARD_ALL = 8,
};

inline constexpr uint32_t TUNE_GUARD_MICROSECONDS = 0x80000000;  // in the value of a wait

struct TUNE_GUARD_REQUEST {
  TUNE_GUARD_KIND Kind;
  uint32_t Value;  // milliseconds
};

struct TUNE_GUARD_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_GUARD;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<const TUNE_GUARD_REQUEST*> Start;
  TUNE_SLOT<const TUNE_GUARD_REQUEST*> Stop;
  TUNE_SLOT<const TUNE_GUARD_REQUEST*> Trigger;
  TUNE_SLOT<const TUNE_GUARD_REQUEST*> Check;
  TUNE_SLOT<const TUNE_GUARD_REQUEST*> Clear;
  TUNE_SLOT<> BootCheck;
  TUNE_SLOT<> Failed;       // EFI_TIMEOUT after a failed start
  TUNE_SLOT<> NotePending;  // EFI_TIMEOUT while the user has yet to hear of overridden settings
  // These two do their work and answer EFI_UNSUPPORTED.
  TUNE_SLOT<> Acknowledge;
  TUNE_SLOT<> Commit;
};

// ---- Queries by "Setup" offset ----

enum TUNE_QUERY_OP : uint32_t { TUNE_QUERY_OP_QUERY = 0, TUNE_QUERY_OP_SET = 1 };

enum TUNE_QUERY_CODE : uint32_t {
  TUNE_QUERY_MINIMUM = 0xAA00,
  TUNE_QUERY_MAXIMUM = 0xAA01,
  TUNE_QUERY_STEP = 0xAA02,
  TUNE_QUERY_DEFAULT = 0xAA03,
  TUNE_QUERY_ATTRIBUTES = 0xAA04,
  TUNE_QUERY_VALIDATE = 0xAA05,
  TUNE_QUERY_INDEX_TO_VALUE = 0xAA06,
  TUNE_QUERY_VALUE_TO_INDEX = 0xAA07,
  TUNE_QUERY_TEXT_TO_INDEX = 0xAA08,
};

enum TUNE_ITEM_KIND : uint8_t { TUNE_ITEM_KIND_OC_DATA = 10, TUNE_ITEM_KIND_CLOCK = 12, TUNE_ITEM_KIND_VOLTAGE = 15 };

inline constexpr uint32_t TUNE_FLAG_ANSWERED = 0x01;
inline constexpr uint32_t TUNE_FLAG_ATTRIBUTES = 0x02;  // Scale, Divisor and Digits are given
inline constexpr uint32_t TUNE_FLAG_FRACTION = 0x04;
inline constexpr uint32_t TUNE_FLAG_UNIT = 0x08;
inline constexpr uint32_t TUNE_FLAG_TEXT = 0x10;
inline constexpr uint32_t TUNE_FLAG_NAMED = 0x30;  // Text stands in place of the value
inline constexpr uint32_t TUNE_FLAG_SIGNED = 0x40;
inline constexpr uint32_t TUNE_FLAG_HAS_DEPENDANTS = 0x80;  // never seen by the caller of Item
inline constexpr uint32_t TUNE_FLAG_LISTED = 0x400;
inline constexpr uint32_t TUNE_FLAG_LISTED_ON_CHANGE = 0x800;
inline constexpr uint32_t TUNE_FLAG_LISTING_CLASSES = TUNE_FLAG_LISTED | TUNE_FLAG_LISTED_ON_CHANGE;
inline constexpr uint32_t TUNE_FLAG_QUIET = 0x1000;
inline constexpr uint32_t TUNE_FLAG_NO_NORMAL = 0x2000;
inline constexpr uint32_t TUNE_FLAG_MARKED = 0x8000;

// A listing writes only the fields that apply to the item.
struct [[gnu::packed]] TUNE_ITEM_RECORD {
  uint16_t QuestionId;
  uint32_t ValueMask;  // bit 0: Default is given; bit 1: so is SecondDefault
  uint8_t Reserved6[8];
  uint32_t Default;
  uint32_t SecondDefault;
  uint32_t Reserved22;
  uint32_t Scale;
  uint32_t Divisor;
  uint32_t Digits;
  const char16_t* Text;
  const char16_t* Unit;
  uint32_t Flags;
  uint32_t Format;
};
static_assert(sizeof(TUNE_ITEM_RECORD) == 62 && offsetof(TUNE_ITEM_RECORD, Unit) == 46);

// No listing writes more records than this.
inline constexpr size_t TUNE_ITEM_RECORD_LIMIT = 160;

struct [[gnu::packed]] TUNE_QUERY_REQUEST {
  TUNE_QUERY_OP Op;
  uint32_t Key;  // SETUP_KEY of the option
  TUNE_QUERY_CODE Code;
  uint32_t Index;
  uint32_t Value;
  uint8_t Reserved[8];
  uint32_t Scale;
  uint32_t Divisor;
  uint32_t Digits;
  const char16_t* Text;
  const char16_t* Unit;
  const char16_t* InputText;
  TUNE_ITEM_KIND Kind;
  uint32_t Flags;
  uint32_t Count;  // listings append at Records[Count]
  TUNE_ITEM_RECORD* Records;
};
static_assert(offsetof(TUNE_QUERY_REQUEST, Flags) == 0x41 && offsetof(TUNE_QUERY_REQUEST, Records) == 0x49);

struct TUNE_QUERY_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_QUERY;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<TUNE_QUERY_REQUEST*> Item;
  TUNE_SLOT<TUNE_QUERY_REQUEST*> SetItemByQuestion;
  TUNE_SLOT<TUNE_QUERY_REQUEST*> ListItemsAll;
  TUNE_SLOT<TUNE_QUERY_REQUEST*> ListItems;
};

// ---- Overclocking data ----

struct TUNE_OC_REQUEST {
  TUNE_OC_BLOCK Block;
  uint32_t Key;  // SETUP_KEY of the field
  uint32_t Value;
  uint32_t Reserved;
  void* Buffer;  // as large as the block
};
static_assert(sizeof(TUNE_OC_REQUEST) == 24);

struct TUNE_OC_DATA_INTERFACE {
  static constexpr TUNE_INTERFACE_TYPE kType = TUNE_INTERFACE_OC_DATA;
  TUNE_PROTOCOL* Context;
  TUNE_SLOT<> Reserved0;
  TUNE_SLOT<> Init;
  TUNE_SLOT<TUNE_OC_REQUEST*> SetBlock;
  TUNE_SLOT<TUNE_OC_REQUEST*> GetBlock;
  TUNE_SLOT<TUNE_OC_REQUEST*> Reserved4;
  TUNE_SLOT<TUNE_OC_REQUEST*> Reserved5;
  TUNE_SLOT<TUNE_OC_REQUEST*> SetField;
  TUNE_SLOT<TUNE_OC_REQUEST*> GetField;
  TUNE_SLOT<TUNE_OC_REQUEST*> ImportSetupBlock;
  TUNE_SLOT<TUNE_OC_REQUEST*> BuildCpuDefinitions;
  TUNE_SLOT<TUNE_OC_REQUEST*> CheckBlock;
  TUNE_SLOT<TUNE_OC_REQUEST*> ApplyBlock;
  TUNE_SLOT<TUNE_OC_REQUEST*> ReadCurrent;
  TUNE_SLOT<TUNE_OC_REQUEST*> WriteCurrent;
  TUNE_SLOT<TUNE_OC_REQUEST*> MeasureCpu;
  TUNE_SLOT<TUNE_OC_REQUEST*> ApplyCpuOptions;
  TUNE_SLOT<TUNE_OC_REQUEST*> Reserved16;
  TUNE_SLOT<TUNE_OC_REQUEST*> Reserved17;
  TUNE_SLOT<TUNE_OC_REQUEST*> SetFlags;
  TUNE_SLOT<TUNE_OC_REQUEST*> GetFlags;
};

// ---- The protocol ----

inline constexpr uint32_t TUNE_STATUS_PRIMARY = 0x01;
inline constexpr uint32_t TUNE_STATUS_VOLTAGE = 0x06;
inline constexpr uint32_t TUNE_STATUS_OC_DATA = 0x04;
inline constexpr uint32_t TUNE_STATUS_GUARD = 0x08;
inline constexpr uint32_t TUNE_STATUS_CLOCK = 0x10;
inline constexpr uint32_t TUNE_STATUS_MONITOR = 0x20;
// Set by callers: voltages jump to their target, and rail device writes are left to the board controller.
inline constexpr uint32_t TUNE_STATUS_DIRECT = 0x40;
inline constexpr uint32_t TUNE_STATUS_DEFER_RESET = 0x80;

inline constexpr uint32_t TUNE_STATUS2_INSTALLED = 0x08;

struct TUNE_PROTOCOL {
  TUNE_SLOT<void** /* subInterface */, TUNE_INTERFACE_TYPE> GetInterface;
  EFI_GUID ProtocolGuid;
  uint64_t Reserved018[7];
  TUNE_VOLTAGE_INTERFACE Voltage;
  uint64_t Reserved0F8;
  TUNE_MONITOR_INTERFACE Monitor;
  uint64_t Reserved140;
  TUNE_CLOCK_INTERFACE Clock;
  uint64_t Reserved1A8;
  TUNE_GUARD_INTERFACE Guard;
  uint64_t Reserved218;
  TUNE_QUERY_INTERFACE Query;
  uint64_t Reserved258;
  TUNE_OC_DATA_INTERFACE OcData;
  uint64_t Reserved308[2];
  EFI_STATUS (*Install)(void* reserved, TUNE_PROTOCOL* protocol);
  uint32_t Status;
  uint32_t Status2;
  TUNE_SLOT<uint32_t> SetStatus;
  uint32_t (*GetStatus)(TUNE_PROTOCOL* protocol);
  TUNE_SLOT<uint32_t /* andMask */, uint32_t /* orBits */> ModifyStatus;
  TUNE_SLOT<uint32_t> SetStatus2;
  uint32_t (*GetStatus2)(TUNE_PROTOCOL* protocol);
  TUNE_SLOT<uint32_t /* andMask */, uint32_t /* orBits */> ModifyStatus2;
  TUNE_SLOT<> Prepare;
  TUNE_SLOT<> FillInitSlots;
  uint32_t PmBase;
  uint32_t SmbusBase;
  uint32_t AuxIoBase;
  uint32_t Reserved374;
  uint32_t VoltageFlags;
  uint32_t BoardRevision;
};
static_assert(offsetof(TUNE_PROTOCOL, Voltage) == 0x050 && offsetof(TUNE_PROTOCOL, Monitor) == 0x100);
static_assert(offsetof(TUNE_PROTOCOL, Clock) == 0x148 && offsetof(TUNE_PROTOCOL, Guard) == 0x1B0);
static_assert(offsetof(TUNE_PROTOCOL, Query) == 0x220 && offsetof(TUNE_PROTOCOL, OcData) == 0x260);
static_assert(offsetof(TUNE_PROTOCOL, Install) == 0x318 && offsetof(TUNE_PROTOCOL, PmBase) == 0x368);
static_assert(sizeof(TUNE_PROTOCOL) == 0x380);

// The sub-interface of the given type, or null when the protocol does not serve it.
template <typename Interface>
Interface* TuneInterface(TUNE_PROTOCOL& tune) {
  void* subInterface = nullptr;
  tune.GetInterface(&tune, &subInterface, Interface::kType);
  return static_cast<Interface*>(subInterface);
}
