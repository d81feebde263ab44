// A fan profile file from a stick, held against the blob of a board whose project code and record size it must match.
#include <cstring>

#include "fuzz/graphics/fuzz_input.h"
#include "gui/pages/fans/fan_profiles.h"
#include "gui/pages/shared/profile_file.h"

namespace {

// What make_seeds.py writes its profiles for.
constexpr char kProjectCode[8] = {'Z', 'Q', '-', 'B', '6', '5', '0', 'M'};
constexpr size_t kBlobSize = 619;

struct CurrentBlob {
  uint8_t Bytes[kBlobSize];

  CurrentBlob() : Bytes{} {
    std::memcpy(Bytes, kProjectCode, sizeof kProjectCode);
    const uint16_t size = kBlobSize;
    std::memcpy(Bytes + sizeof kProjectCode, &size, sizeof size);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CurrentBlob current;
  return ParseWithoutLeaks(data, size, [](ByteView file) {
    const ByteView blob(current.Bytes, kBlobSize);
    const Result<ByteView> profile = FanProfileInFile(file, blob);
    if (!profile) return;
    const auto header = file.Load<PROFILE_FILE_HEADER>();
    const bool sound = header && header->Magic == FAN_PROFILE_MAGIC && profile->size() == kBlobSize &&
                       profile->data() == file.data() + sizeof(PROFILE_FILE_HEADER) &&
                       Crc32(*profile) == header->PayloadCrc &&
                       std::memcmp(profile->data(), blob.data(), sizeof kProjectCode + sizeof(uint16_t)) == 0;
    if (!sound) std::abort();
  });
}
