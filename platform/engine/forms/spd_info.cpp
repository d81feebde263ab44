// The form behind the "SPD Info" window. Its prompts are tables: parts divided by the column separator, one for each
// fitted module after the row's label, and in the profile rows one value for each column, divided by '\'.
#include "lib/print.h"
#include "lib/strings.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/readings.h"

namespace forms {
namespace {

constexpr uint16_t kFormSpdInfo = 0x2840;
// The window finds the heading of the profile table by this id.
constexpr Text kProfileHeading = {0xF20,
                                  u"Profile\x7F"
                                  "Speed\x7F"
                                  "tCL\x7F"
                                  "tRCD\x7F"
                                  "tRP\x7F"
                                  "tRAS\x7F"
                                  "VDD"};

constexpr const char16_t* kSlotNames[SETUP_DIMM_COUNT] = {u"DIMM A1", u"DIMM A2", u"DIMM B1", u"DIMM B2"};
constexpr char16_t kSeparator[] = {kEngineColumnSeparator, 0};

enum ModuleFact : uint32_t { kSlotName, kCapacity, kRanks, kModuleType };

bool IsFitted(const TUNE_OC_POPULATION_BLOCK& population, size_t slot) {
  const uint32_t megabytes = population.DimmSize[slot].Value;
  return megabytes != 0 && megabytes != UINT32_MAX;
}

// One part for each fitted module, each after a separator.
void ModuleColumns(const FormContext& /*context*/, uint32_t fact, std::span<char16_t> out) {
  out[0] = 0;
  const auto population = ReadOcBlock<TUNE_OC_POPULATION_BLOCK>(TUNE_OC_BLOCK_POPULATION);
  if (!population) return;
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    if (!IsFitted(**population, slot)) continue;
    char16_t part[24] = {};
    switch (fact) {
      case kSlotName: StrCopy(part, kSlotNames[slot]); break;
      case kCapacity: Print(part, u"%u GB", (*population)->DimmSize[slot].Value / 1024); break;
      case kRanks: Print(part, u"%u", +(*population)->Ranks[slot]); break;
      default: StrCopy(part, u"DDR5 UDIMM"); break;
    }
    StrAppend(out, kSeparator);
    StrAppend(out, part);
  }
}

// Every fitted module holds the same profiles, so each gets the same values.
void ProfileColumns(const FormContext& context, uint32_t profile, std::span<char16_t> out) {
  out[0] = 0;
  const auto memory = ReadOcBlock<TUNE_OC_MEMORY_BLOCK>(TUNE_OC_BLOCK_MEMORY);
  const auto timings = ReadOcBlock<TUNE_OC_TIMING_BLOCK>(TUNE_OC_BLOCK_TIMINGS);
  char16_t values[96] = u"-";
  if (memory && timings && (*memory)->ProfileVdd[profile].Scale != 0) {
    const TUNE_OC_TIMING_SET& set = (*timings)->Profiles[profile];
    const TUNE_OC_RECORD vdd = (*memory)->ProfileVdd[profile];
    const uint32_t millivolts = vdd.Value * 1000 / vdd.Scale;
    Print(values, u"%u\\%u\\%u\\%u\\%u\\%u.%03u", +(*memory)->ProfileSpeed[profile].Value,
          +set.Timings[SETUP_TIMING_TCL][0].Value, +set.Timings[SETUP_TIMING_TRCD][0].Value,
          +set.Timings[SETUP_TIMING_TRP][0].Value, +set.Timings[SETUP_TIMING_TRAS][0].Value, millivolts / 1000,
          millivolts % 1000);
  }
  char16_t modules[128];
  ModuleColumns(context, kSlotName, modules);
  for (const char16_t* part = modules; *part != 0; ++part) {
    if (*part != kEngineColumnSeparator) continue;
    StrAppend(out, kSeparator);
    StrAppend(out, values);
  }
}

constexpr Item kSpdInfo[] = {
    Info(Text(u"SPD Information").Then(ModuleColumns, kSlotName)),
    Info(Text(u"Slot Capacity").Then(ModuleColumns, kCapacity)),
    Info(Text(u"Ranks").Then(ModuleColumns, kRanks)),
    Info(Text(u"Module Type").Then(ModuleColumns, kModuleType)),
    Info(kProfileHeading),
    Info(Text(u"JEDEC").Then(ProfileColumns, 0)),
    Info(Text(u"Profile 1").Then(ProfileColumns, 1)),
    Info(Text(u"Profile 2").Then(ProfileColumns, 2)),
};

constexpr Form kForms[] = {{.Id = kFormSpdInfo, .Title = u"SPD Info", .Items = kSpdInfo, .Verdicts = kNotSearched}};

constexpr Answer kAnswers[] = {{ENGINE_QUERY_SPD_INFO, uint64_t{kProfileHeading.Id} << 16 | kFormSpdInfo}};

}  // namespace

constinit const FormSet kSpdInfoForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
