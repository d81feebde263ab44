// The monitor's back end for the second Super I/O. Its sensors are behind a pair of ports, while its fans are run by
// the board controller, which keeps their curves in its RAM.
#include "protocol/board_window.h"
#include "record/fan_channels.h"
#include "tuning/monitor/environment_controller.h"

namespace {

constexpr IndexedRegisters kSecondaryEc(0xA65);
constexpr uint32_t kStalledCount = 0xFF00;  // a tachometer count from here on means the fan stands
constexpr ec::BeepPin kBeepPin{.FunctionRegister = 0x29, .SimpleIoRegister = 0xC4, .Mask = 0x10, .Location = 0x2C};

// The chip itself has three of each. The two temperature channels after them exist in name only.
constexpr uint8_t kInputCount = 3;
constexpr uint8_t kDummyTemperatures = 2;
// True for channels 3 and 4.
constexpr bool IsDummyTemperature(uint8_t channel) {
  return channel >= kInputCount && channel < kInputCount + kDummyTemperatures;
}

// The speeds of fans 3 to 6, which the board controller measures.
constexpr uint16_t kWindowSpeeds[] = {0xC0A, 0xC0C, 0xC14, 0xC16};

// ---- Fan curves ----

constexpr uint16_t SECONDARY_EC_FIELD_MAP[] = {0x950, 0x980, 0x9B0, 0xC30, 0xC60, 0xC90, 0xCC0};
// Channels 0 to 6 are the seven curves and points start at 9, so 7 and 8 belong to neither: they
// read as an empty value, and a write stores no field for them.
constexpr uint8_t kFirstPointChannel = 9;
constexpr uint16_t kSlopeMagnitude = 0x07FF;
constexpr int kSourceShift = 4;  // the source in the high nibble of kSourceAndOption, the option in the low one
constexpr uint8_t kOptionBits = 0x0F;
constexpr uint16_t kSlopeNegative = 0x0800;

// Offsets in a curve, and in each of its points.
enum CurveField : uint8_t {
  // The offsets are in bytes. The first slope takes two, 5 and 6, so the points begin at 7. With
  // nine points of four bytes a curve ends at 7 + 36 = 43 bytes, within the 48 between
  // neighbouring curves.
  kSourceAndOption = 0,
  kStartTemperature = 1,
  kFirstTemperature = 2,
  kFullSpeedTemperature = 3,
  kFirstDuty = 4,
  kFirstSlope = 5,
  kPoints = 7,
};
enum PointField : uint8_t { kTemperature = 0, kDuty = 1, kSlope = 2, kPointSize = 4 };

std::optional<uint64_t> CurveAddress(size_t fan) {
  if (fan >= std::size(SECONDARY_EC_FIELD_MAP)) return std::nullopt;
  return BOARD_WINDOW_BASE + SECONDARY_EC_FIELD_MAP[fan];
}

std::optional<uint64_t> PointAddress(uint8_t channel) {
  // Keeps the subtraction below from wrapping round for a channel under 9.
  if (channel < kFirstPointChannel) return std::nullopt;
  const size_t point = channel - kFirstPointChannel;
  // Channel 25 is point 16 overall, which is point 7 of the second fan: 0x980 + 7 + 4 * 7 = 0x9A3
  // from the window's base. A channel past the last curve comes back empty through CurveAddress.
  return CurveAddress(point / FAN_POINT_COUNT).transform([&](uint64_t curve) {
    return curve + kPoints + kPointSize * (point % FAN_POINT_COUNT);
  });
}

FAN_CHANNEL_VALUE ReadFanField(uint8_t channel) {
  // Opened before the first access to the controller's RAM and kept for the whole function, since
  // every address below lies in the window.
  const OpenBoardWindow window;
  FAN_CHANNEL_VALUE value{};
  if (const std::optional<uint64_t> curve = CurveAddress(channel)) {
    value.StartTemperature = MmioRead8(*curve + kStartTemperature);
    value.Temperature = MmioRead8(*curve + kFirstTemperature);
    value.FullSpeedTemperature = MmioRead8(*curve + kFullSpeedTemperature);
    value.Duty = MmioRead8(*curve + kFirstDuty);
    // The first point's slope has no sign here, so the mask drops anything above the 11 bits of
    // magnitude. The points below carry their sign in bit 11.
    value.Slope = MmioRead16(*curve + kFirstSlope) & kSlopeMagnitude;
    const uint8_t nibbles = MmioRead8(*curve + kSourceAndOption);
    // A byte of 0x35 means source 3 and option 5.
    value.Source = nibbles >> kSourceShift;
    value.Option = nibbles & kOptionBits;
  } else if (const std::optional<uint64_t> point = PointAddress(channel)) {
    value.Temperature = MmioRead8(*point + kTemperature);
    value.Duty = MmioRead8(*point + kDuty);
    const uint16_t slope = MmioRead16(*point + kSlope);
    // The sign is translated, not copied: bit 11 in the controller's RAM becomes FAN_SLOPE_SIGN in
    // the value, and WriteFanField turns it back.
    value.Slope = (slope & kSlopeMagnitude) | ((slope & kSlopeNegative) != 0 ? FAN_SLOPE_SIGN : 0);
  }
  return value;
}

void WriteFanField(uint8_t channel, const FAN_CHANNEL_VALUE& value) {
  kSecondaryEc.Read(ec::kFanControl);
  const OpenBoardWindow window;
  const uint16_t magnitude = value.Slope & kSlopeMagnitude;
  if (const std::optional<uint64_t> curve = CurveAddress(channel)) {
    MmioWrite8(*curve + kStartTemperature, value.StartTemperature);
    MmioWrite8(*curve + kFirstTemperature, value.Temperature);
    MmioWrite8(*curve + kFullSpeedTemperature, value.FullSpeedTemperature);
    MmioWrite8(*curve + kFirstDuty, value.Duty);
    MmioWrite16(*curve + kFirstSlope, magnitude);
    // Only four bits of the source fit. Higher ones are lost in the 8-bit write.
    MmioWrite8(*curve + kSourceAndOption, value.Source << kSourceShift | (value.Option & kOptionBits));
  } else if (const std::optional<uint64_t> point = PointAddress(channel)) {
    MmioWrite8(*point + kTemperature, value.Temperature);
    MmioWrite8(*point + kDuty, value.Duty);
    MmioWrite16(*point + kSlope, magnitude | ((value.Slope & FAN_SLOPE_SIGN) != 0 ? kSlopeNegative : 0));
  }
  // Comes after the fields, so that the board controller is told of a change only once the curve
  // is complete. The clear mask of 0 leaves the register's other bits alone.
  MmioModify8(BOARD_WINDOW_FAN_UPDATE, 0, BOARD_FAN_CURVES_CHANGED);
}

// ---- The back end ----

void InitFanOutput(uint8_t channel, uint32_t mode) {
  constexpr uint32_t kOnOffOnly = 0x40;
  constexpr uint8_t kOutputControls = 0x15;
  constexpr uint32_t kFirstInputMode = 2;
  constexpr uint8_t kInputBits = 0x03;
  // The bit is set for an output that can be regulated and cleared for one whose mode carries
  // kOnOffOnly.
  kSecondaryEc.SetBits(ec::kFanControl, ec::Bit(channel), (mode & kOnOffOnly) == 0);
  // Modes count from 2 while the register counts from 0: mode 3 is written as 1. The mask also
  // removes kOnOffOnly, so 0x43 gives 1 as well.
  kSecondaryEc.Write(kOutputControls + channel, (mode - kFirstInputMode) & kInputBits);
}

EFI_STATUS MonitorSecondaryEcInit(MonitorState&, const MONITOR_DESCRIPTOR& item) {
  // The tachometers' enable bits are 4 to 6 of the register whose bits 0 to 2 InitFanOutput uses,
  // so both sides change single bits only.
  constexpr uint8_t kFirstTachometerBit = 4;
  switch (item.Kind) {
    case MONITOR_KIND_VOLTAGE:
    case MONITOR_KIND_COMPUTED: break;
    case MONITOR_KIND_TEMPERATURE: ec::SelectSensorType(kSecondaryEc, item.Channel, item.SensorWord); break;
    case MONITOR_KIND_FAN_SPEED:
      // Fans from 3 upwards are not measured by this chip, so there is nothing to switch on and
      // the item still counts as initialised.
      if (item.Channel < kInputCount)
        kSecondaryEc.SetBits(ec::kFanControl, ec::Bit(kFirstTachometerBit + item.Channel));
      break;
    case MONITOR_KIND_VOLTAGE_LIMIT: ec::EnableVoltageAlarm(kSecondaryEc, kSuperIo2, item.Channel); break;
    case MONITOR_KIND_TEMPERATURE_LIMIT:
    case MONITOR_KIND_FAN_LIMIT: ec::EnableBeep(kSecondaryEc, kSuperIo2, kBeepPin, item.Kind); break;
    case MONITOR_KIND_FAN_FIELD:
      if (item.Channel < kInputCount) InitFanOutput(item.Channel, item.SensorWord);
      break;
    default: return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

Result<MonitorReading> ReadVoltage(uint8_t channel) {
  if (channel >= std::size(ec::kVoltageInputs)) return Fail(EFI_UNSUPPORTED);
  // This chip has a single register of eight bits for each input, so a raw 150 is 150 millivolts
  // and 255 is the most it can show.
  const uint64_t millivolts = kSecondaryEc.Read(ec::kVoltageInputs[channel]);
  return MonitorReading{millivolts * (MONITOR_VOLTAGE_DIVISOR / 1000), MONITOR_VOLTAGE_DIVISOR};
}

MonitorReading ReadTemperature(uint8_t channel) {
  // Answered without touching the chip. A channel past the dummies reads the first input instead.
  if (IsDummyTemperature(channel)) return ec::Degrees(0);
  return ec::Degrees(kSecondaryEc.Read(ec::kTemperatureInputs + (channel < kInputCount ? channel : 0)));
}

MonitorReading ReadFanSpeed(uint8_t channel) {
  // Channels 0 to 2 come from the chip, 3 to 6 from the board controller, and anything higher
  // falls back to the chip's first fan.
  if (channel < kInputCount || channel >= kInputCount + std::size(kWindowSpeeds)) {
    return ec::ReadFanSpeed(kSecondaryEc, ec::kFans[channel < kInputCount ? channel : 0], kStalledCount);
  }
  const OpenBoardWindow window;
  // Channel 5 is entry 2 of the table, at 0xC14. This value is returned as it stands, with no
  // conversion from a count.
  return {MmioRead16(BOARD_WINDOW_BASE + kWindowSpeeds[channel - kInputCount]), 1};
}

Result<MonitorReading> MonitorSecondaryEcRead(const MONITOR_DESCRIPTOR& item) {
  // Checked before the kind, so even items that are served from the board controller's RAM fail
  // when this chip is absent.
  if (!ec::IsPresent(kSecondaryEc)) return Fail(EFI_UNSUPPORTED);
  switch (item.Kind) {
    case MONITOR_KIND_LIMIT_STATUS: return ec::ReadLimitStatus(kSecondaryEc, item.Channel);
    case MONITOR_KIND_VOLTAGE: return ReadVoltage(item.Channel);
    case MONITOR_KIND_TEMPERATURE: return ReadTemperature(item.Channel);
    case MONITOR_KIND_FAN_SPEED: return ReadFanSpeed(item.Channel);
    case MONITOR_KIND_FAN_FIELD: return MonitorReading{ReadFanField(item.Channel).Pack(), 1};
    case MONITOR_KIND_COMPUTED: return MonitorReading{0, 1};
    default: return Fail(EFI_UNSUPPORTED);
  }
}

EFI_STATUS WriteTemperatureLimit(uint8_t channel, uint16_t degrees) {
  constexpr uint8_t kTemperatureLimits = 0x40;
  // A limit for a dummy channel is accepted and dropped, so a caller that sets limits on all five
  // channels sees no error.
  if (channel >= kInputCount) return IsDummyTemperature(channel) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  // Each channel has a pair of registers: channel 2 uses the one that starts at 0x44. A value that
  // is no limit is replaced by the pattern for no limits.
  ec::WritePair(kSecondaryEc, kTemperatureLimits + 2 * channel,
                ec::IsTemperatureLimit(degrees) ? degrees : ec::kNoTemperatureLimits);
  return EFI_SUCCESS;
}

EFI_STATUS MonitorSecondaryEcWrite(const MONITOR_DESCRIPTOR& item, uint64_t value) {
  if (!ec::IsPresent(kSecondaryEc)) return EFI_UNSUPPORTED;
  const auto limit = static_cast<uint16_t>(value);
  switch (item.Kind) {
    case MONITOR_KIND_VOLTAGE_LIMIT: return ec::WriteVoltageLimits(kSecondaryEc, item.Channel, limit);
    case MONITOR_KIND_TEMPERATURE_LIMIT: return WriteTemperatureLimit(item.Channel, limit);
    case MONITOR_KIND_FAN_LIMIT:
      // Fans 3 to 6 can be read but have no limit, because the limit registers belong to the
      // chip's own three.
      if (item.Channel >= kInputCount) return EFI_UNSUPPORTED;
      ec::WriteFanLimit(kSecondaryEc, ec::kFans[item.Channel], limit != 0);
      return EFI_SUCCESS;
    case MONITOR_KIND_FAN_FIELD: WriteFanField(item.Channel, FAN_CHANNEL_VALUE::Unpack(value)); return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace

constinit const MONITOR_BACKEND kSecondaryEcBackend{MonitorSecondaryEcInit, MonitorSecondaryEcRead,
                                                    MonitorSecondaryEcWrite};
