// The profile files that the pages read from a stick. The first byte of an input says which kind the rest is.
#include <cstring>

#include "fuzz/graphics/fuzz_input.h"
#include "gui/pages/fans/fan_profiles.h"
#include "gui/pages/shared/profile_file.h"

namespace {

enum ProfileKind : uint8_t { kFanProfile = 0 };

// A fan profile is held against the blob of a board whose project code and record size it must match: the one that
// make_seeds.py writes its profiles for.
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

void CheckFanProfile(ByteView file) {
  static const CurrentBlob current;
  const ByteView blob(current.Bytes, kBlobSize);
  const Result<ByteView> profile = FanProfileInFile(file, blob);
  if (!profile) return;
  const auto header = file.Load<PROFILE_FILE_HEADER>();
  const bool sound = header && header->Magic == FAN_PROFILE_MAGIC && profile->size() == kBlobSize &&
                     profile->data() == file.data() + sizeof(PROFILE_FILE_HEADER) &&
                     Crc32(*profile) == header->PayloadCrc &&
                     std::memcmp(profile->data(), blob.data(), sizeof kProjectCode + sizeof(uint16_t)) == 0;
  if (!sound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  return ParseWithoutLeaks(data + 1, size - 1, [kind = data[0]](ByteView file) {
    switch (kind) {
      case kFanProfile: CheckFanProfile(file); break;
      default: break;
    }
  });
}
