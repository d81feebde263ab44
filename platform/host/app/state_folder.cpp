#include "platform/host/app/state_folder.h"

#include <stdexcept>
#include <vector>

#include "platform/board/flash_layout.h"
#include "uefi/firmware_volume.h"

namespace host {
namespace {

constexpr const char* kFlashFile = "flash.bin";
constexpr const char* kCmosFile = "cmos.bin";
constexpr const char* kBuildFile = "build.bin";

// The variable store is not looked at: mending that after a power cut is the firmware's own job.
bool HoldsFirmware(ByteView flash) {
  const auto volume = flash.Load<EFI_FIRMWARE_VOLUME_HEADER>(FLASH_FILE_VOLUME_OFFSET);
  return volume && volume->Signature == EFI_FVH_SIGNATURE;
}

bool IsBoardsOwn(size_t offset) {
  return offset - FLASH_KEPT_OFFSET < FLASH_KEPT_SIZE || offset - FLASH_BOARD_DATA_OFFSET < FLASH_BOARD_DATA_SIZE;
}

}  // namespace

StateFolder::StateFolder(const std::filesystem::path& folder)
    : folder_(folder),
      flash_(folder / kFlashFile, defaults_.View().Flash),
      cmos_(folder / kCmosFile, defaults_.View().Cmos) {
  if (!HoldsFirmware(flash_.Bytes())) {
    throw std::runtime_error((folder / kFlashFile).string() +
                             " is damaged: it holds no firmware; move it away to start afresh");
  }
}

// The identity volume stands for a build, since it holds the sums of all the rest.
void StateFolder::FollowBuild() {
  const ByteView built = defaults_.View().Flash;
  const ByteView identity = built.subspan(FLASH_IDENTITY_VOLUME_OFFSET, FLASH_IDENTITY_VOLUME_SIZE);
  const MappedFile followed(folder_ / kBuildFile, std::vector<uint8_t>(identity.size()));
  if (SameBytes(followed.Bytes(), identity)) return;
  for (size_t offset = 0; offset < FLASH_SIZE; offset += FLASH_BLOCK_SIZE) {
    const MutableByteView block = flash_.Bytes().subspan(offset, FLASH_BLOCK_SIZE);
    const ByteView wanted = built.subspan(offset, FLASH_BLOCK_SIZE);
    if (!IsBoardsOwn(offset) && !SameBytes(block, wanted)) CopyBytes(block, wanted);
  }
  CopyBytes(followed.Bytes(), identity);
}

}  // namespace host
