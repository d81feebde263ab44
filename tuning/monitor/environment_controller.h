// What the two embedded controllers have in common: the first page of their registers, and how alarms leave the chip.
//
// `Registers` is the way to a controller's registers, with the functions of IndexedRegisters.
#pragma once

#include <iterator>

#include "record/monitor_items.h"
#include "tuning/bus/super_io.h"
#include "tuning/monitor/monitor.h"

namespace ec {

inline constexpr uint8_t kConfiguration = 0x00;
inline constexpr uint8_t kVoltageAlarmStatus = 0x02;
inline constexpr uint8_t kVoltageAlarmMask = 0x05;
inline constexpr uint8_t kFanControl = 0x13;
inline constexpr uint8_t kSensorTypes = 0x51;
inline constexpr uint8_t kBeepEvents = 0x5C;

inline constexpr uint8_t kVoltageInputs[] = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28};
inline constexpr uint8_t kVoltageLimits = 0x30;  // high, then low, for each channel but the last
inline constexpr uint8_t kVoltageLimitCount = 7;
inline constexpr uint8_t kTemperatureInputs = 0x29;
inline constexpr uint16_t kNoTemperatureLimits = 0x7F7F;

struct FanRegisters {
  uint8_t CountHigh;
  uint8_t CountLow;
  uint8_t LimitHigh;
  uint8_t LimitLow;
};

// The secondary controller has only the first three.
inline constexpr FanRegisters kFans[] = {{0x18, 0x0D, 0x1B, 0x10}, {0x19, 0x0E, 0x1C, 0x11}, {0x1A, 0x0F, 0x1D, 0x12},
                                         {0x81, 0x80, 0x85, 0x84}, {0x83, 0x82, 0x87, 0x86}, {0x4D, 0x4C, 0x4F, 0x4E}};

constexpr uint8_t Bit(unsigned number) { return static_cast<uint8_t>(1U << number); }

constexpr bool IsTemperatureLimit(uint16_t degrees) { return degrees >= 1 && degrees <= 127; }

constexpr MonitorReading Degrees(uint32_t degrees) {
  return {uint64_t{degrees} * MONITOR_TEMPERATURE_DIVISOR, MONITOR_TEMPERATURE_DIVISOR};
}

// The register's top bit resets the chip and clears itself, so only an empty bus reads as all ones.
template <typename Registers>
bool IsPresent(const Registers& chip) {
  return chip.Read(kConfiguration) != 0xFF;
}

template <typename Registers>
void WritePair(const Registers& chip, uint8_t first, uint16_t value) {
  chip.Write(first, static_cast<uint8_t>(value));
  chip.Write(first + 1, static_cast<uint8_t>(value >> 8));
}

// A count from `stalled` upwards says that the counter ran out before the fan came round.
template <typename Registers>
MonitorReading ReadFanSpeed(const Registers& chip, const FanRegisters& fan, uint32_t stalled) {
  constexpr uint32_t kCountsPerMinute = 1350000;
  constexpr uint32_t kPulsesPerRevolution = 2;
  const uint32_t high = chip.Read(fan.CountHigh);
  const uint32_t count = high << 8 | chip.Read(fan.CountLow);
  return {count == 0 || count >= stalled ? 0 : kCountsPerMinute / (kPulsesPerRevolution * count), 1};
}

template <typename Registers>
Result<MonitorReading> ReadLimitStatus(const Registers& chip, uint8_t channel) {
  if (channel >= kVoltageLimitCount) return Fail(EFI_UNSUPPORTED);
  const uint8_t reading = chip.Read(kVoltageInputs[channel]);
  uint32_t status = chip.Read(kVoltageAlarmStatus) != 0 ? kAlarmRaised : 0;
  if (reading > chip.Read(kVoltageLimits + 2 * channel)) status |= kAboveHighLimit;
  if (reading < chip.Read(kVoltageLimits + 2 * channel + 1)) status |= kBelowLowLimit;
  return MonitorReading{status, 0};
}

// The last input shares the limits of the first.
template <typename Registers>
EFI_STATUS WriteVoltageLimits(const Registers& chip, uint8_t channel, uint16_t limits) {
  constexpr uint16_t kWidestLimits = 0x00FF;
  if (channel >= std::size(kVoltageInputs)) return EFI_UNSUPPORTED;
  WritePair(chip, kVoltageLimits + 2 * (channel % kVoltageLimitCount), limits != 0 ? limits : kWidestLimits);
  return EFI_SUCCESS;
}

// Only a fan that stands still counts up to 0xFFFF, so that is the one count that the armed limit catches.
template <typename Registers>
void WriteFanLimit(const Registers& chip, const FanRegisters& fan, bool armed) {
  chip.Write(fan.LimitLow, armed ? 0xFE : 0xFF);
  chip.Write(fan.LimitHigh, 0xFF);
}

// Bits of a temperature input's sensor word.
inline constexpr uint32_t kSensorIsThermistor = 0x08;
inline constexpr uint32_t kSensorIsDiode = 0x10;
inline constexpr uint8_t kTypedInputCount = 3;

template <typename Registers>
void SelectSensorType(const Registers& chip, uint8_t channel, uint32_t sensorWord) {
  if (channel >= kTypedInputCount) return;
  const uint8_t diode = Bit(channel);
  const uint8_t thermistor = Bit(kTypedInputCount + channel);
  chip.Update(
      kSensorTypes, diode | thermistor,
      ((sensorWord & kSensorIsDiode) != 0 ? diode : 0) | ((sensorWord & kSensorIsThermistor) != 0 ? thermistor : 0));
}

// Some bits of one register. Mask 0 stands for none.
struct RegisterBits {
  uint16_t Register;
  uint8_t Mask;
};

// Has the Super I/O raise an SMI when a voltage leaves its limits.
template <typename Registers>
void EnableVoltageAlarm(const Registers& chip, const SuperIo& superIo, uint8_t channel) {
  constexpr uint8_t kSmiOutput = 0x02;
  constexpr uint8_t kMonitorSource = Bit(4);              // of kGpioSmiSources
  constexpr uint8_t kMonitorSmiEnable = Bit(1) | Bit(6);  // of kGpioSmiControl
  if (channel < kVoltageLimitCount) chip.SetBits(kVoltageAlarmMask, Bit(channel), false);
  chip.SetBits(kConfiguration, kSmiOutput);
  superIo.Enter(kGpioDevice);
  superIo.SetBits(kGpioSmiSources, kMonitorSource);
  superIo.SetBits(kGpioSmiControl, kMonitorSmiEnable);
  superIo.Leave();
}

// The Super I/O pin that the buzzer hangs on.
struct BeepPin {
  uint8_t FunctionRegister;
  uint8_t SimpleIoRegister;
  uint8_t Mask;
  uint8_t Location;
};

template <typename Registers>
void EnableBeep(const Registers& chip, const SuperIo& superIo, const BeepPin& pin, MONITOR_KIND alarm) {
  constexpr uint8_t kBeepPinMapping = 0xF6;
  constexpr uint8_t kOnFan = 0x01;
  constexpr uint8_t kOnTemperature = 0x04;
  superIo.Enter(kGpioDevice);
  superIo.SetBits(pin.FunctionRegister, pin.Mask);
  superIo.SetBits(pin.SimpleIoRegister, pin.Mask, false);
  superIo.Write(kBeepPinMapping, pin.Location);
  superIo.Leave();
  chip.SetBits(kBeepEvents, alarm == MONITOR_KIND_FAN_LIMIT ? kOnFan : kOnTemperature);
}

}  // namespace ec
