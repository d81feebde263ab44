/*
 * Reads the board's figures and writes them as short texts for the forms. The Read functions fetch
 * a number from the tuning interfaces or their data blocks and pass any failure up in a Result;
 * the public functions choose a scale and a unit, and the Print helpers turn the Result into text,
 * with "N/A" for a failure. The processor's name, signature and microcode level come straight from
 * CPUID and an MSR instead. Rail voltages are kept after the first successful read, while the
 * other figures are fetched anew on each call.
 */
#include "platform/engine/forms/readings.h"

#include "lib/hardware.h"
#include "lib/print.h"
#include "lib/strings.h"
#include "record/fan_channels.h"

namespace forms {
namespace {

constexpr uint32_t kCpuidSignature = 1;
// The first of three consecutive leaves that together hold the processor's name.
constexpr uint32_t kCpuidBrand = 0x80000002;
constexpr uint32_t kMicrocodeLevelMsr = 0x8B;
// Stands for 100.00 MHz. AtBaseClock scales by the real clock over this one: a speed of 5600 at
// 10200 becomes 5712. When the clock cannot be read this takes its place, and the speed stays as
// it was set.
constexpr uint32_t kNominalBaseClock = 10000;  // hundredths of a MHz

// Rails keep their setting until the next start, and reading one is a bus transfer.
constinit std::optional<uint32_t> gRailValues[TUNE_VOLTAGE_NONE] = {};

void PrintUnavailable(std::span<char16_t> out) { StrCopy(out, u"N/A"); }

// The figure is a whole number scaled by ten to the power of places. With 3 places, 1250 prints as
// "1.250 V"; with none, there is no decimal point.
void PrintFigure(std::span<char16_t> out, const Result<uint32_t>& figure, uint32_t places, const char16_t* unit) {
  if (!figure) return PrintUnavailable(out);
  uint32_t scale = 1;
  for (uint32_t place = 0; place < places; ++place) scale *= 10;
  if (places == 0) {
    Print(out, u"%u %s", *figure, unit);
  } else {
    // The remainder is padded with zeros to the full number of places. Without that, 1050 with 3
    // places would read 1.50 instead of 1.050.
    Print(out, u"%u.%0*u %s", *figure / scale, places, *figure % scale, unit);
  }
}

// Returns the reading times scale as a whole number, cutting off the rest. A value of 455 with
// divisor 10 and scale 10 gives 455, which SensorTemperature prints as 45.5.
Result<uint32_t> ReadSensor(uint32_t item, uint32_t scale) {
  const auto* monitor = TRY(Tuning<TUNE_MONITOR_INTERFACE>());
  TUNE_MONITOR_REQUEST request{.Item = item, .Value = 0, .Divisor = 0};
  RETURN_IF_ERROR(monitor->GetItem(monitor->Context, &request));
  // Divisor starts at 0, so a call that succeeds without filling it in also ends here, before the
  // division.
  if (request.Divisor == 0) return Fail(EFI_UNSUPPORTED);
  return static_cast<uint32_t>(request.Value * scale / request.Divisor);
}

// The value is kept only after a successful read, so a failure is tried again next time. A rail
// that reads 0 is kept too, since the optional tells it from an unread one. rail indexes the array
// and must be below TUNE_VOLTAGE_NONE.
Result<uint32_t> ReadRail(TUNE_VOLTAGE_ID rail) {
  if (!gRailValues[rail]) {
    const auto* voltage = TRY(Tuning<TUNE_VOLTAGE_INTERFACE>());
    TUNE_VOLTAGE_REQUEST request{.Item = rail, .Value = 0};
    RETURN_IF_ERROR(voltage->GetItem(voltage->Context, &request));
    gRailValues[rail] = request.Value;
  }
  return *gRailValues[rail];
}

Result<uint32_t> ReadBaseClock() {
  const auto* clock = TRY(Tuning<TUNE_CLOCK_INTERFACE>());
  TUNE_CLOCK_REQUEST request{.Item = TUNE_CLOCK_BASE, .Value = 0, .Scale = 0, .Reference = 0};
  RETURN_IF_ERROR(clock->GetCurrent(clock->Context, &request));
  return request.Value;
}

// Speeds are set for the nominal base clock, and follow the real one.
uint32_t AtBaseClock(uint64_t speed) { return speed * ReadBaseClock().ValueOr(kNominalBaseClock) / kNominalBaseClock; }

Result<uint32_t> ReadProcessorSpeed() {
  uint32_t speed = TRY(ReadOcBlock<TUNE_OC_CPU_BLOCK>(TUNE_OC_BLOCK_CPU_CURRENT))->Frequency.Value;
  // A current speed of 0 means that none is reported, so the other processor block supplies it.
  if (speed == 0) speed = TRY(ReadOcBlock<TUNE_OC_CPU_BLOCK>(TUNE_OC_BLOCK_CPU))->Frequency.Value;
  return AtBaseClock(speed);
}

Result<uint32_t> ReadMemorySpeed() {
  // A speed of 0 goes on to the slower way below, which finds the selected profile and takes the
  // speed stored for it.
  if (const uint32_t speed = TRY(ReadOcBlock<TUNE_OC_MEMORY_BLOCK>(TUNE_OC_BLOCK_MEMORY_CURRENT))->Speed.Value)
    return AtBaseClock(speed);

  const auto* oc = TRY(Tuning<TUNE_OC_DATA_INTERFACE>());
  TUNE_OC_REQUEST profile{
      .Block = TUNE_OC_BLOCK_SELECTIONS, .Key = SETUP_KEY(MemoryProfile), .Value = 0, .Reserved = 0, .Buffer = nullptr};
  RETURN_IF_ERROR(oc->GetField(oc->Context, &profile));
  const auto memory = TRY(ReadOcBlock<TUNE_OC_MEMORY_BLOCK>(TUNE_OC_BLOCK_MEMORY));
  // A selection beyond the table uses profile 0 rather than reading past its end.
  return AtBaseClock(memory->ProfileSpeed[profile.Value < TUNE_OC_PROFILE_COUNT ? profile.Value : 0].Value);
}

Result<uint32_t> ReadInstalledMemory() {
  const auto population = TRY(ReadOcBlock<TUNE_OC_POPULATION_BLOCK>(TUNE_OC_BLOCK_POPULATION));
  uint32_t megabytes = 0;
  for (const TUNE_OC_RECORD& module : population->DimmSize) {
    // UINT32_MAX marks a slot without a usable size; adding it would wrap the sum.
    if (module.Value != UINT32_MAX) megabytes += module.Value;
  }
  return megabytes;
}

}  // namespace

// Takes a setting's own coding, where one range holds plain voltages and another holds offsets
// around TUNE_VALUE_ZERO_OFFSET. An offset is printed with its sign, as in "-0.050 V", and a plain
// voltage without one.
void PrintVoltage(std::span<char16_t> out, uint32_t value) {
  constexpr uint32_t kPerMillivolt = TUNE_VALUE_PER_VOLT / 1000;
  const bool isOffset = value > TUNE_VALUE_ZERO_OFFSET / 2;
  if (isOffset) {
    const bool isNegative = value < TUNE_VALUE_ZERO_OFFSET;
    // Subtracts the smaller from the larger, as the unsigned value would wrap otherwise. An offset
    // of exactly zero counts as positive and prints as "+0.000 V".
    value = isNegative ? TUNE_VALUE_ZERO_OFFSET - value : value - TUNE_VALUE_ZERO_OFFSET;
    out = out.subspan(StrCopy(out, isNegative ? u"-" : u"+"));
  }
  // Adding half a millivolt before the division rounds to the nearest one instead of down.
  PrintFigure(out, (value + kPerMillivolt / 2) / kPerMillivolt, 3, u"V");
}

void ProcessorName(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  const CpuidResult words[] = {Cpuid(kCpuidBrand), Cpuid(kCpuidBrand + 1), Cpuid(kCpuidBrand + 2)};
  const std::string_view brand = BoundedView(reinterpret_cast<const char*>(words), sizeof words);
  // Cuts the spaces that pad the name at its end. For a name that is blank throughout,
  // find_last_not_of returns npos, and adding 1 wraps to a length of 0.
  StrCopy(out, std::string_view(brand.data(), brand.find_last_not_of(' ') + 1));
}

void ProcessorSignature(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  Print(out, u"%08X", Cpuid(kCpuidSignature).Eax);
}

void MicrocodeLevel(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  Print(out, u"%08X", static_cast<uint32_t>(ReadMsr(kMicrocodeLevelMsr)));
}

void ProcessorSpeed(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  PrintFigure(out, ReadProcessorSpeed(), 0, u"MHz");
}

void BaseClock(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  PrintFigure(out, ReadBaseClock(), 2, u"MHz");
}

void InstalledMemory(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  PrintFigure(out, ReadInstalledMemory(), 0, u"MB");
}

void MemorySpeed(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  PrintFigure(out, ReadMemorySpeed(), 0, u"MT/s");
}

void ProfileSummary(const FormContext& /*context*/, uint32_t profile, std::span<char16_t> out) {
  const auto memory = ReadOcBlock<TUNE_OC_MEMORY_BLOCK>(TUNE_OC_BLOCK_MEMORY);
  const auto timings = ReadOcBlock<TUNE_OC_TIMING_BLOCK>(TUNE_OC_BLOCK_TIMINGS);
  // The order matters: both blocks and the profile number are checked before ProfileVdd is
  // indexed, and a scale of 0 is caught before the division below.
  if (!memory || !timings || profile >= TUNE_OC_PROFILE_COUNT || (*memory)->ProfileVdd[profile].Scale == 0)
    return PrintUnavailable(out);

  // Short enough for the last column of the option search's rows.
  const TUNE_OC_RECORD vdd = (*memory)->ProfileVdd[profile];
  // Works in hundredths of a volt: a value of 1100 with scale 1000 gives 110, printed as "1.10V".
  const uint32_t centivolts = vdd.Value * 100 / vdd.Scale;
  Print(out, u"DDR5-%u CL%u %u.%02uV", +(*memory)->ProfileSpeed[profile].Value,
        +(*timings)->Profiles[profile].Timings[SETUP_TIMING_TCL][0].Value, centivolts / 100, centivolts % 100);
}

void SensorVoltage(const FormContext& /*context*/, uint32_t item, std::span<char16_t> out) {
  // The scale of 1000 and the 3 places belong together, as do 10 and 1 in SensorTemperature.
  // Changing one alone moves the decimal point.
  PrintFigure(out, ReadSensor(item, 1000), 3, u"V");
}

void SensorTemperature(const FormContext& /*context*/, uint32_t item, std::span<char16_t> out) {
  PrintFigure(out, ReadSensor(item, 10), 1, u"°C");
}

void FanSpeed(const FormContext& /*context*/, uint32_t fan, std::span<char16_t> out) {
  // fan is a header's index, which kFanHeaders turns into the monitor's item; it must lie within
  // that table.
  PrintFigure(out, ReadSensor(kFanHeaders[fan].SpeedItem, 1), 0, u"RPM");
}

void RailVoltage(const FormContext& /*context*/, uint32_t rail, std::span<char16_t> out) {
  // Rails use the settings' coding, so they go through PrintVoltage and not through PrintFigure
  // directly as sensor voltages do.
  const Result<uint32_t> value = ReadRail(static_cast<TUNE_VOLTAGE_ID>(rail));
  value ? PrintVoltage(out, *value) : PrintUnavailable(out);
}

}  // namespace forms
