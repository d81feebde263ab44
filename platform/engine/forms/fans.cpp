// The forms behind the fan page: one for each header, and the temperatures that the page lists beside the chart.
#include <array>

#include "platform/engine/forms/readings.h"
#include "platform/engine/forms/sensors.h"
#include "protocol/fan_control.h"

namespace forms {
namespace {

// The dashboard offers the fan page only while a control with this prompt can be used.
constexpr Text kModePrompt = {2394, u"Fan Speed Control"};

// The labels do not follow the constants' names: FAN_MODE_FIXED reads Silent and FAN_MODE_OFF
// reads Full Speed. Go by the constant when testing a mode.
constexpr Option kModes[] = {{FAN_MODE_DEFAULT, u"Normal"},
                             {FAN_MODE_FIXED, u"Silent"},
                             {FAN_MODE_MANUAL, u"Manual"},
                             {FAN_MODE_OFF, u"Full Speed"}};
// The stored value is the number of degrees itself. The steps are uneven, so the fifth row stores
// 5 and the sixth 8.
constexpr Option kIntervals[] = {{0, u"0 °C"}, {1, u"1 °C"}, {2, u"2 °C"}, {3, u"3 °C"}, {5, u"5 °C"}, {8, u"8 °C"}};
constexpr Option kPowerModes[] = {{FAN_POWER_AUTO, u"Auto"}, {FAN_POWER_VOLTAGE, u"Voltage"}, {FAN_POWER_PWM, u"PWM"}};
constexpr Option kCurveShapes[] = {{0, u"Slope"}, {1, u"Stair"}};

// The page takes an option's position for its value.
constexpr auto kSources = [] {
  // Each option's value equals its index, which also selects the row of kTemperatureSensors. That
  // table therefore has to stay in the order of the source numbers.
  std::array<Option, FAN_SOURCE_COUNT> options{};
  for (size_t source = 0; source < options.size(); ++source)
    options[source] = {source, kTemperatureSensors[source].Name};
  return options;
}();

// Reads the source afresh on each call, so the temperature shown changes along with the
// Temperature Input question.
void FollowedTemperature(const FormContext& context, uint32_t fan, std::span<char16_t> out) {
  const uint64_t source = context.Read(SENSOR_FIELD(Fans[fan].Source));
  // The stored number is checked before it is used as an index. One beyond the table becomes
  // MONITOR_ITEM_NONE.
  SensorTemperature(context, source < FAN_SOURCE_COUNT ? kTemperatureSensors[source].Item : MONITOR_ITEM_NONE, out);
}

// The page knows the first seven questions by their positions.
template <uint32_t kFan>
constexpr Item kFanItems[] = {
    Reading(u"Temperature", FollowedTemperature, kFan),
    Reading(u"Fan Speed", FanSpeed, kFan),
    Gap(),
    OneOf(u"Fan Fail Warning", SENSOR_FIELD(FanAlarm[kFan]), kDisabledEnabled)
        .Help(u"Sounds the alarm when the fan stops."),
    OneOf(kModePrompt, SENSOR_FIELD(Fans[kFan].Mode), kModes)
        .Answering(ENGINE_CHECK_QUICK_ACCESS_ITEM, 0)
        .Help(u"Manual follows the curve that you draw."),
    OneOf(u"Temperature Interval", SENSOR_FIELD(Fans[kFan].Option), kIntervals)
        .Help(u"How far the temperature must fall before the fan slows down."),
    OneOf(u"Temperature Input", SENSOR_FIELD(Fans[kFan].Source), kSources).Help(u"The sensor that the fan follows."),
    OneOf(u"Fan Drive Mode", SENSOR_FIELD(PowerModes[kFanHeaders[kFan].PowerModeIndex]), kPowerModes)
        .Answering(ENGINE_CHECK_QUESTION_KEY, ENGINE_FAN_POWER_SELECTOR)
        .Help(u"Voltage suits fans with three wires, PWM those with four."),
    OneOf(u"Curve Shape", SENSOR_FIELD(FanSteps[kFan]), kCurveShapes)
        .Answering(ENGINE_CHECK_QUESTION_KEY, ENGINE_FAN_STEP_SELECTOR)
        .Help(u"Whether the speed rises evenly between two points, or at once at the second."),
};

// kListedSensors sets the order of the rows, and its entries, not the row numbers, index
// kTemperatureSensors. The array takes its size from the list, so a sensor added there gets its
// row here.
constexpr auto kReadouts = [] {
  std::array<Item, std::size(kListedSensors)> items{};
  for (size_t i = 0; i < items.size(); ++i) {
    const TemperatureSensor& sensor = kTemperatureSensors[kListedSensors[i]];
    items[i] = Reading(sensor.Name, SensorTemperature, sensor.Item);
  }
  return items;
}();

// The header is a template parameter because the fields and prompts in kFanItems are constants
// worked out separately for each header.
template <uint32_t kFan>
constexpr Form kFanForm = {
    .Id = kFanFormIds[kFan], .Title = kFanNames[kFan], .Items = kFanItems<kFan>, .Verdicts = kNotSearched};

// The instances are written out one by one, so another header needs a line here as well as entries
// in the tables that kFanForm indexes.
constexpr Form kForms[] = {
    kFanForm<0>,
    kFanForm<1>,
    kFanForm<2>,
    kFanForm<3>,
    kFanForm<4>,
    kFanForm<5>,
    kFanForm<6>,
    kFanForm<7>,
    {.Id = kFanReadoutFormId, .Title = u"Temperatures", .Items = kReadouts, .Verdicts = kNotSearched},
};

// These two are fixed at 1 and do not depend on which fans are connected.
constexpr Answer kAnswers[] = {
    {ENGINE_QUERY_FAN_PAGE_AVAILABLE, 1}, {ENGINE_QUERY_FAN_READOUT, 1},  // any header may have a pump on it
};

}  // namespace

constinit const FormSet kFanForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
