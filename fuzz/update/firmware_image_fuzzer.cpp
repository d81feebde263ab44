// The input is a list of edits to the headers and tables of a good image. Verifying it may neither crash nor write.
#include <cstdlib>

#include "fw_update/tests/test_image.h"
#include "platform/board/nor_flash.h"
#include "platform/host/unattended_computer.h"

namespace {

struct [[gnu::packed]] Edit {
  uint16_t Place;
  uint8_t Value;
};

// The identity volume up to its DMI data, then the file volume's header and that of its first file.
constexpr uint32_t kIdentityBytes = 896;
constexpr uint32_t kFileVolumeBytes = 128;

uint32_t OffsetOf(const Edit& edit) {
  const uint32_t place = edit.Place % (kIdentityBytes + kFileVolumeBytes);
  return place < kIdentityBytes ? FLASH_IDENTITY_VOLUME_OFFSET + place
                                : FLASH_FILE_VOLUME_OFFSET + place - kIdentityBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const host::UnattendedComputer computer({});
  const TestImage image;
  // Or the region sums would stop nearly every input early.
  image.Info().Protection = FW_PROTECTION::None;
  const std::span<const Edit> edits = *ByteView(data, size).ArrayAt<Edit>(0, size / sizeof(Edit));
  for (const Edit& edit : edits) image.Bytes[OffsetOf(edit)] = edit.Value;

  const NorFlash::Counters& flash = computer.Board().Get<NorFlash>().Count;
  const size_t operations = flash.Operations();
  FW_UPDATE_CONTEXT context = image.Context();
  RunJob(Backend().Verify, context);
  if (flash.Operations() != operations) std::abort();
  return 0;
}
