// The status cards beside the advanced mode's pages. Readings pair up, a wide card on the left and a narrow one on the
// right; a heading opens a group and a gap closes it.
#include "lib/strings.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/readings.h"
#include "record/monitor_items.h"

namespace forms {
namespace {

// What follows the bar is drawn small.
void CoreVoltage(const FormContext& context, uint32_t /*argument*/, std::span<char16_t> out) {
  SensorVoltage(context, MONITOR_CPU_VOLTAGE, out);
  StrAppend(out, context.Setup().CpuVoltage <= SETUP_VOLTAGE_NORMAL ? u"|Auto" : u"|Fixed");
}

constexpr Item kCards[] = {
    Subtitle(u"CPU"),
    Reading(u"Frequency", ProcessorSpeed),
    Reading(u"Temperature", SensorTemperature, MONITOR_CPU_TEMPERATURE),
    Reading(u"Voltage", CoreVoltage),
    Reading(u"Fan", FanSpeed, 0),
    Reading(u"Base Clock", BaseClock),
    Reading(u"SoC", SensorVoltage, MONITOR_SOC_VOLTAGE),
    Gap(),
    Subtitle(u"Memory"),
    Reading(u"Frequency", MemorySpeed),
    Reading(u"VDD", RailVoltage, TUNE_VOLTAGE_DIMM_VDD),
    Reading(u"Size", InstalledMemory),
    Reading(u"I/O", SensorVoltage, MONITOR_MEMORY_IO_VOLTAGE),
    Gap(),
    Subtitle(u"Board"),
    Reading(u"+12 V", SensorVoltage, MONITOR_12V),
    Reading(u"+5 V", SensorVoltage, MONITOR_5V),
    Reading(u"Chipset", SensorTemperature, MONITOR_CHIPSET_TEMPERATURE),
    Reading(u"VRM", SensorTemperature, MONITOR_VRM_TEMPERATURE),
};

constexpr Form kForms[] = {{.Id = kStatusCardsFormId, .Title = u"Status", .Items = kCards, .Verdicts = kNotSearched}};

}  // namespace

constinit const FormSet kCardForms = {.Forms = kForms};

}  // namespace forms
