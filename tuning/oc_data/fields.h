// The options in "Setup" that the overclocking data describes, and the records that hold them.
#pragma once

#include <span>

#include "lib/bytes.h"
#include "tuning/oc_data/store.h"
#include "tuning/storage.h"

struct OcField {
  TUNE_OC_BLOCK Block;  // the definition block, or TUNE_OC_BLOCK_SELECTIONS
  uint16_t Offset;      // of the record in its block, or in a profile's timing set
  SetupField Setting;
  uint16_t QuestionId;

  bool IsSelection() const { return Block == TUNE_OC_BLOCK_SELECTIONS; }
};

extern const std::span<const OcField> TUNE_OC_FIELD_MAP;

Result<const OcField*> TuneOcLookupField(uint32_t key);
// The same, and the field becomes the current one.
Result<const OcField*> TuneOcSelectField(OcStore& oc, uint32_t key);
// Runs through every field of the map, which leaves the last one current.
void TuneOcWalkFieldMap(OcStore& oc);

template <typename Record, typename Block>
Record& RecordAt(Block& block, size_t offset) {
  return **MutableBytesOf(block).template As<Record>(offset);
}

// Calls visit(definition, current) with the two records of a field that is not a selection. A timing's are short
// records, and its definition is that of the selected profile.
template <typename Visit>
auto VisitRecords(OcStore& oc, const OcField& field, Visit visit) {
  const auto pair = [&]<typename Record>(auto& definitions, auto& current) {
    return visit(RecordAt<Record>(definitions, field.Offset), RecordAt<Record>(current, field.Offset));
  };
  if (field.Block == TUNE_OC_BLOCK_CPU) return pair.template operator()<TUNE_OC_RECORD>(oc.Cpu, oc.CpuCurrent);
  if (field.Block == TUNE_OC_BLOCK_MEMORY) return pair.template operator()<TUNE_OC_RECORD>(oc.Memory, oc.MemoryCurrent);
  return pair.template operator()<TUNE_OC_SHORT_RECORD>(oc.Timings.Profiles[oc.Profile()], oc.TimingsCurrent);
}

template <typename Record>
constexpr bool IsInRange(const Record& definition, uint32_t value) {
  return value >= definition.Min && value <= definition.Max;
}

// What a field holds while the user has not set it.
template <typename Record>
constexpr uint32_t UnsetValue(const Record& definition) {
  return (definition.Flags & TUNE_OC_FLAG_AUTO) != 0 ? 0 : definition.Value;
}

template <typename Record>
constexpr uint32_t BringIntoRange(const Record& definition, uint32_t value) {
  return IsInRange(definition, value) ? value : UnsetValue(definition);
}
