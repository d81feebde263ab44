// The voltage engine: regulators, memory PMICs and board switches as numbered items.
//
// An item's value maps to a register code (value_map.h), whose bits lie in fields that the bus back ends read and
// write (backends/). Every failure is EFI_UNSUPPORTED.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "lib/result.h"
#include "protocol/tune.h"
#include "tuning/voltage/board.h"

// Bits of TUNE_PROTOCOL::VoltageFlags.
inline constexpr uint32_t kSecondRegisterSet = 0x02;
inline constexpr uint32_t kFirstApplyPass = 0x08;
inline constexpr uint32_t kSelectionsStale = 0x10;
inline constexpr uint32_t kBackendsReady = 0x20;
inline constexpr uint32_t kKeepIoVoltage = 0x40;
inline constexpr uint32_t kIoVoltageChanged = 0x80;

// An item together with the variant that this board has fitted.
struct VoltageSelection {
  const TUNE_VOLTAGE_ITEM* Item;
  const TUNE_VOLTAGE_VARIANT* Variant;

  bool HasMap() const { return !Variant->Segments.empty(); }
  ValueMap Map() const { return ValueMap(Variant->Segments); }
};

template <typename T>
using PerVoltageItem = std::array<T, TUNE_VOLTAGE_NONE>;

struct VoltageState {
  const VoltageBoard* Board;
  PerVoltageItem<VoltageSelection> Selections{};
  PerVoltageItem<std::optional<uint32_t>> Defaults{};
  TUNE_VOLTAGE_ID LastQueried = TUNE_VOLTAGE_NONE;

  // What the boot apply found out.
  TUNE_APPLY_MODE ApplyMode = TUNE_APPLY_ALL;
  PerVoltageItem<uint32_t> ExplicitValues{};  // 0 where the user chose none
  PerVoltageItem<bool> LeftAutomatic{};       // reference rails that it did not write
};

// ---- Items (items.cpp) ----

Result<VoltageSelection> TuneVoltageSelectItem(TuneDriver& driver, TUNE_VOLTAGE_ID id);
Result<uint32_t> TuneVoltageDefault(TuneDriver& driver, TUNE_VOLTAGE_ID id);
void TuneVoltageInvalidateCaches(TuneDriver& driver);

// ---- Stored settings and queries (query.cpp) ----

// The stored setting as a value, TUNE_VALUE_AUTO or TUNE_VALUE_NORMAL, from the copy of "Setup" that is loaded.
Result<uint32_t> TuneVoltageReadStored(TuneDriver& driver, TUNE_VOLTAGE_ID id);
Result<uint32_t> TuneVoltageValueToIndex(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t value);

std::optional<uint32_t> TuneVoltageFindItem(TuneDriver& driver, uint32_t key);
EFI_STATUS TuneVoltageQuery(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request);
EFI_STATUS TuneVoltageListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing);

// ---- Hardware (access.cpp) ----

// Writing a default hands a regulator back to its boot setting instead of overriding it with the same value.
enum class WriteIntent : uint8_t { kValue, kDefault };

bool TuneVoltageFieldApplies(const TuneDriver& driver, const TUNE_VOLTAGE_ITEM& item, const TUNE_REG_FIELD& field);
Result<uint32_t> TuneVoltageRead(TuneDriver& driver, TUNE_VOLTAGE_ID id);
Result<uint32_t> TuneVoltageBootValue(TuneDriver& driver, TUNE_VOLTAGE_ID id);
// The target is first raised onto the item's value map, or lowered to the map's last value.
EFI_STATUS TuneVoltageWriteRamped(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t target,
                                  WriteIntent intent = WriteIntent::kValue);

// ---- Automatic values (auto_value.cpp) ----

struct AutomaticValue {
  uint32_t Value;
  bool IsDefault;  // neither the memory profile nor a rule had a say
};
Result<AutomaticValue> TuneVoltageAutoValue(TuneDriver& driver, TUNE_VOLTAGE_ID id);

// ---- Slots (apply.cpp, slots.cpp) ----

EFI_STATUS TuneVoltageApplySetup(TUNE_PROTOCOL* tune, const TUNE_APPLY_CONTEXT* context);
EFI_STATUS TuneVoltageInit(TUNE_PROTOCOL* tune);
