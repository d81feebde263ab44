// The Tweaker tab: clocks, the processor and the voltages. The memory's sub-pages are in memory.cpp.
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/memory.h"
#include "platform/engine/forms/tuning_items.h"

namespace forms {
namespace {

// Describes the Tweaker tab and its pages for the processor, the regulators and the single memory
// modules. Some rows have their range written here, while those made by TuningNumber, TuningChoice
// and Voltage get their limits from the tuning driver. The DRAM rails can be edited in two places
// that share the same fields: a change on the main page is copied to every module, and the Module
// Voltages page then sets each one by itself. A later change on the main page therefore overwrites
// the separate values of that rail.
constexpr Option kSpreadSpectrum[] = {
    {SETUP_CLOCK_GEN_AUTO, u"Auto"}, {SETUP_CLOCK_GEN_SPREAD, u"Enabled"}, {SETUP_CLOCK_GEN_FIXED, u"Disabled"}};

// Index 1 is 100.00 MHz.
uint32_t BaseClockOf(const FormContext& /*context*/, const Item& /*item*/, uint64_t index) { return 9999 + index; }

// The item's field is the first module's.
void CopyToOtherModules(const FormContext& context, const Item& item) {
  // A copy of the field's description, not of its value. Only the copy moves along, so
  // item.Storage still points to the first module.
  Field field = item.Storage;
  // Starts at 1 because module 0 is the source.
  for (size_t module = 1; module < SETUP_DIMM_COUNT; ++module) {
    // Relies on the modules' values lying side by side with equal width, as in the DimmVdd array.
    // With a width of 2 and a first offset of 100, the next ones are at 102 and 104.
    field.Offset += field.Width;
    // What is copied is the stored index, Auto included, so all modules end up with the same
    // choice.
    context.Write(field, context.Read(item.Storage));
  }
}

// Typing cannot produce a negative offset, since MillivoltsOfIndex counts those as 0. The key has
// to be named here because stepping is the only way to them.
constexpr Text kOffsetHelp = u"Shifts what the processor asks for. Press - to reach the negative offsets.";
constexpr Text kRailHelp = u"Rarely needs a change. Normal keeps the rail at its nominal level.";
// This text and the next two serve both the common rows of the main page and the rows of each
// module.
constexpr Text kVddHelp = u"Supplies the memory cells. Auto follows the memory profile.";
constexpr Text kVddqHelp = u"Supplies the modules' data lines. Auto follows the memory profile.";
constexpr Text kVppHelp = u"Supplies the modules' word lines.";

// AutoAt(0) keeps 0 for Auto even where the range starts higher, as at 3200 for the memory
// frequency. Fixed-point rows store whole numbers: the base clock index 2001 becomes 12000 and
// reads 120.00 MHz, and a GFX voltage of 70000 reads 0.70000 V, with 625 being a step of 6.25 mV.
// The type of the last argument of Voltage decides what stands beside the value: a monitor item
// shows a measurement, a tuning voltage id shows what the rail was set to.
constexpr Item kTweaker[] = {
    Number(u"CPU Clock Control", SETUP_FIELD(BaseClock), 0, 2001)
        .AutoAt(0)
        .TranslatedBy(BaseClockOf)
        .Decimals(2)
        .Unit(u" MHz")
        .Help(u"The base clock, from which the processor and the memory derive their speeds."),
    OneOf(u"Spread Spectrum Control", SETUP_FIELD(ClockGenOption), kSpreadSpectrum)
        .Help(u"Varies the base clock slightly to reduce electromagnetic interference."),
    TuningNumber(Text(u"CPU Clock Ratio").Then(InNextColumn<ProcessorSpeed>), SETUP_FIELD(CpuFrequency))
        .Decimals(2)
        .Help(u"The processor runs at this multiple of the base clock."),
    Number(u"GFX Clock Frequency", SETUP_FIELD(GraphicsFrequency), 400, 4500, 25)
        .AutoAt(0)
        .Unit(u" MHz")
        .Help(u"The speed of the processor's integrated graphics."),
    kCoreModeItem,
    Submenu(u"Advanced CPU Settings", kFormCpuSettings).Help(u"Processor power states and threads."),
    Gap(),
    kMemoryProfileItem,
    Number(Text(u"Memory Frequency").Then(InNextColumn<MemorySpeed>), SETUP_FIELD(MemorySpeed), 3200, 9600, 200)
        .AutoAt(0)
        .Unit(u" MT/s")
        .Help(u"Replaces the speed of the memory profile."),
    CheckBox(u"Memory Auto Booster", SETUP_FIELD(MemorySpeedBump))
        .GrayedIf(SETUP_FIELD(MemoryProfile) != SETUP_MEMORY_PROFILE_NONE)
        .Help(u"Without a profile, runs the memory 200 MT/s above its default speed."),
    CheckBox(u"Memory Boost", SETUP_FIELD(MemoryBoost)).Help(u"Uses the board's own faster profile for known modules."),
    CheckBox(u"Low Latency Support", SETUP_FIELD(MemoryLowLatency)).Help(u"Tightens the secondary timings."),
    CheckBox(u"High Bandwidth Support", SETUP_FIELD(MemoryHighBandwidth))
        .Help(u"Tunes the profile's timings for throughput."),
    Submenu(u"Advanced Memory Settings", kFormMemorySettings).Help(u"Memory timings and bus terminations."),
    Gap(),
    Subtitle(u"Processor Voltages"),
    Voltage(u"CPU Core Voltage", SETUP_FIELD(CpuVoltage), MONITOR_CPU_VOLTAGE)
        .Help(u"A fixed supply for the processor. Too high a setting shortens its life."),
    Voltage(u"CPU Voltage Offset", SETUP_FIELD(CpuVoltageOffset), TUNE_VOLTAGE_CPU_OFFSET).Help(kOffsetHelp),
    Voltage(u"SoC Voltage", SETUP_FIELD(SocVoltage), MONITOR_SOC_VOLTAGE)
        .Help(u"Supplies the memory controller and the fabric. Fast memory may need more."),
    Voltage(u"SoC Voltage Offset", SETUP_FIELD(SocVoltageOffset), TUNE_VOLTAGE_SOC_OFFSET).Help(kOffsetHelp),
    Number(u"GFX Voltage", SETUP_FIELD(GraphicsVoltage), 70000, 130000, 625)
        .AutoAt(0)
        .Decimals(5)
        .Unit(u" V")
        .Help(u"Supplies the integrated graphics."),
    Voltage(u"CPU 1.8 V Rail", SETUP_FIELD(Cpu1V8), TUNE_VOLTAGE_CPU_1V8).Help(kRailHelp),
    Voltage(u"CPU Standby Voltage", SETUP_FIELD(CpuStandbyVoltage), TUNE_VOLTAGE_CPU_STANDBY).Help(kRailHelp),
    Submenu(u"CPU/VRM Settings", kFormVrmSettings).Help(u"How the regulators behave under load."),
    Gap(),
    Subtitle(u"Memory Voltages"),
    Voltage(u"Memory I/O Voltage", SETUP_FIELD(MemoryIoVoltage), TUNE_VOLTAGE_MEMORY_IO)
        .Help(u"Supplies the processor's side of the memory bus."),
    TuningNumber(u"Memory Interface Voltage", SETUP_FIELD(MemoryInterfaceVoltage))
        .Decimals(3)
        .Unit(u" V")
        .Help(u"Supplies the signalling circuits of the memory controller."),
    Voltage(u"DRAM VDD Voltage", SETUP_FIELD(DimmVdd[0]), TUNE_VOLTAGE_DIMM_VDD)
        .OnChange(CopyToOtherModules)
        .Help(kVddHelp),
    Voltage(u"DRAM VDDQ Voltage", SETUP_FIELD(DimmVddq[0]), TUNE_VOLTAGE_DIMM_VDDQ)
        .OnChange(CopyToOtherModules)
        .Help(kVddqHelp),
    Voltage(u"DRAM VPP Voltage", SETUP_FIELD(DimmVpp[0]), TUNE_VOLTAGE_DIMM_VPP)
        .OnChange(CopyToOtherModules)
        .Help(kVppHelp),
    Submenu(u"Module Voltages", kFormModuleVoltages).Help(u"The three rails of each memory module by itself."),
    Gap(),
    Subtitle(u"Chipset Voltages"),
    Voltage(u"Chipset Voltage", SETUP_FIELD(ChipsetCoreVoltage), TUNE_VOLTAGE_CHIPSET_CORE).Help(kRailHelp),
    Voltage(u"Chipset Standby Voltage", SETUP_FIELD(ChipsetStandbyVoltage), TUNE_VOLTAGE_CHIPSET_STANDBY)
        .Help(kRailHelp),
    Voltage(u"Chipset 2 Voltage", SETUP_FIELD(Chipset2CoreVoltage), TUNE_VOLTAGE_CHIPSET2_CORE).Help(kRailHelp),
    Voltage(u"Chipset 2 Standby Voltage", SETUP_FIELD(Chipset2StandbyVoltage), TUNE_VOLTAGE_CHIPSET2_STANDBY)
        .Help(kRailHelp),
    Voltage(u"Chipset 1.8 V Rail", SETUP_FIELD(Chipset1V8), TUNE_VOLTAGE_CHIPSET_1V8).Help(kRailHelp),
    Voltage(u"Standby 1.8 V Rail", SETUP_FIELD(Standby1V8), TUNE_VOLTAGE_STANDBY_1V8)
        .Help(u"Stays on while the machine sleeps."),
};

// The rows share one option list, so their fields must use the same codes for Auto, Disabled and
// Enabled.
constexpr Item kCpuSettings[] = {
    OneOf(u"Global C-state Control", SETUP_FIELD(GlobalCStateControl), kAutoDisabledEnabled)
        .Help(u"Lets idle cores enter power-saving states."),
    OneOf(u"SMT Mode", SETUP_FIELD(SmtControl), kAutoDisabledEnabled).Help(u"Runs two threads on each core."),
    OneOf(u"Gaming Optimizations", SETUP_FIELD(Zen5GamingOptimizations), kAutoDisabledEnabled)
        .Help(u"Tunes the prefetchers for games, on processors that allow it."),
};

// From the steepest droop to the flattest. The chart finds a question's levels by these names.
constexpr const char16_t* kLoadLineNames[] = {u"Auto", u"Normal", u"Standard", u"Low",          u"Medium",
                                              u"High", u"Turbo",  u"Extreme",  u"Ultra Extreme"};

// The row stores an index, and the name shown for it comes from the tuning driver by way of
// FormatTuningIndex. kLoadLineNames goes to the chart separately, so the two must agree in wording
// for the chart to find the levels.
constexpr Item LoadLine(Text prompt, Field field) {
  return TuningChoice(prompt, field)
      .Answering(ENGINE_CHECK_LOADLINE_OPTION, 1)
      .Help(u"A higher level lets the supply sag less under load, and runs hotter.");
}

constexpr Item kVrmSettings[] = {
    LoadLine(u"CPU Load-Line Calibration", SETUP_FIELD(CpuLoadLine)),
    LoadLine(u"SoC Load-Line Calibration", SETUP_FIELD(SocLoadLine)),
};

// Expands to four items with no comma at the end, so it can stand in an initializer list like a
// single item. The name must be a string literal, because it is joined to its neighbour: u"VDD "
// and "A1" give u"VDD A1". The module number picks both the stored field and the rail, which keeps
// the value and the reading beside it on the same module.
#define MODULE_VOLTAGES(name, module)                                                                      \
  Subtitle(u"DIMM " name),                                                                                 \
      Voltage(u"VDD " name, SETUP_FIELD(DimmVdd[module]), TuneVoltageId(TUNE_VOLTAGE_DIMM_VDD, module))    \
          .Help(kVddHelp),                                                                                 \
      Voltage(u"VDDQ " name, SETUP_FIELD(DimmVddq[module]), TuneVoltageId(TUNE_VOLTAGE_DIMM_VDDQ, module)) \
          .Help(kVddqHelp),                                                                                \
      Voltage(u"VPP " name, SETUP_FIELD(DimmVpp[module]), TuneVoltageId(TUNE_VOLTAGE_DIMM_VPP, module)).Help(kVppHelp)

// The numbers are positions in the DimmVdd, DimmVddq and DimmVpp arrays, so A1 is the module whose
// fields the main page edits. Swapping two numbers would put a voltage on a different module from
// the one named.
constexpr Item kModuleVoltages[] = {MODULE_VOLTAGES("A1", 0), Gap(), MODULE_VOLTAGES("A2", 1), Gap(),
                                    MODULE_VOLTAGES("B1", 2), Gap(), MODULE_VOLTAGES("B2", 3)};

#undef MODULE_VOLTAGES

// Each page after the first is opened by a submenu row of kTweaker that has the same id.
constexpr Form kForms[] = {
    {.Id = kFormTweaker, .Title = kTweakerTitle, .Items = kTweaker, .IsTab = true},
    {.Id = kFormCpuSettings, .Title = u"Advanced CPU Settings", .Items = kCpuSettings},
    {.Id = kFormVrmSettings, .Title = u"CPU/VRM Settings", .Items = kVrmSettings},
    {.Id = kFormModuleVoltages, .Title = u"Module Voltages", .Items = kModuleVoltages},
};

// Hands out the array itself, which is possible because it exists for the whole run. Any change to
// the names reaches the chart with it.
constexpr Answer kAnswers[] = {{.Number = ENGINE_QUERY_LOADLINE_NAMES, .Pointer = kLoadLineNames}};

}  // namespace

// As a constant-initialized object it does not depend on the order in which other globals are set
// up.
constinit const FormSet kTweakerForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
