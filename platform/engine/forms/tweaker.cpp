// The Tweaker tab: processor and memory tuning.
#include "platform/engine/forms/board_forms.h"

namespace forms {
namespace {

constexpr Option kMemoryProfiles[] = {{SETUP_MEMORY_PROFILE_NONE, u"Disabled"}, {1, u"Profile 1"}, {2, u"Profile 2"}};
constexpr Option kAutoDisabledEnabled[] = {{SETUP_OPTION_AUTO, u"Auto"}, {0, u"Disabled"}, {1, u"Enabled"}};
constexpr Option kSpreadSpectrum[] = {
    {SETUP_CLOCK_GEN_AUTO, u"Auto"}, {SETUP_CLOCK_GEN_SPREAD, u"Enabled"}, {SETUP_CLOCK_GEN_FIXED, u"Disabled"}};
constexpr Option kTimingModes[] = {{SETUP_TIMING_FROM_PROFILE, u"Auto"}, {SETUP_TIMING_SHARED, u"Manual"}};

// Index 1 is 100.00 MHz.
uint32_t BaseClockOf(const FormContext& /*context*/, const Item& /*item*/, uint64_t index) { return 9999 + index; }

constexpr Item kTweaker[] = {
    OneOf(u"Memory Profile", SETUP_FIELD(MemoryProfile), kMemoryProfiles)
        .Help(u"Runs the memory at the speed and timings that its maker stored in the modules."),
    Number(u"CPU Clock Control", SETUP_FIELD(BaseClock), 0, 2001)
        .AutoAt(0)
        .TranslatedBy(BaseClockOf)
        .Decimals(2)
        .Unit(u" MHz")
        .Help(u"The base clock, from which the processor and the memory derive their speeds."),
    OneOf(u"Spread Spectrum Control", SETUP_FIELD(ClockGenOption), kSpreadSpectrum)
        .Help(u"Varies the base clock slightly to reduce electromagnetic interference."),
    Gap(),
    Submenu(u"Advanced CPU Settings", kFormCpuSettings).Help(u"Processor power states and threads."),
    Submenu(u"Advanced Memory Settings", kFormMemorySettings).Help(u"Memory timings."),
};

constexpr Item kCpuSettings[] = {
    OneOf(u"Global C-state Control", SETUP_FIELD(GlobalCStateControl), kAutoDisabledEnabled)
        .Help(u"Lets idle cores enter power-saving states."),
    OneOf(u"SMT Mode", SETUP_FIELD(SmtControl), kAutoDisabledEnabled).Help(u"Runs two threads on each core."),
};

constexpr Item Timing(Text prompt, Field field) {
  return Number(prompt, field, 0, 126)
      .AutoAt(0)
      .GrayedIf(SETUP_FIELD(MemoryTimingMode) == SETUP_TIMING_FROM_PROFILE)
      .Help(u"In memory clocks. Lower is faster, and less likely to be stable.");
}

constexpr Item kMemorySettings[] = {
    OneOf(u"Memory Timing Mode", SETUP_FIELD(MemoryTimingMode), kTimingModes)
        .Help(u"Manual replaces the profile's timings with those below."),
    Timing(u"CAS Latency", SETUP_FIELD(MemoryTimings[0][SETUP_TIMING_TCL])),
    Timing(u"tRCD", SETUP_FIELD(MemoryTimings[0][SETUP_TIMING_TRCD])),
    Timing(u"tRP", SETUP_FIELD(MemoryTimings[0][SETUP_TIMING_TRP])),
    Timing(u"tRAS", SETUP_FIELD(MemoryTimings[0][SETUP_TIMING_TRAS])),
};

constexpr Form kForms[] = {
    {.Id = kFormTweaker, .Title = kTweakerTitle, .Items = kTweaker, .IsTab = true},
    {.Id = kFormCpuSettings, .Title = u"Advanced CPU Settings", .Items = kCpuSettings},
    {.Id = kFormMemorySettings, .Title = u"Advanced Memory Settings", .Items = kMemorySettings},
};

}  // namespace

constinit const FormSet kTweakerForms = {.Forms = kForms};

}  // namespace forms
