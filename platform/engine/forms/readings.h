// What the forms tell about the machine: its identity, and live texts from the processor and the tuning driver.
// A figure that cannot be had reads "N/A".
#pragma once

#include "lib/protocols.h"
#include "platform/engine/description.h"
#include "protocol/tune.h"

namespace forms {

inline constexpr const char16_t* kBoardName = u"BRONTELLA PRIME";
inline constexpr const char16_t* kFirmwareVersion = u"F4";
inline constexpr const char16_t* kFirmwareDate = u"02/06/2026";
inline constexpr const char16_t* kFirmwareId = u"7TRVX040";
inline constexpr const char16_t* kBoardSerialNumber = u"BP26031400417";

using Reader = std::remove_pointer_t<LiveText>;

Reader ProcessorName;
Reader ProcessorSignature;
Reader MicrocodeLevel;
Reader ProcessorSpeed;   // "4200 MHz"
Reader BaseClock;        // "100.00 MHz"
Reader InstalledMemory;  // "65536 MB"
Reader MemorySpeed;      // "4800 MT/s"
Reader ProfileSummary;   // of the profile with this number: "DDR5-6000 CL30 1.35V"

// The argument is a MONITOR_ITEM_ID.
Reader SensorVoltage;      // "1.250 V"
Reader SensorTemperature;  // "35.0 °C"
// The argument is the fan's number.
Reader FanSpeed;  // "1500 RPM"
// The argument is a TUNE_VOLTAGE_ID. What the rail was set to at this start: "1.100 V", or "+0.025 V" for an offset.
Reader RailVoltage;

// A tuning value, in its units of 10 microvolts.
void PrintVoltage(std::span<char16_t> out, uint32_t value);

template <typename Interface>
Result<Interface*> Tuning() {
  auto* interface = TuneInterface<Interface>(*TRY(LocateProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid)));
  if (interface == nullptr) return Fail(EFI_UNSUPPORTED);
  return interface;
}

template <typename Block>
Result<PoolPtr<Block>> ReadOcBlock(TUNE_OC_BLOCK number) {
  const auto* oc = TRY(Tuning<TUNE_OC_DATA_INTERFACE>());
  auto block = TRY(PoolPtr<Block>::Allocate());
  TUNE_OC_REQUEST request{.Block = number, .Key = 0, .Value = 0, .Reserved = 0, .Buffer = block.Get()};
  RETURN_IF_ERROR(oc->GetBlock(oc->Context, &request));
  return block;
}

}  // namespace forms
