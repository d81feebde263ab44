#include "platform/board/environment_controllers.h"

#include <algorithm>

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
  return speed != 0 ? static_cast<uint16_t>(std::min(22500 * 60 / 2 / speed, 0xFFFFU)) : 0xFFFF;
}

// ---- How the board wires the primary controller ----

constexpr size_t kPrimaryFanHeaders[] = {0, 2, 3, 4, 1};
constexpr FAN_SOURCE kPrimarySensors[] = {FAN_SOURCE_SYSTEM1,  FAN_SOURCE_CHIPSET, FAN_SOURCE_CPU,
                                          FAN_SOURCE_PCIE_X16, FAN_SOURCE_VRM,     FAN_SOURCE_PROBE1};

constexpr struct {
  uint32_t Chassis::* Rail;
  uint32_t UpperOhms;
  uint32_t LowerOhms;
} kPrimaryRails[] = {{&Chassis::CpuRail, 0, 1},         {&Chassis::Supply3V3, 6490, 10000},
                     {&Chassis::Supply12V, 7500, 1500}, {&Chassis::Supply5V, 1500, 1000},
                     {&Chassis::SocRail, 0, 1},         {&Chassis::CpuMiscRail, 0, 1},
                     {&Chassis::MemoryIoRail, 0, 1}};

constexpr size_t kVoltageFractions = 0x22D;
constexpr size_t kCpuTemperatureOffset = 0x59;
constexpr size_t kOffsetLock = 0x5C;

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
  if ((board_.Get<SecondarySuperIo>().Shared[kOwnership] & kGranted) == 0) ++Collisions;
}

uint8_t PrimaryEc::ReadByte(const Access& access) {
  NoteAccess();
  return ReadRegister(access.Offset % Registers.size());
}

void PrimaryEc::WriteByte(const Access& access, uint8_t value) {
  NoteAccess();
  const bool locked = access.Offset == kCpuTemperatureOffset && (Registers[kOffsetLock] & 0x80) == 0;
  if (!locked) Registers[access.Offset % Registers.size()] = value;
}

// Ten bits, in steps of 3 mV.
uint32_t PrimaryEc::Conversion(size_t input) const {
  if (input >= std::size(kPrimaryRails)) return 0;
  const auto& wiring = kPrimaryRails[input];
  return std::min(chassis_.*wiring.Rail * wiring.LowerOhms / (wiring.UpperOhms + wiring.LowerOhms) / 3, 0x3FFU);
}

std::optional<uint8_t> PrimaryEc::Measure(size_t index) const {
  if (index - kVoltages < std::size(kPrimaryRails)) return Conversion(index - kVoltages) >> 2;
  if (index - kTemperatures < std::size(kPrimarySensors)) {
    return chassis_.Temperatures[kPrimarySensors[index - kTemperatures]];
  }
  if (index - kVoltageFractions < 2) {
    uint32_t fractions = 0;
    for (size_t i = 0; i < 4; ++i) fractions |= (Conversion(4 * (index - kVoltageFractions) + i) & 3) << 2 * i;
    return fractions;
  }
  return TachometerByte(index, std::size(kPrimaryFanHeaders));
}

// An output is at full duty until it is put in automatic mode, and a point counts once it has been enabled.
FanCurve PrimaryEc::Curve(size_t output) const {
  constexpr struct {
    uint16_t Mode, Main, Duties;
  } kOutputs[] = {
      {0x15, 0x60, 0x370}, {0x16, 0x68, 0x376}, {0x17, 0x70, 0x380}, {0x7F, 0x78, 0x386}, {0xA7, 0xA0, 0x390}};
  if ((Registers[kOutputs[output].Mode] & 0x80) == 0) return {};
  const uint8_t* main = &Registers[kOutputs[output].Main];
  const uint8_t* page2 = &Registers[0x210 + 0x10 * output];
  const uint8_t* page3 = &Registers[0x310 + 0x10 * output];

  FanCurve curve{
      .Source = static_cast<uint8_t>(main[5] & 0x1F), .StartTemperature = main[0], .FullSpeedTemperature = main[2]};
  // The nibble has the slope's eighths and its sign.
  const auto add = [&](uint8_t temperature, uint8_t duty, uint8_t wholeSlope, int nibble) {
    const int slope = wholeSlope * 8 + (nibble & 7);
    curve.Points[curve.PointCount++] = {temperature, duty, static_cast<int16_t>((nibble & 8) != 0 ? -slope : slope)};
  };
  add(main[1], main[3], main[4], page2[0x0C] >> 4 & 7);
  for (const uint8_t* point = page2; point < page2 + 12; point += 4) {
    if ((point[2] & 0x80) != 0) add(point[0], point[3], point[1], point[2]);
  }
  for (size_t i = 0; i < 6; ++i) {
    if ((page3[0x0C] >> i & 1) == 0) continue;
    add(page3[2 * i], Registers[kOutputs[output].Duties + i], page3[2 * i + 1], page3[0x0D + i / 2] >> 4 * (i % 2));
  }
  return curve;
}

uint32_t PrimaryEc::FanSpeed(size_t input) const { return chassis_.FanSpeed(kPrimaryFanHeaders[input], Curve(input)); }

SecondaryEc::SecondaryEc(Board& board) : EnvironmentController(board) {
  for (const uint16_t port : {0xA45, 0xA65}) board.Bus().Claim(AddressSpace::Port, port, 2, *this);
}

// Voltages are in steps of 11 mV.
std::optional<uint8_t> SecondaryEc::Measure(size_t index) const {
  if (index == kVoltages + kChipsetRailInput) return std::min(chassis_.ChipsetRail / 11, 0xFFU);
  if (index - kTemperatures < std::size(kSecondarySensors)) {
    return chassis_.Temperatures[kSecondarySensors[index - kTemperatures]];
  }
  return TachometerByte(index, std::size(kSecondaryFanHeaders));
}

uint32_t SecondaryEc::FanSpeed(size_t input) const {
  return chassis_.FanSpeed(kSecondaryFanHeaders[input], board_.Get<BoardController>().Curve(input));
}
