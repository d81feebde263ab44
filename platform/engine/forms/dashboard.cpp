// The forms behind the easy mode's tiles. Several tiles read their content from prompts, and know them by position.
#include <algorithm>

#include "lib/print.h"
#include "lib/strings.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/memory.h"
#include "platform/engine/forms/tuning_items.h"
#include "protocol/fan_control.h"
#include "record/oc_data.h"

namespace forms {
namespace {

// Goes in the third field of a QuestionName. In kQuickAccess SATA Mode alone carries it; the other
// names there leave that field at its default.
constexpr uint16_t kAsDropDown = 0x8000;

// ---- Information ----

constexpr Item kInformation[] = {
    Info(kBoardName),
    Info(kFirmwareVersion),
    Info(Text(u"Processor").Then(InNextColumn<ProcessorName>)),
    Info(Live(InstalledMemory)),
    Info(Live(MicrocodeLevel)),
};

// ---- Readings, and the questions behind each ----

constexpr Item kReadings[] = {
    Reading(u"CPU Frequency", ProcessorSpeed),
    Reading(u"Memory Speed", MemorySpeed),
    Reading(u"CPU Voltage", SensorVoltage, MONITOR_CPU_VOLTAGE),
    Reading(u"DRAM Voltage", RailVoltage, TUNE_VOLTAGE_DIMM_VDD),
    Reading(u"CPU Temp.", SensorTemperature, MONITOR_CPU_TEMPERATURE),
    Reading(u"System Temp.", SensorTemperature, MONITOR_SYSTEM1_TEMPERATURE),
    Reading(u"Base Clock", BaseClock),
    Reading(u"VRM Temp.", SensorTemperature, MONITOR_VRM_TEMPERATURE),
};

// On the Tweaker page these carry a reading in their prompt, so that they cannot be named there.
constexpr Item kTuning[] = {
    TuningNumber(u"CPU Ratio", SETUP_FIELD(CpuFrequency)).Decimals(2),
    Voltage(u"Core Voltage", SETUP_FIELD(CpuVoltage)),
    Voltage(u"Core Voltage Offset", SETUP_FIELD(CpuVoltageOffset)),
    Voltage(u"Memory Bus Voltage", SETUP_FIELD(MemoryIoVoltage)),
    OneOf(u"Module Profile", SETUP_FIELD(MemoryProfile), kMemoryProfiles),
    Number(u"Module Speed", SETUP_FIELD(MemorySpeed), 3200, 9600, 200).AutoAt(0).Unit(u" MT/s"),
};

// Index 0 is the header whose speed kFanSpeeds shows as the CPU fan. A question is named by its
// form and its prompt, so this text has to match kModePrompt in fans.cpp.
constexpr QuestionName kCpuFanMode = {kFanFormIds[0], u"Fan Speed Control"};
// Index 2 is the header that kFanSpeeds labels System 1, so the System Temp. group and that row
// speak of the same fan.
constexpr QuestionName kSystemFanMode = {kFanFormIds[2], u"Fan Speed Control"};
// Points at the plain prompt in kTuning. Two groups, both memory panel lists and the panel's form
// answer use it, so renaming the item there means renaming it here.
constexpr QuestionName kProfile = {kFormTuning, u"Module Profile"};
// Closes a group in kGroups, which is one flat list: a reading comes first, then the questions
// behind it. CPU Frequency, for example, is followed by CPU Ratio and CPU Clock Control, and then
// by this. Without it the next reading would run on into the group before.
constexpr QuestionName kEnd = {};

// clang-format off
constexpr QuestionName kGroups[] = {
    {kFormReadings, u"CPU Frequency"}, {kFormTuning, u"CPU Ratio"}, {kFormTweaker, u"CPU Clock Control"}, kEnd,
    {kFormReadings, u"Memory Speed"}, kProfile, {kFormTuning, u"Module Speed"}, kEnd,
    {kFormReadings, u"CPU Voltage"}, {kFormTuning, u"Core Voltage"}, {kFormTuning, u"Core Voltage Offset"},
        {kFormVrmSettings, u"CPU Load-Line Calibration"}, kEnd,
    {kFormReadings, u"DRAM Voltage"}, kProfile, {kFormTuning, u"Memory Bus Voltage"}, kEnd,
    {kFormReadings, u"CPU Temp."}, kCpuFanMode, {kFanFormIds[0], u"Fan Fail Warning"}, kEnd,
    {kFormReadings, u"System Temp."}, kSystemFanMode, {kFanFormIds[2], u"Fan Fail Warning"}, kEnd,
    {kFormReadings, u"Base Clock"}, {kFormTweaker, u"CPU Clock Control"}, {kFormTweaker, u"Spread Spectrum Control"}, kEnd,
    {kFormReadings, u"VRM Temp."}, {kFormVrmSettings, u"CPU Load-Line Calibration"},
        {kFormVrmSettings, u"SoC Load-Line Calibration"}, kEnd,
};
// clang-format on

constexpr QuestionName kQuickAccess[] = {
    {kFormBoot, u"Fast Boot"},
    {kFormSecureBoot, u"Enforce Secure Boot"},
    {kFormNetworkStack, u"Network Stack"},
    {kFormCpuSettings, u"SMT Mode"},
    {kFormIoPorts, u"Integrated Graphics"},
    {kFormSata, u"SATA Mode", kAsDropDown},
    kCpuFanMode,
    {kFormPlatformPower, u"Wake on LAN"},
    {kFormMiscellaneous, u"LEDs in Sleep"},
};

constexpr Item kCpuMode[] = {kCoreModeItem};

// ---- Memory modules ----

enum ModuleProperty : uint32_t { kModuleSize, kModuleKind, kModuleSpeed };

// One part for each slot; "-" for an empty one.
void ListModules(const FormContext& context, uint32_t property, std::span<char16_t> out) {
  // If the block cannot be read, the sizes below count as 0 and the row is still written, with "-"
  // for each slot.
  const auto population = ReadOcBlock<TUNE_OC_POPULATION_BLOCK>(TUNE_OC_BLOCK_POPULATION);
  char16_t speed[16];
  MemorySpeed(context, 0, speed);
  // Keeps the number and drops the unit: "5600 MT/s" becomes "5600". Text without a space, such as
  // "N/A", is kept whole, because find then returns npos and min picks the size. The view points
  // into speed, which has to outlive it.
  const std::u16string_view figure(speed, std::min(TextView(speed).find(u' '), TextView(speed).size()));

  // The loop only appends, so the text has to start out empty and terminated.
  out[0] = 0;
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    const uint32_t megabytes = population ? (*population)->DimmSize[slot].Value : 0;
    char16_t part[16] = u"-";
    // Both 0 and UINT32_MAX mean that there is no size to show, as in ReadInstalledMemory.
    if (megabytes != 0 && megabytes != UINT32_MAX) {
      // Sizes arrive in megabytes and are shown in whole gigabytes: 16384 gives "16". The kind and
      // the speed are the same for each fitted slot.
      property == kModuleSize ? Print(part, u"%u", megabytes / 1024)
                              : StrCopy(part, property == kModuleKind ? u"DDR5" : figure);
    }
    // The size row follows the prompt "Size", which fills the first column, so it needs a
    // separator before slot 0 as well. The other two rows have no label and start with slot 0
    // itself. The separator is a single character without a terminator, hence the explicit length
    // of 1.
    if (slot != 0 || property == kModuleSize) StrAppend(out, {&kEngineColumnSeparator, 1});
    StrAppend(out, part);
  }
}

// Order counts here, gaps included: the kind and speed rows are items 5 and 6, counted from 0. The
// slot names must stand in the order in which ListModules visits the slots. The heading is split
// after each \x7F because a hexadecimal escape takes in every hex digit that follows, and the D of
// DIMM is one.
constexpr Item kModules[] = {
    Reading(u"Memory Speed", MemorySpeed),
    Info(u"Slot\x7F"
         "DIMM A1\x7F"
         "DIMM A2\x7F"
         "DIMM B1\x7F"
         "DIMM B2"),
    Info(Text(u"Size").Then(ListModules, kModuleSize)),
    Gap(),
    Gap(),
    Info(Live(ListModules, kModuleKind)),
    Info(Live(ListModules, kModuleSpeed)),
};

// From the bottom up.
constexpr QuestionName kMemoryQuestions[] = {
    {kFormTweaker, u"High Bandwidth Support"},
    {kFormTweaker, u"Low Latency Support"},
    {kFormTweaker, u"Memory Boost"},
    {kFormTuning, u"Module Speed"},
    kProfile,
};
constexpr QuestionName kProfileQuestions[] = {kProfile};

// ---- Peripherals and fans ----

// A port whose text is in brackets is not listed.
constexpr Item kDrives[] = {
    Info(u"Port 0", u"2 TB Hard Disk"),
    Info(u"Port 1", u"1 TB SSD"),
    Info(u"Port 2", u"[Not Present]"),
    Info(u"Port 3", u"[Not Present]"),
};

constexpr Item kSlots[] = {
    Subtitle(u"PCI Express Slot Info"), Info(u"PCIEX16: Graphics Card"), Info(u"PCIEX4: N/A"),
    Subtitle(u"M.2 Slot Info"),         Info(u"M2A: NVMe SSD 2 TB"),     Info(u"M2B: N/A"),
};

// The second argument is the header's index, not the row's: the second row reads header 2.
constexpr Item kFanSpeeds[] = {Reading(u"CPU Fan Speed", FanSpeed, 0), Reading(u"System 1 Fan Speed", FanSpeed, 2)};

// Gives the tile forms one common shape, so that none of them is left without kNotSearched.
constexpr Form Tile(uint16_t id, Text title, std::span<const Item> items) {
  return {.Id = id, .Title = title, .Items = items, .Verdicts = kNotSearched};
}

// Quick Access has no items of its own; its content is the list of names in kQuickAccess, handed
// over through kAnswers.
constexpr Form kForms[] = {
    Tile(kFormInformation, u"Information", kInformation),
    Tile(kFormQuickAccess, u"Quick Access", {}),
    Tile(kFormReadings, u"Readings", kReadings),
    Tile(kFormCpuMode, u"Core Mode", kCpuMode),
    Tile(kFormModules, u"Memory", kModules),
    Tile(kFormDrives, u"Drives", kDrives),
    Tile(kFormFanSpeeds, u"Fans", kFanSpeeds),
    Tile(kFormTuning, u"Tuning", kTuning),
    Tile(kFormSlots, u"Slots", kSlots),
};

// Questions hands over a list of names, Question a single one, and Value a plain number. The names
// have to repeat the prompts in the item tables above letter for letter, so a changed prompt in
// kReadings must be changed here and in kGroups too.
constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_START_EASY, .Value = 1},

    {.Number = ENGINE_QUERY_QUICK_ACCESS_DEFAULTS, .Questions = kQuickAccess},
    {.Number = ENGINE_ITEM_QUICK_ACCESS_KEYS, .Questions = kGroups},
    {.Number = ENGINE_QUERY_TILE_QUESTION, .Question = {kFormReadings, u"CPU Frequency"}},
    {.Number = ENGINE_QUERY_TILE_ROW_1, .Question = {kFormReadings, u"CPU Temp."}},
    {.Number = ENGINE_QUERY_TILE_ROW_2, .Question = {kFormReadings, u"CPU Voltage"}},
    {.Number = ENGINE_QUERY_TILE_ROW_3, .Question = {kFormReadings, u"Base Clock"}},

    {.Number = ENGINE_QUERY_CPU_MODE_SUPPORTED, .Value = 1},
    {.Number = ENGINE_QUERY_CPU_MODE_STATE, .Question = {kFormCpuMode, u"Core Mode"}},

    {.Number = ENGINE_ITEM_MEMORY_PANEL_INFO, .Questions = kMemoryQuestions},
    {.Number = ENGINE_ITEM_MEMORY_PANEL_KEYS, .Questions = kProfileQuestions},
    {.Number = ENGINE_QUERY_MEMORY_PANEL_FORM, .Question = {0, kProfile.Prompt}},
    {.Number = ENGINE_QUERY_MEMORY_PANEL_FLAGS, .Value = kEngineNoAnswer},  // two slots to a channel
};

}  // namespace

constinit const FormSet kDashboardForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
