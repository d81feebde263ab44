// How a clock or voltage item is stored in "Setup" and shown, and the query answers that follow from that alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "protocol/tune.h"
#include "record/setup_data.h"

// An unsigned field of SETUP_DATA. Its offset is the key by which queries name the item.
struct SetupField {
  uint32_t Key;
  uint8_t Width;  // 0 for an item without a stored setting
};

#define SETUP_FIELD(field) \
  SetupField { SETUP_KEY(field), sizeof(SETUP_DATA::field) }

// Nothing unless the field is 1, 2 or 4 bytes wide and lies inside the record.
std::optional<uint32_t> ReadSetupField(const SETUP_DATA& setup, SetupField field);

struct TUNE_STORAGE_DESCRIPTOR {
  SetupField Field;
  uint32_t Flags;  // TUNE_FLAG_ bits, as queries report them
  uint16_t QuestionId;
  const char16_t* Unit;
};

// A value is shown as value / Scale, to one part in Divisor.
struct DisplayFormat {
  uint32_t Scale;
  uint32_t Divisor;

  uint32_t Digits() const;
};

// The option indexes of an item: "Auto", a second named entry, then the values.
struct IndexSpace {
  bool HasAuto;
  const char16_t* SecondEntry;  // null when there is none
  uint32_t ValueCount;
  uint32_t Default;

  uint32_t FirstValue() const { return (HasAuto ? 1 : 0) + (SecondEntry != nullptr ? 1 : 0); }
  uint32_t Maximum() const { return FirstValue() + ValueCount - 1; }
  uint32_t Validate(uint32_t index) const { return index <= Maximum() ? index : Default; }

  // The text of a named entry, or null for the index of a value.
  const char16_t* NameAt(uint32_t index) const;
  // The named entry that the text's first letter stands for, in either case.
  std::optional<uint32_t> IndexOfName(const char16_t* text) const;
};

// Answers the codes that need no conversion; false for the others.
bool AnswerRangeQuery(TUNE_QUERY_REQUEST& request, const IndexSpace& indexes);

void AnswerAttributes(TUNE_QUERY_REQUEST& request, const TUNE_STORAGE_DESCRIPTOR& storage, DisplayFormat format,
                      TUNE_ITEM_KIND kind);
void AnswerValue(TUNE_QUERY_REQUEST& request, uint32_t value, const TUNE_STORAGE_DESCRIPTOR& storage,
                 DisplayFormat format);

bool IsListed(const TUNE_QUERY_REQUEST& listing, const TUNE_STORAGE_DESCRIPTOR& storage);
void AppendItemRecord(TUNE_QUERY_REQUEST& listing, const TUNE_STORAGE_DESCRIPTOR& storage, uint32_t defaultValue,
                      DisplayFormat format);
