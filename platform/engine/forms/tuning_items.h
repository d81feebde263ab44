// Questions whose values only the tuning driver knows. It is asked by the offset of the question's "Setup" field;
// without it they offer nothing but "Auto".
#pragma once

#include "platform/engine/forms/readings.h"
#include "record/monitor_items.h"

namespace forms {

Limits TuningLimits(const Item& item);
void FormatTuningIndex(const FormContext& context, const Item& item, uint64_t index, std::span<char16_t> out);
uint32_t MillivoltsOfIndex(const FormContext& context, const Item& item, uint64_t index);

// Puts a live text in the column that follows the question's value.
template <LiveText kText>
void InNextColumn(const FormContext& context, uint32_t argument, std::span<char16_t> out) {
  out[0] = kEngineColumnSeparator;
  kText(context, argument, out.subspan(1));
}

// Stores the figure itself, and 0 for "Auto".
constexpr Item TuningNumber(Text prompt, Field field) {
  return Number(prompt, field, 0, 0).AutoAt(0).LimitedBy(TuningLimits);
}

// Stores an index into the tuning driver's list of names and values.
constexpr Item TuningChoice(Text prompt, Field field) {
  return TuningNumber(prompt, field).FormattedBy(FormatTuningIndex);
}

// Typed in volts.
constexpr Item Voltage(Text prompt, Field field) {
  return TuningChoice(prompt, field).TranslatedBy(MillivoltsOfIndex).Decimals(3);
}

// With the rail's present setting beside it.
constexpr Item Voltage(Text prompt, Field field, TUNE_VOLTAGE_ID rail) {
  return Voltage(prompt.Then(InNextColumn<RailVoltage>, rail), field);
}

// With what its sensor measures beside it, for a rail that the processor steers.
constexpr Item Voltage(Text prompt, Field field, MONITOR_ITEM_ID sensor) {
  return Voltage(prompt.Then(InNextColumn<SensorVoltage>, sensor), field);
}

// On the Tweaker page and on the dashboard.
inline constexpr Option kCoreModes[] = {{SETUP_CORE_MODE_OFF, u"Disabled"},
                                        {SETUP_CORE_MODE_STANDARD, u"Standard"},
                                        {SETUP_CORE_MODE_PERFORMANCE, u"Performance"},
                                        {SETUP_CORE_MODE_V_CACHE, u"Cache First"}};
inline constexpr Item kCoreModeItem = OneOf(u"Core Mode", SETUP_FIELD(CoreMode), kCoreModes)
                                          .Help(u"Cache First prefers the cores with the larger cache.");

}  // namespace forms
