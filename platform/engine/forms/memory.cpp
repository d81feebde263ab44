// The Tweaker's memory pages: timings, and the drive strengths and terminations of the bus.
#include "platform/engine/forms/memory.h"

#include <array>

#include "lib/print.h"
#include "lib/strings.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/tuning_items.h"

namespace forms {
namespace {

// ---- Timings ----

constexpr Option kTimingModes[] = {
    {SETUP_TIMING_FROM_PROFILE, u"Auto"}, {SETUP_TIMING_SHARED, u"Manual"}, {SETUP_TIMING_PER_HALF, u"Per Channel"}};

// One timing's prompts for the two sets. The place in kTimingNames is also the index into
// MemoryTimings and into a profile's Timings, so the table must keep the order of the SETUP_TIMING
// numbers. A missing entry at the end would leave null names.
struct TimingNames {
  const char16_t* Shared;
  const char16_t* ChannelB;
};

// The empty u"" turns the joined literal into UTF-16. TIMING("tRCD") gives u"tRCD" and u"tRCD
// (B)".
#define TIMING(name) {u"" name, u"" name " (B)"}
constexpr TimingNames kTimingNames[SETUP_TIMING_COUNT] = {
    TIMING("CAS Latency"), TIMING("tRCD"),     TIMING("tRCD Write"), TIMING("tRCD Read"), TIMING("tRP"),
    TIMING("tRAS"),        TIMING("tRC"),      TIMING("tWR"),        TIMING("tREFI"),     TIMING("tRFC1"),
    TIMING("tRFC2"),       TIMING("tRFCsb"),   TIMING("tRTP"),       TIMING("tRRD_L"),    TIMING("tRRD_S"),
    TIMING("tFAW"),        TIMING("tWTR_L"),   TIMING("tWTR_S"),     TIMING("tRDRD_SCL"), TIMING("tRDRD_SC"),
    TIMING("tRDRD_SD"),    TIMING("tRDRD_DD"), TIMING("tWRWR_SCL"),  TIMING("tWRWR_SC"),  TIMING("tWRWR_SD"),
    TIMING("tWRWR_DD"),    TIMING("tWRRD"),    TIMING("tRDWR"),
};
#undef TIMING

// The headings of the columns that ProfileColumns fills.
constexpr const char16_t* kTimingHeadings[] = {u"Chosen", u"JEDEC", u"Profile 1", u"Profile 2", nullptr};

// Adds four columns to a timing's prompt: the value in the chosen profile, then one for each entry
// of kMemoryProfiles. Their order has to match kTimingHeadings.
void ProfileColumns(const FormContext& context, uint32_t timing, std::span<char16_t> out) {
  const auto block = ReadOcBlock<TUNE_OC_TIMING_BLOCK>(TUNE_OC_BLOCK_TIMINGS);
  out[0] = 0;
  // Without the block the prompt stands alone, with no columns.
  if (!block) return;
  const auto append = [&](size_t profile) {
    // A profile number beyond the table counts as 0 and so shows "-", just like a timing that the
    // profile does not hold.
    const uint32_t clocks = profile < TUNE_OC_PROFILE_COUNT ? (*block)->Profiles[profile].Timings[timing][0].Value : 0;
    // Moves out past what was just written, so that the next column continues there. Clocks of 36
    // add the separator and "36".
    out = out.subspan(Print(out, clocks != 0 ? u"%c%u" : u"%c-", kEngineColumnSeparator, clocks));
  };
  append(context.Setup().MemoryProfile);
  for (const Option& profile : kMemoryProfiles) append(profile.Value);
}

// The set picks the half of MemoryTimings: 0 for the shared timings, which also serve channel A,
// and 1 for channel B.
constexpr Item Timing(Text prompt, size_t set, size_t timing) {
  const Field field = SETUP_FIELD(MemoryTimings[set][timing]);
  // The refresh interval's whole range would make a list of 65,535 rows.
  if (timing == SETUP_TIMING_TREF) {
    // Steps of 100 leave 646 values. Auto is stored as 0, which lies outside the range and so
    // cannot be mistaken for an interval.
    return Number(prompt, field, 1000, 65500, 100)
        .AutoAt(0)
        .Help(u"Clocks between two refreshes. Higher is faster, and less likely to be stable when hot.");
  }
  return TuningNumber(prompt, field).Help(u"In memory clocks. Lower is faster, and less likely to be stable.");
}

// The mode and the submenu take the first two places, so timing n stands at 2 + n.
constexpr auto kTimings = [] {
  std::array<Item, 2 + SETUP_TIMING_COUNT> items{};
  items[0] = OneOf(u"Memory Timing Mode", SETUP_FIELD(MemoryTimingMode), kTimingModes)
                 .Help(u"Manual replaces the profile's timings with those below. Per Channel uses them for channel A.");
  // Channel B's timings count only in the Per Channel mode, so the way to them is hidden in the
  // other two.
  items[1] = Submenu(u"Channel B Timings", kFormChannelBTimings)
                 .HiddenIf(SETUP_FIELD(MemoryTimingMode) != SETUP_TIMING_PER_HALF)
                 .Help(u"The second channel's own set of timings.");
  for (uint32_t timing = 0; timing < SETUP_TIMING_COUNT; ++timing) {
    // Set 0 stays open in both Manual and Per Channel, and is grayed only while the profile
    // supplies the timings. The reading is attached to the prompt with the timing's index as its
    // argument.
    items[2 + timing] = Timing(Text(kTimingNames[timing].Shared).Then(ProfileColumns, timing), 0, timing)
                            .GrayedIf(SETUP_FIELD(MemoryTimingMode) == SETUP_TIMING_FROM_PROFILE);
  }
  return items;
}();

// These prompts carry no profile columns. The rows are grayed by the same condition that hides the
// submenu leading here, so the two have to be changed together.
constexpr auto kChannelBTimings = [] {
  std::array<Item, SETUP_TIMING_COUNT> items{};
  for (size_t timing = 0; timing < SETUP_TIMING_COUNT; ++timing) {
    items[timing] = Timing(kTimingNames[timing].ChannelB, 1, timing)
                        .GrayedIf(SETUP_FIELD(MemoryTimingMode) != SETUP_TIMING_PER_HALF);
  }
  return items;
}();

// ---- The bus ----

// The processor's strengths are stored in ohms; the modules' in the codes of their mode registers.
constexpr Option kProcessorDrives[] = {
    {SETUP_OPTION_AUTO, u"Auto"}, {120, u"120 ohm"}, {60, u"60 ohm"}, {40, u"40 ohm"}, {30, u"30 ohm"}};
// The codes fall as the drive gets stronger, and 0 is a real strength, 34 ohm. Auto therefore
// needs a value of its own.
constexpr Option kModuleDrives[] = {{SETUP_OPTION_AUTO, u"Auto"}, {2, u"48 ohm"}, {1, u"40 ohm"}, {0, u"34 ohm"}};
// Code n stands for 240 / n ohm: 3 gives 80, 5 gives 48, and 7 gives 34 after rounding. Code 0
// switches the termination off and is not Auto.
constexpr Option kTerminations[] = {{SETUP_OPTION_AUTO, u"Auto"},
                                    {0, u"Off"},
                                    {1, u"240 ohm"},
                                    {2, u"120 ohm"},
                                    {3, u"80 ohm"},
                                    {4, u"60 ohm"},
                                    {5, u"48 ohm"},
                                    {6, u"40 ohm"},
                                    {7, u"34 ohm"}};

// The caller chooses the list, because processor and module fields are coded differently: 40 ohm
// is stored as 40 in one and as 1 in the other.
constexpr Item Drive(Text prompt, Field field, std::span<const Option> strengths) {
  return OneOf(prompt, field, strengths).Help(u"A lower resistance drives the lines harder.");
}

constexpr Item Termination(Text prompt, Field field) {
  return OneOf(prompt, field, kTerminations).Help(u"Damps reflections on the bus. Auto suits the fitted modules.");
}

// Processor fields go with kProcessorDrives and DRAM fields with kModuleDrives. A swapped list
// would still compile but store the wrong code.
constexpr Item kMemoryBus[] = {
    Subtitle(u"Drive Strengths"),
    Drive(u"Processor CK Drive", SETUP_FIELD(ProcessorCkDrive), kProcessorDrives),
    Drive(u"Processor CA Drive", SETUP_FIELD(ProcessorCaDrive), kProcessorDrives),
    Drive(u"Processor CS Drive", SETUP_FIELD(ProcessorCsDrive), kProcessorDrives),
    Drive(u"DRAM DQ Drive", SETUP_FIELD(DramDqDrive), kModuleDrives),
    Drive(u"DRAM DQ Drive Pull-Up", SETUP_FIELD(DramDqDrivePullUp), kModuleDrives),
    Drive(u"DRAM DQ Drive Pull-Down", SETUP_FIELD(DramDqDrivePullDown), kModuleDrives),
    Gap(),
    Subtitle(u"Terminations"),
    Termination(u"RTT_NOM_WR", SETUP_FIELD(RttNomWr)),
    Termination(u"RTT_NOM_RD", SETUP_FIELD(RttNomRd)),
    Termination(u"RTT_WR", SETUP_FIELD(RttWr)),
    Termination(u"RTT_PARK", SETUP_FIELD(RttPark)),
    Termination(u"DQS_RTT_PARK", SETUP_FIELD(DqsRttPark)),
};

constexpr Item kMemorySettings[] = {
    kMemoryProfileItem,
    Info(u"Installed Memory", Live(InstalledMemory)),
    Gap(),
    Submenu(u"Memory Subtimings", kFormTimings).Help(u"Every timing, beside what the modules' profiles hold."),
    Submenu(u"Memory Bus Configuration", kFormMemoryBus).Help(u"Drive strengths and terminations."),
};

constexpr Form kForms[] = {
    {.Id = kFormMemorySettings, .Title = u"Advanced Memory Settings", .Items = kMemorySettings},
    {.Id = kFormTimings, .Title = u"Memory Subtimings", .Items = kTimings},
    {.Id = kFormChannelBTimings, .Title = u"Channel B Timings", .Items = kChannelBTimings},
    {.Id = kFormMemoryBus, .Title = u"Memory Bus Configuration", .Items = kMemoryBus},
};

// ---- What a profile holds ----

constexpr uint16_t kFirstSummaryId = 0xF00;

// One text for each profile, with consecutive ids, whose content ProfileSummary writes when it is
// shown. SummaryId relies on the ids following the profile numbers.
constexpr auto kProfileSummaries = [] {
  std::array<Text, TUNE_OC_PROFILE_COUNT> texts;
  for (size_t profile = 0; profile < texts.size(); ++profile)
    texts[profile] = Text(kFirstSummaryId + profile, u"").Then(ProfileSummary, profile);
  return texts;
}();

// Turns a profile number into the id of its text: 1 gives 0xF01. A number beyond the table falls
// back to profile 0, so the id returned always belongs to one of these texts.
uint64_t SummaryId(const FormContext& /*context*/, uint64_t profile) {
  return kFirstSummaryId + (profile < kProfileSummaries.size() ? profile : 0);
}

constexpr Answer kAnswers[] = {
    {ENGINE_QUERY_HEADER_ROW_FORM, kFormTimings},
    {.Number = ENGINE_QUERY_KEY_HINTS, .Pointer = kTimingHeadings},
    {ENGINE_QUERY_PROFILE_ACTIVE, 1},
    {.Number = ENGINE_CHECK_PROFILE_TEXT, .Compute = SummaryId},
};

}  // namespace

// The summaries belong to no item on these forms, so they are handed over separately as Strings;
// SummaryId returns their ids.
constinit const FormSet kMemoryForms = {.Forms = kForms, .Answers = kAnswers, .Strings = kProfileSummaries};

}  // namespace forms
