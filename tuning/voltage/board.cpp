#include "tuning/voltage/board.h"

#include "tuning/driver.h"
#include "tuning/voltage/voltage.h"

namespace {

bool TuneDetectSelectorA(const TuneDriver& driver) { return HasVoltageLimitedDie(driver.Oc.Cpu); }

bool TuneDetectSelectorB(const TuneDriver& driver) {
  return driver.Oc.Cpu.Variant >= TUNE_CPU_FAMILY19_MODEL70 && driver.Oc.Cpu.Variant <= TUNE_CPU_FAMILY1A_MODEL68;
}

// ---- Value maps ----

constexpr uint32_t Offset(int32_t offset) { return TUNE_VALUE_ZERO_OFFSET + static_cast<uint32_t>(offset); }
constexpr uint32_t Option(uint32_t number) { return TUNE_VALUE_OPTION + number; }

constexpr TUNE_VALUE_SEGMENT kCpuMap[] = {Values(80000, 153000, 500, 0x6F), OneValue(153500, 0x102),
                                          OneValue(154000, 0x103), OneValue(154500, 0x104), OneValue(155000, 0x105)};
constexpr TUNE_VOLTAGE_VARIANT kCpu[] = {
    {.Default = 105000, .ComputeDefault = TuneVoltageBootValue, .Segments = kCpuMap}};

constexpr TUNE_VALUE_SEGMENT kCpuOffsetMap[] = {Values(Offset(-30000), Offset(28000), 500, 0x44),
                                                OneValue(Offset(28500), 0xB9), OneValue(Offset(29000), 0xBA),
                                                OneValue(Offset(29500), 0xBB), OneValue(Offset(30000), 0xBC)};
constexpr TUNE_VALUE_SEGMENT kCpuUndervoltMap[] = {Values(Offset(-30000), Offset(-2000), 500, 0x44),
                                                   OneValue(Offset(-1500), 0x7D), OneValue(Offset(-1000), 0x7E),
                                                   OneValue(Offset(-500), 0x7F), OneValue(Offset(0), 0x80)};
constexpr TUNE_VOLTAGE_VARIANT kCpuOffset[] = {
    {.Detect = TuneDetectSelectorA, .Default = Offset(0), .Segments = kCpuUndervoltMap},
    {.Default = Offset(0), .Segments = kCpuOffsetMap}};

// The odd 128499 is what stored settings and their readers have always been given for code 0xD0.
constexpr TUNE_VALUE_SEGMENT kSocMap[] = {Values(80000, 128000, 500, 0x6F), OneValue(128499, 0xD0),
                                          OneValue(129000, 0xD1), OneValue(129500, 0xD2), OneValue(130000, 0xD3)};
constexpr TUNE_VOLTAGE_VARIANT kSoc[] = {{.Default = 105000, .Segments = kSocMap}};

constexpr TUNE_VALUE_SEGMENT kSocOffsetMap[] = {Values(Offset(-30000), Offset(8000), 500, 0x44),
                                                OneValue(Offset(8500), 0x91), OneValue(Offset(9000), 0x92),
                                                OneValue(Offset(9500), 0x93), OneValue(Offset(10000), 0x94)};
constexpr TUNE_VOLTAGE_VARIANT kSocOffset[] = {{.Default = Offset(0), .Segments = kSocOffsetMap}};

// The rail devices take a sign and a count of steps away from the rail's nominal voltage.
template <uint32_t kLowest, uint32_t kNominal, uint32_t kHighest, uint32_t kStep>
constexpr TUNE_VALUE_SEGMENT kMarginMap[] = {
    Values(kLowest, kNominal - kStep, kStep, 0x80 + (kNominal - kLowest) / kStep, -1), OneValue(kNominal, 0x00),
    Values(kNominal + kStep, kHighest, kStep, 0x01)};

template <uint32_t kLowest, uint32_t kNominal, uint32_t kHighest, uint32_t kStep>
constexpr TUNE_VOLTAGE_VARIANT kMargin[] = {
    {.Default = kNominal, .Segments = kMarginMap<kLowest, kNominal, kHighest, kStep>}};

constexpr TUNE_VOLTAGE_VARIANT kMemoryIo[] = {
    {.Detect = TuneDetectSelectorB, .Default = 110000, .Segments = kMarginMap<100000, 110000, 155000, 1000>},
    {.Default = 110000, .Segments = kMarginMap<100000, 110000, 140000, 1000>}};

constexpr TUNE_VALUE_SEGMENT kDimmCoreMap[] = {Values(90000, 109500, 500, 0x14), OneValue(110000, 0x3C),
                                               Values(110500, 143500, 500, 0x3D), Values(144000, 164500, 500, 0x80),
                                               OneValue(165000, 0xAA)};
constexpr TUNE_VOLTAGE_VARIANT kDimmCore[] = {{.Default = 110000, .Segments = kDimmCoreMap}};

constexpr TUNE_VALUE_SEGMENT kDimmVppMap[] = {Values(150000, 179500, 500, 0x00), OneValue(180000, 0x3C),
                                              Values(180500, 199000, 500, 0x3D), OneValue(199500, 0x63),
                                              OneValue(200000, 0x64)};
constexpr TUNE_VOLTAGE_VARIANT kDimmVpp[] = {{.Default = 180000, .Segments = kDimmVppMap}};

constexpr TUNE_VALUE_SEGMENT kLoadLineMap[] = {OneValue(Option(0), 0x0A), Values(Option(1), Option(3), 1, 0x07, -1),
                                               Values(Option(4), Option(5), 1, 0x02, -1)};
constexpr TUNE_VOLTAGE_VARIANT kLoadLine[] = {{.Default = Option(0), .Segments = kLoadLineMap}};
constexpr const char16_t* kLoadLineNames[] = {u"Standard", u"Low",     u"Medium",       u"High",
                                              u"Turbo",    u"Extreme", u"Ultra Extreme"};

constexpr TUNE_VALUE_SEGMENT kSwitchMap[] = {Values(0, 1, 1, 0)};
constexpr TUNE_VOLTAGE_VARIANT kSwitch[] = {{.Default = 0, .Segments = kSwitchMap}};

constexpr TUNE_VALUE_SEGMENT kAuxLevelMap[] = {Values(100000, 110000, 10000, 1, -1)};
constexpr TUNE_VOLTAGE_VARIANT kAuxLevel[] = {{.Default = 110000, .Segments = kAuxLevelMap}};

// ---- Register fields ----

// The low bit of a regulator field's device selects the loop.
constexpr uint8_t kCpuLoop = 0x86;
constexpr uint8_t kSocLoop = 0x87;
constexpr uint8_t kVidRegister = 0x0C;
constexpr uint8_t kLoadLineRegister = 0x13;

template <uint8_t kLoop, uint8_t kHighBit, bool kStaged, bool kOffset>
constexpr TUNE_REG_FIELD kLoopField[] = {{.Bus = BusType::kRegulator,
                                          .Kind = FieldKind::kRegister,
                                          .Device = kLoop,
                                          .Register = kVidRegister,
                                          .HighBit = kHighBit,
                                          .Staged = kStaged,
                                          .Offset = kOffset,
                                          .BothSets = kStaged}};

template <BusType kBus, uint8_t kDevice, uint8_t kRegister, uint8_t kHighBit = 7>
constexpr TUNE_REG_FIELD kRegisterField[] = {
    {.Bus = kBus, .Kind = FieldKind::kRegister, .Device = kDevice, .Register = kRegister, .HighBit = kHighBit}};

template <uint8_t kDevice, uint8_t kRegister>
constexpr std::span<const TUNE_REG_FIELD> kRailField = kRegisterField<BusType::kRailDevice, kDevice, kRegister>;

template <BusType kBus, uint8_t kPin, FieldKind kKind = FieldKind::kOutput>
constexpr TUNE_REG_FIELD kPinField[] = {{.Bus = kBus, .Kind = kKind, .Pin = kPin}};

// ---- Items ----

// The processor's rails come first, then the board's and the memory's, then the switches.
constexpr uint8_t kRegulatorClass = 0;
constexpr uint8_t kRailClass = 2;
constexpr uint8_t kSwitchClass = 3;

constexpr uint32_t kVolts = TUNE_FLAG_ATTRIBUTES | TUNE_FLAG_FRACTION | TUNE_FLAG_UNIT;
constexpr uint32_t kListedVolts = kVolts | TUNE_FLAG_LISTED;
constexpr uint32_t kOffsetVolts = kListedVolts | TUNE_FLAG_SIGNED;

constexpr TUNE_STORAGE_DESCRIPTOR Stored(SetupField field, uint16_t questionId, uint32_t flags) {
  return {.Field = field, .Flags = flags, .QuestionId = questionId, .Unit = u"V"};
}

constexpr TUNE_VOLTAGE_ITEM Rail(TUNE_VOLTAGE_ID id, SetupField field, uint16_t questionId,
                                 std::span<const TUNE_REG_FIELD> fields,
                                 std::span<const TUNE_VOLTAGE_VARIANT> variants) {
  return {id, kRailClass, variants, fields, Stored(field, questionId, kListedVolts), {.AppliedAtBoot = true}};
}

struct DimmRail {
  TUNE_VOLTAGE_ID FirstId;
  uint32_t FirstKey;
  uint16_t FirstQuestionId;
  uint8_t Register;
  PmicRail Rail;
};
constexpr DimmRail kVdd{TUNE_VOLTAGE_DIMM_VDD, SETUP_KEY(DimmVdd), 1422, 0x21, PmicRail::kVdd};
constexpr DimmRail kVddq{TUNE_VOLTAGE_DIMM_VDDQ, SETUP_KEY(DimmVddq), 1427, 0x25, PmicRail::kVddq};
constexpr DimmRail kVpp{TUNE_VOLTAGE_DIMM_VPP, SETUP_KEY(DimmVpp), 1432, 0x27, PmicRail::kVpp};

template <DimmRail kRail, uint8_t kSlot>
constexpr TUNE_VOLTAGE_ITEM kDimm{.Id = TuneVoltageId(kRail.FirstId, kSlot),
                                  .Class = kRailClass,
                                  .Variants = kRail.Rail == PmicRail::kVpp ? kDimmVpp : kDimmCore,
                                  .Fields = kRegisterField<BusType::kPmic, 0x90 + 2 * kSlot, kRail.Register>,
                                  .Storage = Stored({kRail.FirstKey + kSlot * sizeof(uint16_t), sizeof(uint16_t)},
                                                    kRail.FirstQuestionId + kSlot, kListedVolts),
                                  .Options = {.AppliedAtBoot = true, .NoRamp = true, .Rail = kRail.Rail}};

constexpr TUNE_VOLTAGE_ITEM LoadLine(TUNE_VOLTAGE_ID id, SetupField field, uint16_t questionId,
                                     std::span<const TUNE_REG_FIELD> fields, size_t nameCount) {
  return {.Id = id,
          .Class = kRegulatorClass,
          .Variants = kLoadLine,
          .Fields = fields,
          .Storage = Stored(field, questionId, TUNE_FLAG_ATTRIBUTES | TUNE_FLAG_SIGNED),
          .Options = {.AppliedAtBoot = true, .NoRamp = true, .LoadLine = true},
          .Names = std::span(kLoadLineNames).first(nameCount)};
}

template <BusType kBus, uint8_t kPin>
constexpr TUNE_VOLTAGE_ITEM Switch(TUNE_VOLTAGE_ID first, uint32_t index = 0) {
  return {TuneVoltageId(first, index), kSwitchClass, kSwitch, kPinField<kBus, kPin>};
}

constexpr VoltageOptions kJumps{.AppliedAtBoot = true, .NoRamp = true};

// clang-format off
constexpr TUNE_VOLTAGE_ITEM TUNE_VOLTAGE_ITEM_TABLE[] = {
    {TUNE_VOLTAGE_CPU, kRegulatorClass, kCpu, kLoopField<kCpuLoop, 8, true, false>,
     Stored(SETUP_FIELD(CpuVoltage), 883, kVolts), kJumps},
    {TUNE_VOLTAGE_CPU_OFFSET, kRegulatorClass, kCpuOffset, kLoopField<kCpuLoop, 7, true, true>,
     Stored(SETUP_FIELD(CpuVoltageOffset), 885, kOffsetVolts), kJumps},
    Rail(TUNE_VOLTAGE_CPU_1V8, SETUP_FIELD(Cpu1V8), 806, kRailField<0x2A, 2>, kMargin<160000, 180000, 200000, 2000>),
    {TUNE_VOLTAGE_SOC, kRegulatorClass, kSoc, kLoopField<kSocLoop, 7, true, false>,
     Stored(SETUP_FIELD(SocVoltage), 890, kVolts), kJumps},
    {TUNE_VOLTAGE_SOC_OFFSET, kRegulatorClass, kSocOffset, kLoopField<kSocLoop, 7, false, true>,
     Stored(SETUP_FIELD(SocVoltageOffset), 892, kOffsetVolts), {.AppliedAtBoot = true, .Group = 2, .Unpaired = true}},
    Rail(TUNE_VOLTAGE_CHIPSET_CORE, SETUP_FIELD(ChipsetCoreVoltage), 802, kRailField<0x20, 2>,
         kMargin<81000, 105000, 121000, 2000>),
    Rail(TUNE_VOLTAGE_MEMORY_IO, SETUP_FIELD(MemoryIoVoltage), 819, kRailField<0x2A, 1>, kMemoryIo),
    Rail(TUNE_VOLTAGE_CPU_STANDBY, SETUP_FIELD(CpuStandbyVoltage), 816, kRailField<0x2A, 3>,
         kMargin<65000, 75000, 95000, 1000>),

    kDimm<kVdd, 0>,  kDimm<kVdd, 1>,  kDimm<kVdd, 2>,  kDimm<kVdd, 3>,
    kDimm<kVddq, 0>, kDimm<kVddq, 1>, kDimm<kVddq, 2>, kDimm<kVddq, 3>,
    kDimm<kVpp, 0>,  kDimm<kVpp, 1>,  kDimm<kVpp, 2>,  kDimm<kVpp, 3>,

    Rail(TUNE_VOLTAGE_STANDBY_1V8, SETUP_FIELD(Standby1V8), 809, kRailField<0x20, 1>,
         kMargin<160000, 180000, 200000, 2000>),
    Rail(TUNE_VOLTAGE_CHIPSET_1V8, SETUP_FIELD(Chipset1V8), 907, kRailField<0x20, 3>,
         kMargin<150000, 180000, 200000, 2000>),
    Rail(TUNE_VOLTAGE_CHIPSET2_CORE, SETUP_FIELD(Chipset2CoreVoltage), 908, kRailField<0x26, 2>,
         kMargin<81000, 105000, 121000, 2000>),
    Rail(TUNE_VOLTAGE_CHIPSET_STANDBY, SETUP_FIELD(ChipsetStandbyVoltage), 911, kRailField<0x26, 1>,
         kMargin<80000, 105000, 120000, 1000>),
    Rail(TUNE_VOLTAGE_CHIPSET2_STANDBY, SETUP_FIELD(Chipset2StandbyVoltage), 909, kRailField<0x26, 3>,
         kMargin<80000, 105000, 120000, 1000>),
    LoadLine(TUNE_VOLTAGE_CPU_LOAD_LINE, SETUP_FIELD(CpuLoadLine), 829,
             kRegisterField<BusType::kRegulator, kCpuLoop, kLoadLineRegister, 4>, 7),
    LoadLine(TUNE_VOLTAGE_SOC_LOAD_LINE, SETUP_FIELD(SocLoadLine), 900,
             kRegisterField<BusType::kRegulator, kSocLoop, kLoadLineRegister, 4>, 6),

    Switch<BusType::kSuperIo, 0x87>(TUNE_VOLTAGE_BOARD_SWITCH, 0),
    Switch<BusType::kSuperIo, 0x85>(TUNE_VOLTAGE_BOARD_SWITCH, 1),
    Switch<BusType::kSuperIo, 0x81>(TUNE_VOLTAGE_BOARD_SWITCH, 2),
    {TUNE_VOLTAGE_AUX_LEVEL, kSwitchClass, kAuxLevel, kPinField<BusType::kSuperIo, 0x93, FieldKind::kOpenDrain>},
    Switch<BusType::kSuperIo, 0x66>(TUNE_VOLTAGE_AUX_SWITCH),
    Switch<BusType::kGpioBlock, 0x00>(TUNE_VOLTAGE_FAN_POWER, 0),
    Switch<BusType::kGpioBlock, 0x07>(TUNE_VOLTAGE_FAN_POWER, 1),
    Switch<BusType::kGpioBlock, 0x01>(TUNE_VOLTAGE_FAN_POWER, 2),
    Switch<BusType::kGpioBlock, 0x02>(TUNE_VOLTAGE_FAN_POWER, 3),
    Switch<BusType::kGpioBlock, 0x03>(TUNE_VOLTAGE_FAN_POWER, 4),
    Switch<BusType::kGpioBlock, 0x04>(TUNE_VOLTAGE_FAN_POWER, 5),
    Switch<BusType::kGpioBlock, 0x05>(TUNE_VOLTAGE_FAN_POWER, 6),
    Switch<BusType::kGpioBlock, 0x06>(TUNE_VOLTAGE_FAN_POWER, 7),
    Switch<BusType::kGpioBlock, 0x10>(TUNE_VOLTAGE_GPIO_SWITCH, 0),
    Switch<BusType::kGpioBlock, 0x11>(TUNE_VOLTAGE_GPIO_SWITCH, 1),
};
// clang-format on

}  // namespace

constinit const VoltageBoard kVoltageBoard{.Items = TUNE_VOLTAGE_ITEM_TABLE};
