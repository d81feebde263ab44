/*
 * Reads stored options out of the setup record and writes the query answers that need only an
 * item's descriptor, display format or index space. Requests and listings are changed in place,
 * and nothing is kept between calls. In an index space the named entries come first, so the name
 * lookups stop at FirstValue and the conversion of value indexes is left to the caller, as it is
 * when AnswerRangeQuery returns false.
 */
#include "tuning/storage.h"

namespace {

constexpr const char16_t* kAutoText = u"Auto";
constexpr uint32_t kIndexedItemFormat = 42;

// The lower-case form is computed from the name, so the name has to begin with a capital letter.
// An empty text matches nothing.
bool StartsLike(const char16_t* text, const char16_t* name) {
  return text[0] == name[0] || text[0] == name[0] - u'A' + u'a';
}

}  // namespace

std::optional<uint32_t> ReadSetupField(const SETUP_DATA& setup, SetupField field) {
  if (field.Width != 1 && field.Width != 2 && field.Width != 4) return std::nullopt;
  // Subtracting from the size avoids the wrap that Key + Width would have for a key near the top
  // of 32 bits.
  if (field.Key > sizeof(setup) - field.Width) return std::nullopt;
  uint32_t value = 0;
  // The copy needs no alignment, and a narrow field fills the low bytes of the zeroed value.
  __builtin_memcpy(&value, reinterpret_cast<const uint8_t*>(&setup) + field.Key, field.Width);
  return value;
}

uint32_t DisplayFormat::Digits() const {
  uint32_t digits = 0;
  // A divisor of 1000 gives 3; 1 and 0 both give 0.
  for (uint32_t rest = Divisor; rest >= 10; rest /= 10) ++digits;
  return digits;
}

const char16_t* IndexSpace::NameAt(uint32_t index) const {
  if (index >= FirstValue()) return nullptr;
  // Without "Auto", index 0 is already the second entry.
  return HasAuto && index == 0 ? kAutoText : SecondEntry;
}

std::optional<uint32_t> IndexSpace::IndexOfName(const char16_t* text) const {
  for (uint32_t index = 0; text != nullptr && index < FirstValue(); ++index) {
    // The lower index wins when both names share a first letter.
    if (StartsLike(text, NameAt(index))) return index;
  }
  return std::nullopt;
}

bool AnswerRangeQuery(TUNE_QUERY_REQUEST& request, const IndexSpace& indexes) {
  switch (request.Code) {
    case TUNE_QUERY_MINIMUM: request.Index = 0; return true;
    case TUNE_QUERY_MAXIMUM: request.Index = indexes.Maximum(); return true;
    case TUNE_QUERY_STEP: request.Index = 1; return true;
    case TUNE_QUERY_DEFAULT: request.Index = indexes.Default; return true;
    case TUNE_QUERY_VALIDATE: request.Index = indexes.Validate(request.Index); return true;
    default: return false;
  }
}

void AnswerAttributes(TUNE_QUERY_REQUEST& request, const TUNE_STORAGE_DESCRIPTOR& storage, DisplayFormat format,
                      TUNE_ITEM_KIND kind) {
  request.Flags = storage.Flags;
  request.Scale = format.Scale;
  request.Digits = format.Digits();
  request.Kind = kind;
}

void AnswerValue(TUNE_QUERY_REQUEST& request, uint32_t value, const TUNE_STORAGE_DESCRIPTOR& storage,
                 DisplayFormat format) {
  request.Value = value;
  request.Scale = format.Scale;
  request.Divisor = format.Divisor;
  request.Digits = format.Digits();
  request.Flags = storage.Flags;
  // Without the unit flag the request keeps the Unit it came with.
  if ((storage.Flags & TUNE_FLAG_UNIT) != 0) request.Unit = storage.Unit;
}

bool IsListed(const TUNE_QUERY_REQUEST& listing, const TUNE_STORAGE_DESCRIPTOR& storage) {
  // One class bit has to be set on both sides, so a listing with no flags picks nothing.
  return (listing.Flags & storage.Flags & TUNE_FLAG_LISTING_CLASSES) != 0;
}

void AppendItemRecord(TUNE_QUERY_REQUEST& listing, const TUNE_STORAGE_DESCRIPTOR& storage, uint32_t defaultValue,
                      DisplayFormat format) {
  // Count moves on at once, so Records needs room for one entry beyond the current Count.
  TUNE_ITEM_RECORD& record = listing.Records[listing.Count++];
  record.QuestionId = storage.QuestionId;
  record.ValueMask = 1;
  record.Default = defaultValue;
  record.Flags = storage.Flags;
  record.Format = kIndexedItemFormat;
  if ((storage.Flags & TUNE_FLAG_ATTRIBUTES) == 0) return;
  record.Scale = format.Scale;
  record.Divisor = format.Divisor;
  record.Digits = format.Digits();
  if ((storage.Flags & TUNE_FLAG_UNIT) != 0) record.Unit = storage.Unit;
}
