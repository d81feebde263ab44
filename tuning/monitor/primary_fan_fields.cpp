// Where the primary controller keeps its fan curves.
#include <array>

#include "tuning/monitor/environment_controller.h"
#include "tuning/monitor/primary_ec.h"

namespace {

using ec::RegisterBits;

// Register 0 stands for a field that the channel does not have.
struct FieldRow {
  RegisterBits Latch;  // the controller ignores the channel while these are clear
  uint16_t StartTemperature;
  uint16_t Temperature;
  uint16_t FullSpeedTemperature;
  uint16_t Duty;
  uint16_t SlopeHigh;
  RegisterBits SlopeLow;
  RegisterBits SlopeSign;
  RegisterBits Source;
  // In a main row this is the same register as Latch. The option's bits, 0x3A, and the latch,
  // 0xC0, do not overlap, so each can be changed without touching the other.
  uint16_t Option;
};

struct FanController {
  uint16_t Control;
  uint16_t Main;
  uint16_t NearPoints;  // the first three points
  uint16_t FarPoints;   // the other six, but for their duties
  uint16_t FarDuties;
};

constexpr FanController kControllers[] = {
    {0x15, 0x60, 0x210, 0x310, 0x370}, {0x16, 0x68, 0x220, 0x320, 0x376}, {0x17, 0x70, 0x230, 0x330, 0x380},
    {0x7F, 0x78, 0x240, 0x340, 0x386}, {0xA7, 0xA0, 0x250, 0x350, 0x390}, {0xAF, 0xA8, 0x260, 0x360, 0x396},
};
constexpr size_t kNearPointCount = 3;
constexpr int kSlopeLowBits = 3;

// The main block: the start, the first point and the full-speed temperature.
enum MainRegister : uint8_t { kStart, kMainTemperature, kFullSpeed, kMainDuty, kMainSlopeHigh, kMainSource };
constexpr uint8_t kSourceBits = 0x1F;
constexpr uint8_t kControlLatch = 0xC0;

// The near page: three points of four registers, then the main point's slope bits.
enum NearPointRegister : uint8_t { kNearTemperature, kNearSlopeHigh, kNearFlags, kNearDuty, kNearPointSize };
constexpr uint8_t kMainSlopeLow = 0x0C;
constexpr uint8_t kMainSlopeLowBits = 0x70;
constexpr uint8_t kPointEnabled = 0x80;
constexpr uint8_t kSlopeLowMask = 0x07;
constexpr uint8_t kSlopeSignMask = 0x08;

// The far page: six points of two registers, a bit a point that enables it, and their slope bits, a nibble each.
enum FarPointRegister : uint8_t { kFarTemperature, kFarSlopeHigh, kFarPointSize };
constexpr uint8_t kFarEnabled = 0x0C;
constexpr uint8_t kFarSlopeLow = 0x0D;
constexpr int kNibbleBits = 4;

constexpr uint16_t At(uint16_t base, size_t offset) { return static_cast<uint16_t>(base + offset); }

// The main point has no sign bit, so SlopeSign stays empty and its slope reads as positive. The
// low slope bits are on the near page, right after its three points of four registers: for the
// first fan at 0x210 + 0x0C = 0x21C.
constexpr FieldRow MainRow(const FanController& fan) {
  return {.Latch = {fan.Control, kControlLatch},
          .StartTemperature = At(fan.Main, kStart),
          .Temperature = At(fan.Main, kMainTemperature),
          .FullSpeedTemperature = At(fan.Main, kFullSpeed),
          .Duty = At(fan.Main, kMainDuty),
          .SlopeHigh = At(fan.Main, kMainSlopeHigh),
          .SlopeLow = {At(fan.NearPoints, kMainSlopeLow), kMainSlopeLowBits},
          .Source = {At(fan.Main, kMainSource), kSourceBits},
          .Option = fan.Control};
}

// Point 2 of the second fan starts at 0x220 + 4 * 2 = 0x228. Its flags register, 0x22A, holds the
// enable bit, the low slope bits and the sign together, so these must be changed by mask.
constexpr FieldRow NearPointRow(const FanController& fan, size_t point) {
  const uint16_t base = At(fan.NearPoints, kNearPointSize * point);
  return {.Latch = {At(base, kNearFlags), kPointEnabled},
          .Temperature = At(base, kNearTemperature),
          .Duty = At(base, kNearDuty),
          .SlopeHigh = At(base, kNearSlopeHigh),
          .SlopeLow = {At(base, kNearFlags), kSlopeLowMask},
          .SlopeSign = {At(base, kNearFlags), kSlopeSignMask}};
}

// Two points share the register of their slopes' low bits and signs.
constexpr FieldRow FarPointRow(const FanController& fan, size_t point) {
  // Far point 3 of the first fan uses 0x310 + 0x0D + 1 = 0x31E with a shift of 4, which puts its
  // low slope bits at 0x70 and its sign at 0x80. Point 2 has the lower nibble of the same
  // register.
  const uint16_t shared = At(fan.FarPoints, kFarSlopeLow + point / 2);
  const size_t shift = point % 2 * kNibbleBits;
  return {.Latch = {At(fan.FarPoints, kFarEnabled), ec::Bit(point)},
          .Temperature = At(fan.FarPoints, kFarPointSize * point + kFarTemperature),
          .Duty = At(fan.FarDuties, point),
          .SlopeHigh = At(fan.FarPoints, kFarPointSize * point + kFarSlopeHigh),
          .SlopeLow = {shared, static_cast<uint8_t>(kSlopeLowMask << shift)},
          .SlopeSign = {shared, static_cast<uint8_t>(kSlopeSignMask << shift)}};
}

// Built at compile time, with the six main rows first and then the points, fan by fan. Channel 20
// is 14 past the main rows, so with nine points a fan it is point 5 of the second fan, or far
// point 2. The callers' channel numbers depend on this order.
constexpr auto PRIMARY_EC_FIELD_MAP = [] {
  std::array<FieldRow, std::size(kControllers) * FAN_CHANNEL_COUNT> rows{};
  size_t channel = 0;
  for (const FanController& fan : kControllers) rows[channel++] = MainRow(fan);
  for (const FanController& fan : kControllers) {
    for (size_t point = 0; point < FAN_POINT_COUNT; ++point) {
      rows[channel++] = point < kNearPointCount ? NearPointRow(fan, point) : FarPointRow(fan, point - kNearPointCount);
    }
  }
  return rows;
}();

uint8_t Get(uint16_t index) { return index != 0 ? kPrimaryEc.Read(index) : 0; }

uint8_t Get(RegisterBits bits) {
  // Moves the field down to bit 0: 0x5A under mask 0x70 gives 5. An empty mask gives 0 without
  // reading the chip.
  return bits.Mask != 0 ? (kPrimaryEc.Read(bits.Register) & bits.Mask) >> std::countr_zero(bits.Mask) : 0;
}

void Put(uint16_t index, uint8_t value) {
  // Without this test, a field that the channel lacks would be written to the controller's real
  // register 0.
  if (index != 0) kPrimaryEc.Write(index, value);
}

void Put(RegisterBits bits, uint32_t value) {
  // Bits that do not fit the mask are dropped, so a caller may pass a wider value. A slope of 0x2B
  // under mask 0x70 leaves 0x30, its low three bits moved into place.
  if (bits.Mask != 0) kPrimaryEc.Update(bits.Register, bits.Mask, value << std::countr_zero(bits.Mask) & bits.Mask);
}

// The option's low three bits are bits 3 to 5 of the control register, and its fourth is bit 1.
constexpr uint8_t kOptionBits = 0x3A;
// The two functions are inverses over the option's four bits: control 0x2A gives option 0x0D, and
// 0x0D gives 0x2A again.
constexpr uint8_t OptionFromControl(uint8_t control) { return (control >> 3 & 0x07) | (control << 2 & 0x08); }
constexpr uint8_t ControlFromOption(uint8_t option) { return (option << 3 & 0x38) | (option >> 2 & 0x02); }

}  // namespace

FAN_CHANNEL_VALUE ReadPrimaryFanField(uint8_t channel) {
  if (channel >= PRIMARY_EC_FIELD_MAP.size()) return {};
  const FieldRow& row = PRIMARY_EC_FIELD_MAP[channel];
  return {.StartTemperature = Get(row.StartTemperature),
          .Temperature = Get(row.Temperature),
          .FullSpeedTemperature = Get(row.FullSpeedTemperature),
          .Duty = Get(row.Duty),
          .Slope = static_cast<uint16_t>(Get(row.SlopeHigh) << kSlopeLowBits | Get(row.SlopeLow) |
                                         (Get(row.SlopeSign) != 0 ? FAN_SLOPE_SIGN : 0)),
          .Source = Get(row.Source),
          .Option = OptionFromControl(Get(row.Option))};
}

void WritePrimaryFanField(uint8_t channel, const FAN_CHANNEL_VALUE& value) {
  if (channel >= PRIMARY_EC_FIELD_MAP.size()) return;
  const FieldRow& row = PRIMARY_EC_FIELD_MAP[channel];
  // The latch is dropped before the first field and raised after the last, so that the controller
  // never acts on a half-written row. Raising it is unconditional: a point that was disabled
  // before the write is enabled after it.
  kPrimaryEc.SetBits(row.Latch.Register, row.Latch.Mask, false);
  Put(row.StartTemperature, value.StartTemperature);
  Put(row.Temperature, value.Temperature);
  Put(row.FullSpeedTemperature, value.FullSpeedTemperature);
  Put(row.Duty, value.Duty);
  // Bits 3 to 10 of the slope go here, and the cast cuts off what lies above them. The low three
  // bits and the sign have fields of their own below.
  Put(row.SlopeHigh, static_cast<uint8_t>(value.Slope >> kSlopeLowBits));
  Put(row.SlopeLow, value.Slope);
  Put(row.SlopeSign, (value.Slope & FAN_SLOPE_SIGN) != 0 ? 1 : 0);
  Put(row.Source, value.Source);
  if (row.Option != 0) kPrimaryEc.Update(row.Option, kOptionBits, ControlFromOption(value.Option));
  kPrimaryEc.SetBits(row.Latch.Register, row.Latch.Mask);
}
