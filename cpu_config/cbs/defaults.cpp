#include "cpu_config/cbs/defaults.h"

#include "cpu_config/cbs/build.h"

namespace {

struct [[gnu::packed]] RecordHeader {
  uint32_t LayoutId;
  uint32_t NewRecordOffset;
  uint32_t SecondLayoutId;
  uint8_t PlatformValues[4];
  uint32_t Reserved;
};
static_assert(sizeof(RecordHeader) == 20);

constexpr size_t kComboOffset = 32;

}  // namespace

void CbsWriteDefaultsFrom(MutableByteView record, std::span<const CbsDefault> defaults, const CbsRecordHeader& header) {
  SetMem(record.data(), record.size(), 0);
  for (const CbsDefault& entry : defaults) {
    if (const Result<MutableByteView> field = record.Slice(entry.Offset, entry.Width))
      CopyBytes(*field, BytesOf(entry.Value));
  }
  record.Store(0, RecordHeader{.LayoutId = header.LayoutId,
                               .NewRecordOffset = header.NewRecordOffset,
                               .SecondLayoutId = header.SecondLayoutId,
                               .PlatformValues = {}});
  record.Store<uint8_t>(kComboOffset, CBS_COMBO_END);
}
