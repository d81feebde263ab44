// Publishes the tuning block, from which the desktop tuning application learns the options that it may change.
#include "record/tuning_block.h"

#include <array>

#include "lib/pool.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "tuning/bus/cpu_id.h"
#include "tuning/driver.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/parts.h"

namespace {

constexpr size_t kScratchSize = 6144;

// The part of an entry that may depend on the machine.
struct Figures {
  uint32_t Default = 0;
  uint32_t Current = 0;
  std::array<TUNING_BLOCK_RANGE, 2> Ranges = {};  // a divisor of 0 marks an unused one
};

// Fills in what the table cannot know. An item whose source fails is left out.
using Source = EFI_STATUS (*)(TuneDriver& driver, SetupField setting, Figures& figures);

EFI_STATUS FromSetup(TuneDriver& driver, SetupField setting, Figures& figures) {
  figures.Current = ReadSetupField(*driver.PublishedSetup, setting).value_or(0);
  return EFI_SUCCESS;
}

EFI_STATUS FromBaseClock(TuneDriver& driver, SetupField, Figures& figures) {
  const ClockSelection& clock = *TRY(TuneClockSelectItem(driver, TUNE_CLOCK_BASE));
  figures.Default = clock.Variant->Default;
  figures.Current = TuneClockValueToIndex(clock, TRY(TuneClockReadStored(driver, TUNE_CLOCK_BASE)).Value);
  figures.Ranges[0] = {100, clock.Segments().front().Start, 1, clock.Segments().back().End};
  return EFI_SUCCESS;
}

EFI_STATUS FromOcValues(TuneDriver& driver, SetupField setting, Figures& figures) {
  const OcField& field = *TRY(TuneOcLookupField(setting.Key));
  figures.Default = TRY(TuneOcSelectForQuery(driver.Oc, field)).DefinitionValue;
  VisitRecords(driver.Oc, field, [&](const auto&, const auto& current) { figures.Current = current.Value; });
  return EFI_SUCCESS;
}

EFI_STATUS FromOcField(TuneDriver& driver, SetupField setting, Figures& figures) {
  const OcAttributes attributes = TRY(TuneOcSelectForQuery(driver.Oc, *TRY(TuneOcLookupField(setting.Key))));
  figures.Ranges[0] = {1, attributes.Min, 1, attributes.Max};
  return FromOcValues(driver, setting, figures);
}

EFI_STATUS FromCpuFrequency(TuneDriver& driver, SetupField setting, Figures& figures) {
  RETURN_IF_ERROR(FromOcField(driver, setting, figures));
  if (HasPStateCopies(TuneCpuFamily())) {
    figures.Ranges[0].Divisor = 100;
    figures.Ranges[0].Step = 25;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FromGraphics(TuneDriver& driver, SetupField setting, Figures& figures) {
  return driver.Oc.Cpu.HasGraphics == 1 ? FromOcField(driver, setting, figures) : EFI_UNSUPPORTED;
}

EFI_STATUS FromProfile(TuneDriver& driver, SetupField, Figures& figures) {
  figures.Current = driver.Oc.Selections.Profile;
  return EFI_SUCCESS;
}

template <TUNE_VOLTAGE_ID kId>
EFI_STATUS FromVoltage(TuneDriver& driver, SetupField, Figures& figures) {
  switch (const uint32_t value = TRY(TuneVoltageReadStored(driver, kId))) {
    case TUNE_VALUE_AUTO: figures.Current = SETUP_VOLTAGE_AUTO; break;
    case TUNE_VALUE_NORMAL: figures.Current = SETUP_VOLTAGE_NORMAL; break;
    default: figures.Current = TuneVoltageValueToIndex(driver, kId, value).ValueOr(SETUP_VOLTAGE_AUTO); break;
  }
  return EFI_SUCCESS;
}

struct TuningItem {
  uint16_t Id;
  SetupField Setting;
  uint16_t QuestionId;
  uint8_t Attributes;  // the application's business
  Source Fill;
  Figures Fixed = {};
  std::span<const char16_t* const> Options = {};
};

constexpr Figures UpTo(uint32_t maximum, uint32_t byDefault = 0) {
  return {.Default = byDefault, .Ranges = {{{1, 0, 1, maximum}}}};
}

constexpr Figures kMemorySpeeds{.Ranges = {{{100, 2000, 400, 2400}, {100, 3200, 200, 12000}}}};

constexpr const char16_t* kProfiles[] = {u"Disable", u"Profile1", u"Profile2"};
constexpr const char16_t* kFastBootModes[] = {u"Disable", u"Enable", u"Ultra Fast"};
constexpr const char16_t* kLedModes[] = {u"OFF",         u"Pulse Mode", u"Color Cycle",
                                         u"Static Mode", u"Flash Mode", u"Double Flash"};
constexpr const char16_t* kOffOn[] = {u"OFF", u"ON"};
constexpr const char16_t* kDisableEnable[] = {u"Disable", u"Enable"};

// Ids 4 to 7 are the frequencies of single cores, which this board does not offer to the application.
constexpr TuningItem TUNING_ITEM_TABLE[] = {
    {1, SETUP_FIELD(BaseClock), 318, 0x05, FromBaseClock},
    {2, SETUP_FIELD(CpuFrequency), 310, 0, FromCpuFrequency},
    {3, SETUP_FIELD(BoostFrequency), 400, 0, FromCpuFrequency},
    {9, SETUP_FIELD(MemorySpeed), 550, 0x01, FromOcValues, kMemorySpeeds},
    {10, SETUP_FIELD(MemoryProfile), 512, 0x01, FromProfile, UpTo(2), kProfiles},
    {11, SETUP_FIELD(GraphicsFrequency), 336, 0x01, FromGraphics},
    {22, SETUP_FIELD(FastBoot), 0, 0, FromSetup, UpTo(2), kFastBootModes},
    {16, SETUP_FIELD(CpuVoltage), 0, 0x1D, FromVoltage<TUNE_VOLTAGE_CPU>},
    {18, SETUP_FIELD(CpuVoltageOffset), 0, 0x1D, FromVoltage<TUNE_VOLTAGE_CPU_OFFSET>},
    {17, SETUP_FIELD(SocVoltage), 892, 0x1D, FromVoltage<TUNE_VOLTAGE_SOC>},
    {15, SETUP_FIELD(SocVoltageOffset), 892, 0x1D, FromVoltage<TUNE_VOLTAGE_SOC_OFFSET>},
    {30, SETUP_FIELD(LedMode), 0, 0, FromSetup, UpTo(5, SETUP_LED_STATIC), kLedModes},
    {38, SETUP_FIELD(LedColor), 0, 0x04, FromSetup, UpTo(0xFFFFFF, 4)},
    {58, SETUP_FIELD(LedInSleep), 0, 0, FromSetup, UpTo(1), kOffOn},
    {59, SETUP_FIELD(LegacyRegion), 0, 0, FromSetup, UpTo(1), kDisableEnable},
};

// Lays entries end to end in a zero-filled area.
class EntryWriter {
 public:
  explicit EntryWriter(MutableByteView area) : area_(area) {}

  void Add(const TuningItem& item, const Figures& figures) {
    TUNING_BLOCK_ENTRY entry{.QuestionId = item.QuestionId,
                             .Id = item.Id,
                             .Flags = static_cast<uint16_t>(item.Attributes << TUNING_ENTRY_ATTRIBUTE_SHIFT),
                             .Default = figures.Default,
                             .Current = figures.Current};
    const size_t start = Reserve(sizeof entry);
    for (const TUNING_BLOCK_RANGE& range : figures.Ranges) {
      if (range.Divisor == 0) break;
      Append(range);
      ++entry.RangeCount;
    }
    if (!item.Options.empty()) {
      entry.Flags |= TUNING_ENTRY_HAS_OPTIONS;
      AppendOptions(item.Options);
    }
    entry.Size = SizeFrom(start);
    area_.Store(start, entry);
    ++count_;
  }

  uint16_t Count() const { return count_; }
  ByteView Entries() const { return area_.first(size_); }

 private:
  size_t Reserve(size_t size) { return std::exchange(size_, size_ + size); }
  uint32_t SizeFrom(size_t start) const { return static_cast<uint32_t>(size_ - start); }

  template <typename T>
  void Append(const T& value) {
    area_.Store(Reserve(sizeof value), value);
  }

  void AppendOptions(std::span<const char16_t* const> names) {
    const size_t start = Reserve(sizeof(uint32_t));
    for (uint32_t number = 0; const char16_t* name : names) {
      Append(number++);
      for (const char16_t character : TextView(name)) Append(character);
      Reserve(2 * sizeof(char16_t));
    }
    area_.Store(start, SizeFrom(start));
  }

  MutableByteView area_;
  size_t size_ = 0;
  uint16_t count_ = 0;
};

void BuildEntries(TuneDriver& driver, EntryWriter& writer) {
  if (!driver.PublishedSetup) {
    const Result<SETUP_DATA> setup = ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid);
    if (!setup) return;
    driver.PublishedSetup = *setup;
  }
  for (const TuningItem& item : TUNING_ITEM_TABLE) {
    Figures figures = item.Fixed;
    if (!IsError(item.Fill(driver, item.Setting, figures))) writer.Add(item, figures);
  }
}

Result<uint32_t> PlaceBlock(const EntryWriter& writer) {
  const size_t length = sizeof(TUNING_BLOCK_HEADER) + writer.Entries().size() + TUNING_BLOCK_END_MARK_SIZE;
  const MutableByteView block = TRY(AllocatePages(length + TUNING_BLOCK_SPARE_SIZE, EfiACPIMemoryNVS, kBelow4GiB));
  TUNING_BLOCK_HEADER& header = *TRY(block.As<TUNING_BLOCK_HEADER>());
  header = {.Signature = {'$', 'M', 'X', 'S', 'E', 'T', 'U', 'P'},
            .Length = static_cast<uint16_t>(length),
            .HeaderSize = sizeof header,
            .EntryCount = writer.Count()};
  CopyBytes(block.subspan(sizeof header), writer.Entries());
  header.Checksum = -Sum8(block);
  return static_cast<uint32_t>(AddressOf(block.data()));
}

}  // namespace

// The boot goes on without the block, so nothing here is an error. The entries are built in a scratch area, which is
// given back once they are copied into the block: each call would otherwise keep 6 KiB reserved for good.
EFI_STATUS TunePublishTuningBlock(TUNE_PROTOCOL* tune) {
  Result<PoolBytes> scratch = PoolBytes::Allocate(kScratchSize, EfiReservedMemoryType);
  if (!scratch) return EFI_SUCCESS;
  EntryWriter writer(scratch->Bytes());
  BuildEntries(DriverOf(tune), writer);
  const uint32_t address = PlaceBlock(writer).ValueOr(0);
  WriteVariable(kTuningBlockAddressVariableName, gTuningBlockAddressVariableGuid, VARIABLE_NV_BS_RT, BytesOf(address));
  return EFI_SUCCESS;
}
