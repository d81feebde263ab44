// Reads any bytes as an SPD profile file. It is refused as foreign or damaged, or its records are all that follow its
// header.
#include "fuzz/graphics/fuzz_input.h"
#include "gui/pages/shared/profile_file.h"
#include "gui/pages/spd/spd_page.h"
#include "lib/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ParseWithoutLeaks(data, size, [](ByteView file) {
    const Result<ByteView> records = SpdProfileFileRecords(file);
    if (!records) {
      if (records.Status() != EFI_COMPROMISED_DATA && records.Status() != EFI_CRC_ERROR) std::abort();
      return;
    }
    if (file.size() < sizeof(PROFILE_FILE_HEADER) || records->size() != file.size() - sizeof(PROFILE_FILE_HEADER)) {
      std::abort();
    }
    uint64_t sum = 0;
    for (size_t j = 0; j < SpdProfileRecordCount(*records); ++j) sum += SpdProfileRecord(*records, j).Value;
    static_cast<void>(sum);
  });
}
