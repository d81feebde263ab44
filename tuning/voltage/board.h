// The tables that describe a board to the voltage engine: its rails and switches, where their register bits are, and
// the rules that adjust automatic values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lib/result.h"
#include "protocol/tune.h"
#include "tuning/revision_rule.h"
#include "tuning/storage.h"
#include "tuning/voltage/value_map.h"

struct TuneDriver;

enum class BusType : uint8_t {
  kSuperIo = 2,
  kRailDevice = 4,
  kNull = 5,
  kNullAlternate = 6,
  kFchGpio = 9,
  kSuperIo2 = 14,
  kPmic = 22,
  kRegulator = 23,
  kGpioBlock = 24,
};

enum class FieldKind : uint8_t {
  kInput = 0,
  kOutput = 1,
  kOpenDrain = 2,  // drives 0 or lets go
  kRegister = 3,
  kSpecialPin = 5,
};

inline constexpr uint8_t kWholeRegister = 0xFE;

// Some bits of an item's register code, and the pin or device register that holds them.
struct TUNE_REG_FIELD {
  BusType Bus;
  FieldKind Kind;
  uint8_t Pin = kWholeRegister;
  uint8_t Device = 0;
  uint8_t Register = 0;
  uint8_t LowBit = 0;
  uint8_t HighBit = 0;
  RevisionRule Revision = {};
  bool Inverted = false;
  bool Staged = false;       // the device keeps a boot setting, which counts as the default
  bool Offset = false;       // the regulator's offset register rather than its VID
  bool SharedGroup = false;  // a bit of the second Super I/O's shared register group rather than a pin
  bool BothSets = false;     // a staged or offset field that also serves the second register set

  constexpr uint32_t Mask() const { return (UINT32_MAX >> (31 - HighBit + LowBit)) << LowBit; }
  constexpr uint32_t Extract(uint32_t code) const { return (code & Mask()) >> LowBit; }
  constexpr uint32_t Insert(uint32_t code, uint32_t value) const {
    return (code & ~Mask()) | ((value << LowBit) & Mask());
  }
};

// One way in which an item can be fitted. Without a value map, the register code is the value.
struct TUNE_VOLTAGE_VARIANT {
  bool (*Detect)(const TuneDriver&) = nullptr;  // null always detects
  std::optional<uint32_t> Default;
  Result<uint32_t> (*ComputeDefault)(TuneDriver&, TUNE_VOLTAGE_ID) = nullptr;  // when there is no fixed one
  std::span<const TUNE_VALUE_SEGMENT> Segments;
};

enum class PmicRail : uint8_t { kNone, kVdd, kVddq, kVpp };

struct VoltageOptions {
  bool AppliedAtBoot = false;
  bool AppliedLate = false;  // only in TUNE_APPLY_LATE
  bool NoRamp = false;
  bool LoadLine = false;
  PmicRail Rail = PmicRail::kNone;

  // The items of a group have fields in two register sets, of which one is live at a time.
  uint8_t Group = 0;
  bool GroupMember = false;  // the group's I/O voltage follows this item
  bool Unpaired = false;     // its ramp leaves the other register set alone
};

struct TUNE_VOLTAGE_ITEM {
  TUNE_VOLTAGE_ID Id;
  uint8_t Class = 0;  // the boot apply runs the classes in ascending order
  std::span<const TUNE_VOLTAGE_VARIANT> Variants;
  std::span<const TUNE_REG_FIELD> Fields;
  std::optional<TUNE_STORAGE_DESCRIPTOR> Storage = {};
  VoltageOptions Options = {};
  std::span<const char16_t* const> Names = {};  // by position in the value map
};

// Adjusts an item's automatic value when the memory runs fast enough.
struct TUNE_VOLTAGE_RULE {
  enum Combination : uint8_t { kAtLeast, kAtMost, kForce };

  TUNE_VOLTAGE_ID Item;
  uint32_t Value;
  Combination Combine = kAtLeast;
  bool Relative = false;  // Value is added to the value so far
  bool Doubled = false;
  bool LateOnly = false;  // only in TUNE_APPLY_LATE, and only while the I/O voltage is unchanged
  uint32_t MinimumSpeed = 0;
  uint32_t MinimumOverclock = 0;  // MT/s above the modules' default speed
  uint8_t MinimumLevel = 0;
  bool (*Condition)(const TuneDriver&) = nullptr;
};

// A pin that no item owns but that is set up at start.
struct PinPreset {
  enum Direction : uint8_t { kInput, kOutput, kNative };

  uint8_t Pin;
  Direction Mode;
  bool Level = false;
  bool PullUp = false;
  bool PullDown = false;  // on a Super I/O pin: the set's second pull register
};

struct VoltageBoard {
  std::span<const TUNE_VOLTAGE_ITEM> Items;
  std::span<const TUNE_VOLTAGE_RULE> Rules = {};
  std::span<const TUNE_VOLTAGE_ID> ExcludedMembers = {};  // group members that are held at their default
  std::span<const PinPreset> SuperIoPins = {};
  std::span<const PinPreset> SuperIo2Pins = {};
  std::span<const PinPreset> FchPins = {};
  std::span<const PinPreset> GpioBlockPins = {};
};

extern const VoltageBoard kVoltageBoard;
