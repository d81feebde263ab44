// The fields of the two option records that the driver reads and writes, by name. Each build has a map from these names
// to where its own layout keeps them; a field that a layout lacks has width 0, and reads and writes of it do nothing.
#pragma once

#include <array>

#include "cpu_config/cbs/option_conventions.h"
#include "lib/bytes.h"
#include "record/setup_data.h"

enum class CbsField : uint8_t {
  PlatformValueA,  // u16, from the platform's configuration values
  PlatformValueB,
  PlatformValueC,
  ComboCbs,
  AcLossControl,
  ActiveMemoryTiming,
  MemoryTargetSpeed,
  GlobalCStateControl,
  SmtControl,
  Zen5GamingOptimizations,
  IgpuConfiguration,
  UmaFrameBufferSize,
  DgpuOnlyMode,
  SataMode,
  SecondSataMode,
  SataPort0,
  SataPort1,
  SataPort2,
  SataPort3,
  SecondSataPort0,
  SecondSataPort1,
  ProcessorCkDrive,
  ProcessorCaDrive,
  ProcessorCsDrive,
  ProcessorDqDrive,
  ProcessorDqsDrive,
  ProcessorOdtPullUp,  // the first of four data lanes' bytes
  ProcessorOdtPullUp1,
  ProcessorOdtPullUp2,
  ProcessorOdtPullUp3,
  ProcessorOdtPullDown,
  ProcessorDqPullUp,
  ProcessorDqPullDown,
  DramDqDrive,
  DramDqPullUp,
  DramDqPullUp1,
  DramDqPullUp2,
  DramDqPullUp3,
  DramDqPullDown,
  RttNomWr,
  RttNomRd,
  RttWr,
  RttPark,
  DqsRttPark,
  ProcessorCaOdt,
  ProcessorCkOdt,
  ProcessorCsOdt,
  ProcessorDqOdt,
  ProcessorDqsOdt,
  DfCstates,
  PowerDownEnable,
  Ecc,
  BankSwapMode,
  MemoryContextRestore,
  TxDfeTaps,
  RxDfeTaps,
  TrainingRuntimeReduction,
  Rx2dTrainOpt,
  Rx2dVoltageStep,
  Tx2dTrainOpt,
  Tx2dVoltageStep,
  MpmAttributeControl,
  Count
};

// The core mode, as AodField::CoreMode and the board's mode variable hold it.
inline constexpr uint8_t kCoreModeAllCcds = 0;
inline constexpr uint8_t kCoreModeFirstCcd = 1;  // only the first present CCD's cores run

enum class AodField : uint8_t {
  Size,
  CpuVoltage,
  CoresDisabled,
  Mode,
  RcdOverride,
  RcdOverrideSecond,
  ProcessorDataDrive,
  ProcessorOdt,
  DramDqDrive,
  RttNomWr,
  RttNomRd,
  RttWr,
  RttPark,
  DqsRttPark,
  DramDriveOverride,
  ClockMegahertz,
  ClockOption,
  InterfaceVoltageFlag,
  InterfaceVoltage,
  TerminationFlag,
  TerminationA,
  TerminationB,
  MemoryInterfaceFlag,
  MemoryInterfaceVoltage,
  FastTraining,
  SocVoltageFlag,
  SocVoltage,
  DramVoltageMode,
  DramVdd,
  DramVddq,
  MemoryIoVoltage,
  DramVpp,
  DramVppFlag,
  CcdCount,
  CoresPerCcd,
  CcdMask,
  CoreMasks,  // the first of AOD_CORE_MASK_COUNT bytes
  CoreMode,
  TrainingA,
  TrainingB,
  TrainingC,
  TrainingD,
  TrainingWord,
  TrainingByte,
  HighVddPmic,
  HighVddqPmic,
  VoltageOwner,
  RcdWrite,
  RcdRead,
  Count
};

struct FieldSpot {
  uint16_t Offset;
  uint8_t Width;  // 0: the layout has no such field
};

template <typename Field>
using FieldMap = std::array<FieldSpot, static_cast<size_t>(Field::Count)>;

// Where a field of a named struct sits.
#define FIELD_SPOT(record, member) \
  FieldSpot { static_cast<uint16_t>(offsetof(record, member)), static_cast<uint8_t>(sizeof(record::member)) }

// Builds a map from (field, spot) pairs; the fields not listed are absent.
template <typename Field, size_t N>
constexpr FieldMap<Field> MakeFieldMap(const std::pair<Field, FieldSpot> (&spots)[N]) {
  FieldMap<Field> map{};
  for (const auto& [field, spot] : spots) map[static_cast<size_t>(field)] = spot;
  return map;
}

// A record in memory, reached through its build's map. An empty view stands for a record that could not be read:
// tests of its fields are not met and writes go nowhere.
template <typename Field>
class RecordView {
 public:
  RecordView() = default;
  RecordView(MutableByteView bytes, const FieldMap<Field>& map) : bytes_(bytes), map_(&map) {}

  bool Present() const { return !bytes_.empty(); }
  MutableByteView Bytes() const { return bytes_; }

  bool Has(Field field, size_t index = 0) const {
    const FieldSpot spot = Spot(field);
    return Present() && spot.Width != 0 && bytes_.Holds(spot.Offset + index * spot.Width, spot.Width);
  }
  uint32_t Get(Field field, size_t index = 0) const {
    uint32_t value = 0;
    if (Has(field, index)) CopyMem(&value, At(field, index), Spot(field).Width);
    return value;
  }
  void Set(Field field, uint32_t value, size_t index = 0) {
    if (Has(field, index)) CopyMem(At(field, index), &value, Spot(field).Width);
  }
  bool Is(Field field, uint32_t value) const { return Has(field) && Get(field) == value; }
  // 0xFF, 0xFFFF or 0xFFFFFFFF by the field's width.
  bool IsAuto(Field field) const { return Has(field) && Get(field) == AutoValue(Spot(field).Width); }
  // Writes only while the field is automatic, so that a value the user chose wins.
  bool Fill(Field field, uint32_t value) {
    if (!IsAuto(field)) return false;
    Set(field, value);
    return true;
  }

  static constexpr uint32_t AutoValue(uint8_t width) { return width >= 4 ? UINT32_MAX : (1U << (8 * width)) - 1; }

 private:
  FieldSpot Spot(Field field) const { return map_ != nullptr ? (*map_)[static_cast<size_t>(field)] : FieldSpot{}; }
  uint8_t* At(Field field, size_t index) const {
    return bytes_.data() + Spot(field).Offset + index * Spot(field).Width;
  }

  MutableByteView bytes_{};
  const FieldMap<Field>* map_ = nullptr;
};

using AodRecord = RecordView<AodField>;

// Ctrl byte offset of each timing of a timing set, 0 for those that the record has not.
using TimingMap = std::array<uint16_t, SETUP_TIMING_COUNT>;

// Both layouts name their timings alike.
template <typename Record>
constexpr TimingMap TimingMapOf() {
  constexpr auto at = [](size_t offset) { return static_cast<uint16_t>(offset); };
  return {at(offsetof(Record, Tcl)),
          at(offsetof(Record, Trcd)),
          0,
          0,
          at(offsetof(Record, Trp)),
          at(offsetof(Record, Tras)),
          at(offsetof(Record, Trc)),
          at(offsetof(Record, Twr)),
          at(offsetof(Record, Tref)),
          at(offsetof(Record, Trfc1)),
          at(offsetof(Record, Trfc2)),
          at(offsetof(Record, TrfcSb)),
          at(offsetof(Record, Trtp)),
          at(offsetof(Record, TrrdL)),
          at(offsetof(Record, TrrdS)),
          at(offsetof(Record, Tfaw)),
          at(offsetof(Record, TwtrL)),
          at(offsetof(Record, TwtrS)),
          at(offsetof(Record, TrdrdScL)),
          at(offsetof(Record, TrdrdSc)),
          at(offsetof(Record, TrdrdSd)),
          at(offsetof(Record, TrdrdDd)),
          at(offsetof(Record, TwrwrScL)),
          at(offsetof(Record, TwrwrSc)),
          at(offsetof(Record, TwrwrSd)),
          at(offsetof(Record, TwrwrDd)),
          at(offsetof(Record, Twrrd)),
          at(offsetof(Record, Trdwr))};
}

inline constexpr uint8_t CBS_TIMING_AUTO = 0;
inline constexpr uint8_t CBS_TIMING_MANUAL = 1;

// The processor option record, with its timings: each a Ctrl byte followed by a u16 value.
class CbsRecord : public RecordView<CbsField> {
 public:
  // Where a timing's value sits behind its Ctrl byte.
  static constexpr size_t kValueOffset = offsetof(CBS_TIMING, Value);

  CbsRecord() = default;
  CbsRecord(MutableByteView bytes, const FieldMap<CbsField>& map, const TimingMap& timings)
      : RecordView(bytes, map), timings_(&timings) {}

  bool HasTiming(SETUP_TIMING timing) const { return Present() && (*timings_)[timing] != 0; }
  bool IsManual(SETUP_TIMING timing) const {
    return HasTiming(timing) && Bytes()[(*timings_)[timing]] == CBS_TIMING_MANUAL;
  }
  uint16_t Timing(SETUP_TIMING timing) const {
    return HasTiming(timing) ? LoadUnaligned<uint16_t>(&Bytes()[(*timings_)[timing] + kValueOffset]) : 0;
  }
  void SetCtrl(SETUP_TIMING timing, uint8_t ctrl) {
    if (HasTiming(timing)) Bytes()[(*timings_)[timing]] = ctrl;
  }
  void SetTiming(SETUP_TIMING timing, uint32_t value) {
    if (!HasTiming(timing)) return;
    SetCtrl(timing, CBS_TIMING_MANUAL);
    StoreUnaligned(&Bytes()[(*timings_)[timing] + kValueOffset], static_cast<uint16_t>(value));
  }

 private:
  const TimingMap* timings_ = nullptr;
};
