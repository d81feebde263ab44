/*
 * Computes what two hardware monitors show the host, from the board's temperatures, rails and
 * fans. Each Measure maps a register index to a live reading and answers nothing for registers
 * that it does not compute. For a tachometer, TachometerByte asks FanSpeed, which takes the fan's
 * curve and lets the chassis work out the speed at the current temperature. The primary controller
 * decodes its curves from its own registers at every question, while the secondary uses those that
 * the board controller last took up.
 */
#include "platform/board/environment_controllers.h"

#include <algorithm>

#include "lib/bytes.h"
#include "platform/board/board_controller.h"
#include "platform/board/super_io_chip.h"

namespace {

constexpr size_t kVoltages = 0x20;
constexpr size_t kTemperatures = 0x29;

constexpr struct {
  uint8_t Low;
  uint8_t High;
  uint8_t EnableRegister;
  uint8_t EnableBit;
} kTachometers[] = {
    {0x0D, 0x18, 0x13, 4}, {0x0E, 0x19, 0x13, 5}, {0x0F, 0x1A, 0x13, 6}, {0x80, 0x81, 0x0C, 4}, {0x82, 0x83, 0x0C, 5}};

// A 22.5 kHz clock is counted over half a revolution.
uint16_t TachometerCount(uint32_t speed) {
  // 2100 rpm gives 675000 / 2100 = 321. A stopped fan, which would divide by zero, and speeds of
  // 10 rpm or less read as the highest count.
  return speed != 0 ? static_cast<uint16_t>(std::min(22500 * 60 / 2 / speed, 0xFFFFU)) : 0xFFFF;
}

// ---- How the board wires the primary controller ----

constexpr size_t kPrimaryFanHeaders[] = {0, 2, 3, 4, 1};
constexpr FAN_SOURCE kPrimarySensors[] = {FAN_SOURCE_SYSTEM1,  FAN_SOURCE_CHIPSET, FAN_SOURCE_CPU,
                                          FAN_SOURCE_PCIE_X16, FAN_SOURCE_VRM,     FAN_SOURCE_PROBE1};

// Rails without a divider have 0 and 1 ohm, which leaves the voltage as it is. The position in the
// table is the number of the converter's input.
constexpr struct {
  uint32_t Chassis::* Rail;
  uint32_t UpperOhms;
  uint32_t LowerOhms;
} kPrimaryRails[] = {{&Chassis::CpuRail, 0, 1},         {&Chassis::Supply3V3, 6490, 10000},
                     {&Chassis::Supply12V, 7500, 1500}, {&Chassis::Supply5V, 1500, 1000},
                     {&Chassis::SocRail, 0, 1},         {&Chassis::CpuMiscRail, 0, 1},
                     {&Chassis::MemoryIoRail, 0, 1}};

// Each output has a main point in its own block, three more points on one page and six on another, whose duties
// stand apart. The points have a whole slope each; its eighths and its sign are a nibble beside it.
struct PrimaryFanOutput {
  uint16_t Mode;
  uint16_t Main;
  uint16_t FarDuties;
};
constexpr PrimaryFanOutput kPrimaryFanOutputs[] = {
    {0x15, 0x60, 0x370}, {0x16, 0x68, 0x376}, {0x17, 0x70, 0x380}, {0x7F, 0x78, 0x386}, {0xA7, 0xA0, 0x390}};
constexpr uint8_t kAutomaticMode = 0x80;

struct MainPointRegisters {
  uint8_t StartTemperature;
  uint8_t Temperature;
  uint8_t FullSpeedTemperature;
  uint8_t Duty;
  uint8_t WholeSlope;
  uint8_t Source;
};
// The struct is copied straight from the registers, so its size and field order are the register
// layout.
static_assert(sizeof(MainPointRegisters) == 6);
constexpr uint8_t kSourceMask = 0x1F;

struct NearPointRegisters {
  uint8_t Temperature;
  uint8_t WholeSlope;
  uint8_t Flags;  // enabled, and the slope's nibble
  uint8_t Duty;
};
struct NearPointPage {
  NearPointRegisters Points[3];
  uint8_t MainSlope;  // the main point's eighths, in the upper nibble; the main point has no sign
};
static_assert(sizeof(NearPointPage) == 0x0D);
constexpr uint8_t kPointEnabled = 0x80;
constexpr int kMainSlopeShift = 4;

struct FarPointRegisters {
  uint8_t Temperature;
  uint8_t WholeSlope;
};
struct FarPointPage {
  FarPointRegisters Points[6];
  uint8_t Enabled;          // a bit a point
  uint8_t SlopeNibbles[3];  // two points a byte, the first in the lower nibble
};
static_assert(sizeof(FarPointPage) == 0x10);

constexpr size_t kNearPointPages = 0x210;
constexpr size_t kFarPointPages = 0x310;
constexpr size_t kPointPageStride = 0x10;
constexpr int kSlopeEighths = 8;
constexpr uint8_t kSlopeEighthsMask = 0x07;
constexpr uint8_t kSlopeSign = 0x08;
constexpr int kNibbleBits = 4;

constexpr size_t kVoltageFractions = 0x22D;
constexpr size_t kCpuTemperatureOffset = 0x59;
constexpr size_t kOffsetLock = 0x5C;
constexpr uint8_t kOffsetsWritable = 0x80;

// ---- And the secondary ----

constexpr size_t kSecondaryFanHeaders[] = {6, 7, 5};
constexpr FAN_SOURCE kSecondarySensors[] = {FAN_SOURCE_PCIE_X4, FAN_SOURCE_PROBE2, FAN_SOURCE_SYSTEM2};
constexpr size_t kChipsetRailInput = 2;

}  // namespace

std::optional<uint8_t> EnvironmentController::TachometerByte(size_t index, size_t inputCount) const {
  for (size_t input = 0; input < inputCount; ++input) {
    const auto& tachometer = kTachometers[input];
    if (index != tachometer.Low && index != tachometer.High) continue;
    const bool enabled = (Registers[tachometer.EnableRegister] >> tachometer.EnableBit & 1) != 0;
    // A disabled input reads 0, unlike a fan that stands still, which reads 0xFFFF.
    const uint16_t count = enabled ? TachometerCount(FanSpeed(input)) : 0;
    return static_cast<uint8_t>(index == tachometer.High ? count >> 8 : count);
  }
  return std::nullopt;
}

PrimaryEc::PrimaryEc(Board& board) : EnvironmentController(board) {
  board.Bus().Claim(AddressSpace::Memory, 0xFE100000, Registers.size(), *this);
}

void PrimaryEc::NoteAccess() {
  constexpr uint8_t kOwnership = 0x29;
  constexpr uint8_t kGranted = 0x02;
  // Both byte handlers come here first, so a write that is then refused is counted too.
  if ((board_.Get<SecondarySuperIo>().Shared[kOwnership] & kGranted) == 0) ++Collisions;
}

uint8_t PrimaryEc::ReadByte(const Access& access) {
  NoteAccess();
  return ReadRegister(access.Offset % Registers.size());
}

void PrimaryEc::WriteByte(const Access& access, uint8_t value) {
  NoteAccess();
  // The CPU temperature offset takes a new value only while bit 7 of register 0x5C is set.
  const bool locked = access.Offset == kCpuTemperatureOffset && (Registers[kOffsetLock] & kOffsetsWritable) == 0;
  if (!locked) Registers[access.Offset % Registers.size()] = value;
}

// Ten bits, in steps of 3 mV.
uint32_t PrimaryEc::Conversion(size_t input) const {
  // Measure asks for eight inputs to fill two bytes of fractions, but only seven are wired.
  if (input >= std::size(kPrimaryRails)) return 0;
  const auto& wiring = kPrimaryRails[input];
  // Multiplying first keeps the precision: 12096 mV through 7500 and 1500 ohms is 2016 mV, which
  // converts to 672.
  return std::min(chassis_.*wiring.Rail * wiring.LowerOhms / (wiring.UpperOhms + wiring.LowerOhms) / 3, 0x3FFU);
}

std::optional<uint8_t> PrimaryEc::Measure(size_t index) const {
  // Indexes below 0x20 wrap to huge values and fail the test. The register holds the upper eight
  // of the ten bits: 374 reads as 93 here and leaves 2 for the fraction bytes.
  if (index - kVoltages < std::size(kPrimaryRails)) return Conversion(index - kVoltages) >> 2;
  if (index - kTemperatures < std::size(kPrimarySensors)) {
    return chassis_.Temperatures[kPrimarySensors[index - kTemperatures]];
  }
  if (index - kVoltageFractions < 2) {
    uint32_t fractions = 0;
    // Each byte packs four inputs, lowest first, so input 5 is in bits 2 and 3 of the second.
    for (size_t i = 0; i < 4; ++i) fractions |= (Conversion(4 * (index - kVoltageFractions) + i) & 3) << 2 * i;
    return fractions;
  }
  return TachometerByte(index, std::size(kPrimaryFanHeaders));
}

// An output is at full duty until it is put in automatic mode, and a point counts once it has been enabled.
FanCurve PrimaryEc::Curve(size_t output) const {
  const PrimaryFanOutput& wiring = kPrimaryFanOutputs[output];
  // This curve has no points, and DutyAt answers full duty for it.
  if ((Registers[wiring.Mode] & kAutomaticMode) == 0) return {};
  const auto main = LoadUnaligned<MainPointRegisters>(&Registers[wiring.Main]);
  const auto nearPage = LoadUnaligned<NearPointPage>(&Registers[kNearPointPages + kPointPageStride * output]);
  const auto farPage = LoadUnaligned<FarPointPage>(&Registers[kFarPointPages + kPointPageStride * output]);

  FanCurve curve{.Source = static_cast<uint8_t>(main.Source & kSourceMask),
                 .StartTemperature = main.StartTemperature,
                 .FullSpeedTemperature = main.FullSpeedTemperature};
  // Only the low four bits of the nibble argument matter, so callers may pass the other bits
  // along. Whole slope 2 with nibble 0xB is 2 * 8 + 3 = 19 eighths, falling, hence -19.
  const auto add = [&](uint8_t temperature, uint8_t duty, uint8_t wholeSlope, int nibble) {
    const int slope = wholeSlope * kSlopeEighths + (nibble & kSlopeEighthsMask);
    const bool falling = (nibble & kSlopeSign) != 0;
    curve.Points[curve.PointCount++] = {temperature, duty, static_cast<int16_t>(falling ? -slope : slope)};
  };
  add(main.Temperature, main.Duty, main.WholeSlope, nearPage.MainSlope >> kMainSlopeShift & kSlopeEighthsMask);
  for (const NearPointRegisters& point : nearPage.Points) {
    if ((point.Flags & kPointEnabled) != 0) add(point.Temperature, point.Duty, point.WholeSlope, point.Flags);
  }
  // Points go in as main, near, far, and DutyAt lets the last one reached decide, so temperatures
  // should rise in that order.
  for (size_t i = 0; i < std::size(farPage.Points); ++i) {
    if ((farPage.Enabled >> i & 1) == 0) continue;
    // Point 3 has its nibble in the upper half of byte 1.
    const int nibble = farPage.SlopeNibbles[i / 2] >> kNibbleBits * (i % 2);
    add(farPage.Points[i].Temperature, Registers[wiring.FarDuties + i], farPage.Points[i].WholeSlope, nibble);
  }
  return curve;
}

// The tachometer input and the output of the same number belong to one fan: number 4 is on header
// 1.
uint32_t PrimaryEc::FanSpeed(size_t input) const { return chassis_.FanSpeed(kPrimaryFanHeaders[input], Curve(input)); }

SecondaryEc::SecondaryEc(Board& board) : EnvironmentController(board) {
  for (const uint16_t port : {0xA45, 0xA65}) board.Bus().Claim(AddressSpace::Port, port, 2, *this);
}

// Voltages are in steps of 11 mV.
std::optional<uint8_t> SecondaryEc::Measure(size_t index) const {
  // 1056 mV reads as 96, and anything from 2805 mV up as 255.
  if (index == kVoltages + kChipsetRailInput) return std::min(chassis_.ChipsetRail / 11, 0xFFU);
  if (index - kTemperatures < std::size(kSecondarySensors)) {
    return chassis_.Temperatures[kSecondarySensors[index - kTemperatures]];
  }
  return TachometerByte(index, std::size(kSecondaryFanHeaders));
}

uint32_t SecondaryEc::FanSpeed(size_t input) const {
  // The lookup is made at each call, so the board controller has to be fitted before the first
  // tachometer reading.
  return chassis_.FanSpeed(kSecondaryFanHeaders[input], board_.Get<BoardController>().Curve(input));
}
