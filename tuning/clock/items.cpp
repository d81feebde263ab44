#include "tuning/clock/items.h"

namespace {

constexpr uint32_t kMegahertz = TUNE_FLAG_ATTRIBUTES | TUNE_FLAG_FRACTION | TUNE_FLAG_UNIT | TUNE_FLAG_HAS_DEPENDANTS;
constexpr ClockSegment kRange[] = {{.Start = 10000, .End = 20000, .Step = 1}};

constexpr TUNE_CLOCK_VARIANT kBase[] = {{
    .Segments = kRange,
    .Default = 10000,
    .Scale = 100,
    .Storage = {SETUP_FIELD(BaseClock), kMegahertz | TUNE_FLAG_LISTED, 318, u"MHz"},
    .Leading = LeadingEntries::kAuto,
}};

constexpr TUNE_CLOCK_VARIANT kReadout[] = {{
    .Segments = kRange,
    .Default = 10000,
    .Scale = 100,
    .Storage = {SETUP_FIELD(BaseClockReadout), kMegahertz, 330, u"MHz"},
}};

constexpr TUNE_CLOCK_BINDING kOnGenerator[] = {{.Source = ClockSource::kGenerator}};
constexpr TUNE_CLOCK_BINDING kUnbound[] = {{.Source = ClockSource::kNone}};

constexpr TUNE_CLOCK_ITEM TUNE_CLOCK_ITEM_TABLE[] = {{TUNE_CLOCK_BASE, kBase, kOnGenerator},
                                                     {TUNE_CLOCK_READOUT, kReadout, kUnbound}};

}  // namespace

constinit const std::span<const TUNE_CLOCK_ITEM> kClockItems = TUNE_CLOCK_ITEM_TABLE;
