#include "tuning/guard/watchdogs.h"

#include <algorithm>

#include "tuning/bus/fch.h"
#include "tuning/bus/rail_devices.h"
#include "tuning/bus/super_io.h"
#include "tuning/clock/chips.h"

namespace {

constexpr EFI_STATUS Served(bool served) { return served ? EFI_SUCCESS : EFI_UNSUPPORTED; }
constexpr EFI_STATUS Verdict(bool fired) { return fired ? EFI_TIMEOUT : EFI_SUCCESS; }

constexpr uint64_t PeriodsCovering(uint32_t time, uint32_t period) { return (uint64_t{time} + period - 1) / period; }

namespace super_io {

constexpr uint8_t kPinFunction = 0x28;
constexpr uint8_t kConfiguration = 0x72;
constexpr uint8_t kCountLow = 0x73;
constexpr uint8_t kCountHigh = 0x74;
constexpr uint8_t kIdlePin = 0x75;
constexpr uint8_t kSmiSources = 0xF0;
constexpr uint8_t kSmiControl = 0xF1;
constexpr uint8_t kSmiPin = 0xF4;

constexpr uint8_t kResetPin = 0x17;
constexpr uint8_t kSmiOnTimeout = 0x44;
constexpr uint8_t kOutputEnable = 0x10;
constexpr uint8_t kCountsTicks = 0x20;
constexpr uint8_t kCountsSeconds = 0x80;
constexpr uint8_t kModeBits = 0xF0;      // of kConfiguration
constexpr uint8_t kPinAlternate = 0x02;  // of kPinFunction, cleared for a start
constexpr uint8_t kAllBits = 0xFF;
constexpr uint32_t kTick = 64;
constexpr uint32_t kLongestInTicks = 15000;

// The chip wants each register read before it is written.
void Replace(uint8_t index, uint8_t value) { kSuperIo.Update(index, kAllBits, value); }

void Stop(const GuardDevices&) {
  kSuperIo.Enter(kGpioDevice);
  kSuperIo.SetBits(kSmiControl, kSmiOnTimeout, false);
  Replace(kSmiPin, 0);
  Replace(kIdlePin, kResetPin);
  kSuperIo.SetBits(kConfiguration, kOutputEnable, false);
  Replace(kCountLow, 0);
  Replace(kCountHigh, 0);
  kSuperIo.Leave();
}

EFI_STATUS Start(const GuardDevices& devices, uint32_t time) {
  const bool inTicks = time <= kLongestInTicks;
  const uint32_t count = inTicks ? std::max(time / kTick, 2U) : std::min<uint32_t>(time / 1000, UINT16_MAX);
  Stop(devices);
  kSuperIo.Enter(kGpioDevice);
  kSuperIo.SetBits(kPinFunction, kPinAlternate, false);
  Replace(kCountLow, static_cast<uint8_t>(count));
  Replace(kCountHigh, static_cast<uint8_t>(count >> 8));
  kSuperIo.Update(kConfiguration, kModeBits, kOutputEnable | (inTicks ? kCountsTicks : kCountsSeconds));
  Replace(kIdlePin, 0);
  Replace(kSmiSources, 0);
  Replace(kSmiControl, kSmiOnTimeout);
  Replace(kSmiPin, kResetPin);
  kSuperIo.Leave();
  return EFI_SUCCESS;
}

}  // namespace super_io

namespace smbus {

constexpr uint8_t kByteCount = 6;
constexpr uint8_t kBytesToReadBack = 0x1A;
constexpr uint8_t kTimer = 9;
constexpr uint8_t kFired = 0x80;
constexpr uint8_t kEnable = 0x40;
constexpr uint8_t kCountMask = 0x3F;
constexpr uint8_t kDeliberateResetCount = 2;
constexpr uint32_t kTick = 300;

void Stop(const GuardDevices& devices) {
  if (devices.SmbusWatchdog) TuneSmbusWriteBlockByte(*devices.SmbusWatchdog, kTimer, 0);
}

EFI_STATUS Start(const GuardDevices& devices, uint32_t time) {
  if (!devices.SmbusWatchdog) return EFI_UNSUPPORTED;
  const auto count = static_cast<uint8_t>(std::clamp<uint64_t>(PeriodsCovering(time, kTick), 1, kCountMask));
  (void)TuneSmbusReadBlockFirstByte(*devices.SmbusWatchdog);
  Stop(devices);
  return Served(!IsError(TuneSmbusWriteBlockByte(*devices.SmbusWatchdog, kTimer, kEnable | count)));
}

EFI_STATUS Check(const GuardDevices& devices) {
  if (!devices.SmbusWatchdog) return EFI_UNSUPPORTED;
  const Result<uint8_t> timer = TuneSmbusReadBlockFirstByte(*devices.SmbusWatchdog);
  if (!timer) return EFI_UNSUPPORTED;
  return Verdict((*timer & kFired) != 0 && (*timer & kCountMask) != kDeliberateResetCount);
}

}  // namespace smbus

namespace fch {

constexpr uint64_t kDecodeEnable = 0xFED80300;
constexpr uint8_t kDecodeWatchdog = 0x80;
constexpr uint8_t kFired = 0x02;
constexpr uint8_t kRunAndReload = 0x93;
constexpr uint64_t kShortestCount = 2;
constexpr uint64_t kLongestCount = 64;

bool IsUsable(const GuardDevices& devices) { return devices.FchWatchdogWired && !FchMakesBaseClock(); }

void Stop(const GuardDevices& devices) {
  if (IsUsable(devices)) MmioWrite8(kFchWatchdogControl, 0);
}

// The first second of a count may be cut short. The reload takes only once the watchdog runs, hence the second write.
EFI_STATUS Start(const GuardDevices& devices, uint32_t time) {
  if (!IsUsable(devices)) return EFI_UNSUPPORTED;
  MmioWrite32(kFchWatchdogCount, static_cast<uint32_t>(std::clamp<uint64_t>(PeriodsCovering(time, 1000) + 1,
                                                                            kShortestCount, kLongestCount)));
  MmioWrite8(kFchWatchdogControl, kRunAndReload);
  MmioWrite8(kFchWatchdogControl, kRunAndReload);
  return EFI_SUCCESS;
}

EFI_STATUS Check(const GuardDevices& devices) {
  return IsUsable(devices) ? Verdict((MmioRead32(kFchWatchdogControl) & kFired) != 0) : EFI_UNSUPPORTED;
}

}  // namespace fch

namespace rails {

constexpr uint8_t kTimer = 4;
constexpr uint8_t kIdle = 0x01;
constexpr uint8_t kFired = 0x40;
constexpr uint8_t kEnable = 0x80;
constexpr int kRangeShift = 4;

void Stop(const GuardDevices&) {
  for (const uint8_t device : kRailDevices) {
    if ((RailDeviceRead(device, kTimer).ValueOr(0) & (kEnable | kFired)) == 0) continue;
    RailDeviceWrite(device, kTimer, kIdle);
    RailDeviceWrite(device, kTimer, kIdle);
  }
}

EFI_STATUS Start(const GuardDevices& devices, uint32_t time) {
  const uint8_t range = time < 2000 ? 0 : time < 4000 ? 1 : time < 8000 ? 2 : 3;
  Stop(devices);
  bool started = false;
  for (const uint8_t device : kRailDevices) {
    started |= !IsError(RailDeviceWrite(device, kTimer, kEnable | range << kRangeShift | kIdle));
  }
  return Served(started);
}

EFI_STATUS Check(const GuardDevices&) {
  return Verdict(std::ranges::any_of(
      kRailDevices, [](uint8_t device) { return (RailDeviceRead(device, kTimer).ValueOr(0) & kFired) != 0; }));
}

}  // namespace rails

namespace clock_generator {

constexpr uint16_t kPinModes = 0x009;
constexpr uint16_t kResetControl = 0x2C0;
constexpr uint16_t kTimer = 0x2C5;
constexpr uint16_t kAlarm = 0x2FA;
constexpr uint16_t kLatchedAlarm = 0x2FB;  // writing its bit back clears it
constexpr uint8_t kResetOnTimeout = 0x33;
constexpr uint8_t kEnable = 0xC0;
constexpr uint8_t kFired = 0x01;
constexpr uint8_t kKeptPinModes = 0x0F;  // of kPinModes; a start clears the others
constexpr uint32_t kTick = 300;
constexpr uint32_t kLongestCount = 64;

void Stop(const GuardDevices&) {
  (void)TuneClockGenRead(kTimer);
  TuneClockGenWrite(kTimer, 0);
}

// The register holds one less than the count, so a time under one tick comes out as the longest.
EFI_STATUS Arm(uint32_t time) {
  const uint32_t count = std::min(time / kTick, kLongestCount);
  RETURN_IF_ERROR(TuneClockGenWrite(kPinModes, TRY(TuneClockGenRead(kPinModes)) & kKeptPinModes));
  RETURN_IF_ERROR(TuneClockGenWrite(kResetControl, TRY(TuneClockGenRead(kResetControl)) | kResetOnTimeout));
  return TuneClockGenWrite(kTimer, static_cast<uint8_t>(count - 1) | kEnable);
}

EFI_STATUS Start(const GuardDevices& devices, uint32_t time) {
  Stop(devices);
  return Served(!IsError(Arm(time)));
}

EFI_STATUS Check(const GuardDevices&) {
  if ((TuneClockGenRead(kAlarm).ValueOr(0) & kFired) != 0) return EFI_TIMEOUT;
  const uint8_t latched = TuneClockGenRead(kLatchedAlarm).ValueOr(0);
  if ((latched & kFired) != 0) TuneClockGenWrite(kLatchedAlarm, latched);
  return Verdict((latched & kFired) != 0);
}

}  // namespace clock_generator

}  // namespace

constinit const Watchdog kSuperIoWatchdog{super_io::Start, super_io::Stop, nullptr};
constinit const Watchdog kSmbusWatchdog{smbus::Start, smbus::Stop, smbus::Check};
constinit const Watchdog kFchWatchdog{fch::Start, fch::Stop, fch::Check};
constinit const Watchdog kRailWatchdogs{rails::Start, rails::Stop, rails::Check};
constinit const Watchdog kClockGeneratorWatchdog{clock_generator::Start, clock_generator::Stop, clock_generator::Check};

GuardDevices FindWatchdogs() {
  constexpr uint8_t kAddresses[] = {0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE};
  constexpr size_t kDeviceId = 7;
  constexpr size_t kVendorId = 8;
  constexpr uint8_t kSmbusWatchdogDevice = 0x50;
  constexpr uint8_t kSmbusWatchdogVendor = 0x01;  // in the low nibble
  constexpr uint8_t kVendorNibble = 0x0F;
  constexpr uint8_t kResetDevice = 0x5A;  // turns the FCH watchdog's output into a reset
  constexpr uint8_t kResetDeviceVendor = 0xA5;

  GuardDevices devices{};
  for (const uint8_t address : kAddresses) {
    const auto registers = TuneSmbusReadBlock31(address);
    if (!registers) continue;
    const uint8_t device = (*registers)[kDeviceId];
    const uint8_t vendor = (*registers)[kVendorId];
    if (device == kSmbusWatchdogDevice && (vendor & kVendorNibble) == kSmbusWatchdogVendor)
      devices.SmbusWatchdog = address;
    if (device == kResetDevice && vendor == kResetDeviceVendor) devices.FchWatchdogWired = true;
  }
  if (devices.SmbusWatchdog)
    TuneSmbusWriteBlockByte(*devices.SmbusWatchdog, smbus::kByteCount, smbus::kBytesToReadBack);
  if (fch::IsUsable(devices)) MmioModify8(fch::kDecodeEnable, 0, fch::kDecodeWatchdog);
  return devices;
}
