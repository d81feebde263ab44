/*
 * Builds, at compile time, one table that ties each option in "Setup" to its record in a
 * definition block and to its question. The named processor and memory options come first, then
 * the timings set by set, then the two selections, which have no record. Lookups search the table
 * by key, and selecting a field also notes it and its block as current in the OcStore. The
 * pointers handed out lead into the constant table, so they stay valid.
 */
#include "tuning/oc_data/fields.h"

#include <array>

namespace {

// Takes the offset from the block's own type, so a record that moves within its block needs no
// change here.
#define CPU_FIELD(record, setting, question) \
  OcField { TUNE_OC_BLOCK_CPU, offsetof(TUNE_OC_CPU_BLOCK, record), SETUP_FIELD(setting), question }
#define MEMORY_FIELD(record, setting, question) \
  OcField { TUNE_OC_BLOCK_MEMORY, offsetof(TUNE_OC_MEMORY_BLOCK, record), SETUP_FIELD(setting), question }

constexpr OcField kNamedFields[] = {
    CPU_FIELD(Frequency, CpuFrequency, 310),
    CPU_FIELD(FrequencyReadout, CpuFrequencyReadout, 312),
    CPU_FIELD(GraphicsFrequency, GraphicsFrequency, 336),
    CPU_FIELD(GraphicsVoltage, GraphicsVoltage, 390),
    CPU_FIELD(ThreadFrequency[0], BoostFrequency, 400),
    CPU_FIELD(ThreadFrequency[1], CoreFrequency[0], 402),
    CPU_FIELD(ThreadFrequency[2], CoreFrequency[1], 404),
    CPU_FIELD(ThreadFrequency[3], CoreFrequency[2], 406),
    CPU_FIELD(ThreadFrequency[4], CoreFrequency[3], 408),
    CPU_FIELD(MemoryInterfaceVoltage, MemoryInterfaceVoltage, 394),
    MEMORY_FIELD(Speed, MemorySpeed, 550),
    MEMORY_FIELD(SpeedReadout, MemorySpeedReadout, 557),
    MEMORY_FIELD(Voltage, MemoryVoltageReadout, 568),
    MEMORY_FIELD(Option, MemoryOption, 523),
};

#undef CPU_FIELD
#undef MEMORY_FIELD

// The question of each set's first timing. The following ones are two apart, so timing 3 of set 1
// has question 730 + 2 * 3 = 736.
constexpr uint16_t kFirstTimingQuestions[SETUP_TIMING_SET_COUNT] = {672, 730};
constexpr SetupField kSelections[] = {SETUP_FIELD(MemoryProfile), SETUP_FIELD(MemoryTimingMode)};

// "Setup" has one set after the other, while the blocks have the two records of a timing side by side.
constexpr OcField TimingField(size_t set, size_t timing) {
  const size_t key = SETUP_KEY(MemoryTimings) + (set * SETUP_TIMING_COUNT + timing) * sizeof(uint16_t);
  // With two sets, timing 3 of set 1 is short record 3 * 2 + 1 = 7 of the block.
  return {.Block = TUNE_OC_BLOCK_TIMINGS,
          .Offset = static_cast<uint16_t>((timing * SETUP_TIMING_SET_COUNT + set) * sizeof(TUNE_OC_SHORT_RECORD)),
          .Setting = {static_cast<uint32_t>(key), sizeof(uint16_t)},
          .QuestionId = static_cast<uint16_t>(kFirstTimingQuestions[set] + 2 * timing)};
}

// The array size is the sum of the three sources. A write past its end would not compile, but a
// source left out of the loops would leave empty fields at the end.
constexpr auto kFields = [] {
  std::array<OcField, std::size(kNamedFields) + SETUP_TIMING_SET_COUNT * SETUP_TIMING_COUNT + std::size(kSelections)>
      fields{};
  size_t count = 0;
  for (const OcField& field : kNamedFields) fields[count++] = field;
  for (size_t set = 0; set < SETUP_TIMING_SET_COUNT; ++set) {
    for (size_t timing = 0; timing < SETUP_TIMING_COUNT; ++timing) fields[count++] = TimingField(set, timing);
  }
  // Offset and QuestionId stay 0 here. Check IsSelection() before using a field's offset.
  for (const SetupField& setting : kSelections)
    fields[count++] = {.Block = TUNE_OC_BLOCK_SELECTIONS, .Setting = setting};
  return fields;
}();

}  // namespace

constinit const std::span<const OcField> TUNE_OC_FIELD_MAP = kFields;

// Compares the exact start key, so a key inside a setting finds nothing.
Result<const OcField*> TuneOcLookupField(uint32_t key) {
  for (const OcField& field : kFields) {
    if (field.Setting.Key == key) return &field;
  }
  return Fail(EFI_UNSUPPORTED);
}

namespace {

void MakeCurrent(OcStore& oc, const OcField& field) {
  oc.CurrentBlock = field.Block;
  oc.CurrentField = &field;
}

}  // namespace

Result<const OcField*> TuneOcSelectField(OcStore& oc, uint32_t key) {
  // An unknown key returns here, and the field that was current stays so.
  const OcField* field = TRY(TuneOcLookupField(key));
  MakeCurrent(oc, *field);
  return field;
}

// The field left current is the MemoryTimingMode selection, the last entry of the table.
void TuneOcWalkFieldMap(OcStore& oc) {
  for (const OcField& field : kFields) MakeCurrent(oc, field);
}
