#include "platform/host/app/state_folder.h"

#include <stdexcept>

#include "platform/board/flash_layout.h"
#include "uefi/firmware_volume.h"

namespace host {
namespace {

constexpr const char* kFlashFile = "flash.bin";
constexpr const char* kCmosFile = "cmos.bin";

// The variable store is not looked at: mending that after a power cut is the firmware's own job.
bool HoldsFirmware(ByteView flash) {
  const auto volume = flash.Load<EFI_FIRMWARE_VOLUME_HEADER>(FLASH_FILE_VOLUME_OFFSET);
  return volume && volume->Signature == EFI_FVH_SIGNATURE;
}

}  // namespace

StateFolder::StateFolder(const std::filesystem::path& folder)
    : flash_(folder / kFlashFile, defaults_.View().Flash), cmos_(folder / kCmosFile, defaults_.View().Cmos) {
  if (!HoldsFirmware(flash_.Bytes())) {
    throw std::runtime_error((folder / kFlashFile).string() +
                             " is damaged: it holds no firmware; move it away to start afresh");
  }
}

}  // namespace host
