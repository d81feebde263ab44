// The monitor's back end for the environment controller of the first Super I/O.
#include "tuning/monitor/primary_ec.h"

#include "lib/protocols.h"
#include "tuning/monitor/environment_controller.h"
#include "uefi/event_groups.h"

namespace {

using ec::RegisterBits;

constexpr uint32_t kStalledCount = 0xFFFF;  // a tachometer count from here on means the fan stands

// The board controller polls this chip too. For as long as one of these lives, it has been asked to keep off.
class [[nodiscard]] MonitorPrimaryEcAccess {
 public:
  // Takes the chip in two steps: ownership is requested from the board controller first, and only
  // then is the host's own access unlocked. The destructor undoes both in the opposite order, so
  // the host is locked out before the controller is told that it may poll again.
  MonitorPrimaryEcAccess() {
    kSharedRegisters.SetBits(kOwnership, kControllerOwns, false);
    // A board controller that does not answer is not polling either, so there is no reason to give up.
    for (uint32_t poll = 0; poll < kGrantPolls; ++poll) {
      // The wait comes before the first look, so even an immediate grant costs one interval.
      // Without a grant the loop ends after 1200 polls of 20 microseconds, or 24 ms, and that
      // price is paid for each object created.
      gBS->Stall(kPollMicroseconds);
      if ((kSharedRegisters.Read(kOwnership) & kGranted) != 0) break;
    }
    kSuperIo.Enter(kEnvironmentDevice);
    kSuperIo.SetBits(kAccessSelect, kHostLockedOut, false);
    kSuperIo.Leave();
  }
  MonitorPrimaryEcAccess(const MonitorPrimaryEcAccess&) = delete;
  MonitorPrimaryEcAccess& operator=(const MonitorPrimaryEcAccess&) = delete;

  ~MonitorPrimaryEcAccess() {
    kSuperIo.Enter(kEnvironmentDevice);
    kSuperIo.SetBits(kAccessSelect, kHostLockedOut);
    kSharedRegisters.SetBits(kOwnership, kControllerOwns);
    kSuperIo.Leave();
  }

 private:
  static constexpr uint8_t kOwnership = 0x29;
  static constexpr uint8_t kControllerOwns = 0x01;
  static constexpr uint8_t kGranted = 0x02;
  static constexpr uint32_t kGrantPolls = 1200;
  static constexpr size_t kPollMicroseconds = 20;
  static constexpr uint8_t kEnvironmentDevice = 4;
  static constexpr uint8_t kAccessSelect = 0xF3;
  static constexpr uint8_t kHostLockedOut = 0x02;
};

struct TemperatureInput {
  uint8_t Limits;  // high, then low
  RegisterBits AlarmEnable;
  RegisterBits AlarmMask;
  bool LowLimitIsCompared;  // it must then be out of reach
};

// Indexed by the item's channel. An empty AlarmMask has a mask of 0, which WriteTemperatureLimit
// takes to mean that there is nothing to unmask.
constexpr TemperatureInput kTemperatures[] = {
    {0x40, {0x0C, 0x08}, {}, true},
    {0x42, {0x0C, 0x40}, {}, true},
    {0x44, {0x0C, 0x80}, {}, false},
    {0xB4, {0x0C, 0x01}, {0x06, 0x08}, false},
    {0xB6, {0x0B, 0x40}, {0x06, 0x10}, false},
    {0xB8, {0x0B, 0x80}, {0x04, 0x20}, false},
};

struct Tachometer {
  RegisterBits Enable;
  RegisterBits PinFunction;  // in the Super I/O
  bool PinFunctionSet;
};

// Indexed by the fan's channel. The first fan has an empty PinFunction, which SelectPinFunction
// skips; the others need their bit cleared or set, as the last column says.
constexpr Tachometer kTachometers[] = {
    {{ec::kFanControl, 0x10}, {}, false},
    {{ec::kFanControl, 0x20}, {0x29, 0x04}, false},
    {{ec::kFanControl, 0x40}, {0x27, 0x80}, false},
    {{0x0C, 0x10}, {0x26, 0x20}, true},
    {{0x0C, 0x20}, {0x26, 0x10}, true},
    {{0x0C, 0x04}, {0x29, 0x80}, true},
};

constexpr ec::BeepPin kBeepPin{.FunctionRegister = 0x25, .SimpleIoRegister = 0xC0, .Mask = 0x20, .Location = 0x0D};

// The one fan output that shares its pin with a GPIO.
constexpr uint8_t kSharedPinFan = 4;
constexpr RegisterBits kSharedPinFunction{0x25, 0x40};

// Enters and leaves the Super I/O's configuration by itself, so it must not be called between
// another Enter and Leave. The constructor of MonitorPrimaryEcAccess has already left when the
// init functions get here.
void SelectPinFunction(RegisterBits function, bool set) {
  if (function.Mask == 0) return;
  kSuperIo.Enter(kGpioDevice);
  kSuperIo.SetBits(function.Register, function.Mask, set);
  kSuperIo.Leave();
}

// ---- The processor's own sensor ----

constexpr uint8_t kTemperatureOffsets[ec::kTypedInputCount] = {0x56, 0x57, 0x59};
constexpr uint8_t kCpuChannel = 2;

// The offset registers take a value only while the top bit of kBeepEvents is set, so the bit is
// raised for this one write and dropped again. The offset is stored in two's complement: -8 goes
// out as 0xF8. The channel must be within kTemperatureOffsets, which is not checked here.
void WriteTemperatureOffset(uint8_t channel, int8_t degrees) {
  constexpr uint8_t kOffsetsWritable = 0x80;
  kPrimaryEc.SetBits(ec::kBeepEvents, kOffsetsWritable);
  kPrimaryEc.Write(kTemperatureOffsets[channel], static_cast<uint8_t>(degrees));
  kPrimaryEc.SetBits(ec::kBeepEvents, kOffsetsWritable, false);
}

// Has the controller poll the processor over its side-band bus and show the result on the channel.
void ConnectProcessorSensor(uint8_t channel) {
  constexpr RegisterBits kSideBandPins{0x2A, 0x40};
  constexpr uint8_t kHostControl = 0x9E;
  constexpr uint8_t kPollIntoFirstChannel = 0xD3;
  constexpr uint16_t kCpuChannelSource = 0x21E;
  constexpr uint8_t kCpuSourceBits = 0x0D;
  constexpr uint8_t kCpuSourceOffsetInput = 0x02;
  constexpr int8_t kOffsetInFirmware = -8;
  constexpr struct {
    uint8_t Register;
    uint8_t Value;
  } kHostSetup[] = {{0x98, 0x40},         {0x99, 0x98}, {0x9C, 0x03}, {0x9D, 0x40},
                    {kHostControl, 0x03}, {0x99, 0x99}, {0x9C, 0x01}, {kHostControl, 0xF3}};

  SelectPinFunction(kSideBandPins, false);
  // The order of the steps matters: 0x99, 0x9C and kHostControl are each written twice with
  // different values, so the table can be neither sorted nor merged.
  for (const auto& step : kHostSetup) kPrimaryEc.Write(step.Register, step.Value);
  // The channel goes into the bits from 4 upwards: channel 0 gives 0xD3, channel 1 gives 0xE3 and
  // channel 2 gives 0xF3.
  kPrimaryEc.Write(kHostControl, kPollIntoFirstChannel + (channel << 4));
  if (channel == kCpuChannel) kPrimaryEc.Update(kCpuChannelSource, kCpuSourceBits, kCpuSourceOffsetInput);
  // Only the processor's usual channel carries the offset of -8. Another channel gets 0, which
  // also clears whatever was there before.
  WriteTemperatureOffset(channel, channel == kCpuChannel ? kOffsetInFirmware : 0);
}

// The operating system gets the processor's temperature without the offset.
void MonitorPrimaryEcBootRestore(EFI_EVENT, void*) { WriteTemperatureOffset(kCpuChannel, 0); }

void InitTemperature(MonitorState& monitor, const MONITOR_DESCRIPTOR& item) {
  constexpr uint8_t kChipsetDiodeChannel = 1;
  constexpr uint32_t kInterfaceMask = 0x07;
  constexpr uint32_t kProcessorInterface = 2;
  constexpr uint32_t kFirstRevisionWithEventGroups = 2 << 16;

  // Channel 1 is treated as a diode whatever its row says, because the bit is added to the sensor
  // word.
  const uint32_t forced = item.Channel == kChipsetDiodeChannel ? ec::kSensorIsDiode : 0;
  ec::SelectSensorType(kPrimaryEc, item.Channel, item.SensorWord | forced);
  // The exchange comes last so that an item which fails the earlier tests does not use up the
  // flag. The first item that passes them sets it and connects the sensor; later ones find it set
  // and leave the connection as it is.
  if (item.Channel < ec::kTypedInputCount && (item.SensorWord & kInterfaceMask) == kProcessorInterface &&
      !std::exchange(monitor.ProcessorSensorReady, true)) {
    ConnectProcessorSensor(item.Channel);
  }
  // Event groups arrived with UEFI 2.0, whose major version sits in the upper half of the
  // revision, hence 2 << 16. On older firmware no callback is registered, and the offset stays in
  // place.
  if (gST->Hdr.Revision >= kFirstRevisionWithEventGroups) {
    (void)OnEventGroup(gEfiEventReadyToBootGuid, MonitorPrimaryEcBootRestore);
  }
}

// ---- The back end ----

void InitTachometer(uint8_t channel) {
  // A channel without a row is skipped silently, so the item still counts as initialised.
  if (channel >= std::size(kTachometers)) return;
  const Tachometer& input = kTachometers[channel];
  SelectPinFunction(input.PinFunction, input.PinFunctionSet);
  kPrimaryEc.SetBits(input.Enable.Register, input.Enable.Mask);
}

EFI_STATUS MonitorPrimaryEcInit(MonitorState& monitor, const MONITOR_DESCRIPTOR& item) {
  // Held until the function returns, so every register access in the switch happens while the
  // board controller keeps off.
  const MonitorPrimaryEcAccess access;
  switch (item.Kind) {
    case MONITOR_KIND_VOLTAGE:
    case MONITOR_KIND_COMPUTED: break;
    case MONITOR_KIND_TEMPERATURE: InitTemperature(monitor, item); break;
    case MONITOR_KIND_FAN_SPEED: InitTachometer(item.Channel); break;
    case MONITOR_KIND_VOLTAGE_LIMIT: ec::EnableVoltageAlarm(kPrimaryEc, kSuperIo, item.Channel); break;
    case MONITOR_KIND_TEMPERATURE_LIMIT:
    case MONITOR_KIND_FAN_LIMIT: ec::EnableBeep(kPrimaryEc, kSuperIo, kBeepPin, item.Kind); break;
    case MONITOR_KIND_FAN_FIELD:
      // Clearing the function bit is needed for this one output only; the other fan channels need
      // no preparation.
      if (item.Channel == kSharedPinFan) SelectPinFunction(kSharedPinFunction, false);
      break;
    default: return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

// Ten bits of a millivolt each: eight in the input's register, and two that four inputs keep in a shared one.
Result<MonitorReading> ReadVoltage(uint8_t channel) {
  constexpr uint16_t kLowBits = 0x22D;
  if (channel >= std::size(ec::kVoltageInputs)) return Fail(EFI_UNSUPPORTED);
  const uint64_t high = kPrimaryEc.Read(ec::kVoltageInputs[channel]);
  // Four channels share each low-bits register, two bits apiece. Channel 5 uses register 0x22E and
  // a shift of 2: a high byte of 150 with low bits of 2 gives 150 * 4 + 2 = 602 millivolts.
  const uint64_t millivolts = high << 2 | (kPrimaryEc.Read(kLowBits + channel / 4) >> 2 * (channel % 4) & 3);
  return MonitorReading{millivolts * (MONITOR_VOLTAGE_DIVISOR / 1000), MONITOR_VOLTAGE_DIVISOR};
}

Result<MonitorReading> MonitorPrimaryEcRead(const MONITOR_DESCRIPTOR& item) {
  const MonitorPrimaryEcAccess access;
  // The presence test reads the chip itself, so it has to come after access has been taken.
  if (!ec::IsPresent(kPrimaryEc)) return Fail(EFI_UNSUPPORTED);
  const uint8_t channel = item.Channel;
  switch (item.Kind) {
    case MONITOR_KIND_LIMIT_STATUS: return ec::ReadLimitStatus(kPrimaryEc, channel);
    case MONITOR_KIND_VOLTAGE: return ReadVoltage(channel);
    case MONITOR_KIND_TEMPERATURE:
      // A channel beyond the six inputs reads the first one instead of failing. Fan speeds below
      // do the same with the first fan.
      return ec::Degrees(kPrimaryEc.Read(ec::kTemperatureInputs + (channel < std::size(kTemperatures) ? channel : 0)));
    case MONITOR_KIND_FAN_SPEED:
      return ec::ReadFanSpeed(kPrimaryEc, ec::kFans[channel < std::size(ec::kFans) ? channel : 0], kStalledCount);
    case MONITOR_KIND_FAN_FIELD: return MonitorReading{ReadPrimaryFanField(channel).Pack(), 1};
    case MONITOR_KIND_COMPUTED: return MonitorReading{0, 1};
    default: return Fail(EFI_UNSUPPORTED);
  }
}

EFI_STATUS WriteTemperatureLimit(uint8_t channel, uint16_t degrees) {
  constexpr uint16_t kLowestLowLimit = 0x8000;
  if (channel >= std::size(kTemperatures)) return EFI_UNSUPPORTED;
  const TemperatureInput& input = kTemperatures[channel];
  const bool armed = ec::IsTemperatureLimit(degrees);
  uint16_t limits = armed ? degrees : ec::kNoTemperatureLimits;
  // The high limit is in the lower byte and the low limit in the upper one. A request for 80
  // degrees, 0x0050, becomes 0x8050, which puts the low limit at -128. A value with anything in
  // its upper byte is at least 256 and keeps its own low limit.
  if (input.LowLimitIsCompared && limits < INT8_MAX) limits |= kLowestLowLimit;

  if (input.AlarmMask.Mask != 0) kPrimaryEc.SetBits(input.AlarmMask.Register, input.AlarmMask.Mask, false);
  // A value that is no temperature limit disarms the alarm, and the registers then receive the
  // pattern for no limits.
  kPrimaryEc.SetBits(input.AlarmEnable.Register, input.AlarmEnable.Mask, armed);
  ec::WritePair(kPrimaryEc, input.Limits, limits);
  return EFI_SUCCESS;
}

EFI_STATUS MonitorPrimaryEcWrite(const MONITOR_DESCRIPTOR& item, uint64_t value) {
  const MonitorPrimaryEcAccess access;
  if (!ec::IsPresent(kPrimaryEc)) return EFI_UNSUPPORTED;
  // Limits use the low 16 bits of the request. A fan field is unpacked from the full value
  // instead.
  const auto limit = static_cast<uint16_t>(value);
  switch (item.Kind) {
    case MONITOR_KIND_VOLTAGE_LIMIT: return ec::WriteVoltageLimits(kPrimaryEc, item.Channel, limit);
    case MONITOR_KIND_TEMPERATURE_LIMIT: return WriteTemperatureLimit(item.Channel, limit);
    case MONITOR_KIND_FAN_LIMIT:
      // Unlike a read, a write to an unknown fan is refused rather than sent to the first one.
      if (item.Channel >= std::size(ec::kFans)) return EFI_UNSUPPORTED;
      // Just zero or not zero counts here: 1 and 500 have the same effect.
      ec::WriteFanLimit(kPrimaryEc, ec::kFans[item.Channel], limit != 0);
      return EFI_SUCCESS;
    case MONITOR_KIND_FAN_FIELD:
      WritePrimaryFanField(item.Channel, FAN_CHANNEL_VALUE::Unpack(value));
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace

constinit const MONITOR_BACKEND kPrimaryEcBackend{MonitorPrimaryEcInit, MonitorPrimaryEcRead, MonitorPrimaryEcWrite};
