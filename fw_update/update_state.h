// What the verify job learns and the write job goes by, and the unit of work that all jobs are made of.
#pragma once

#include "fw_update/image/firmware.h"
#include "protocol/fw_update.h"
#include "uefi/hob.h"

// A unit of reading, writing or handing over takes this much of the image.
inline constexpr uint32_t kChunkSize = 64 * KiB;
inline constexpr uint32_t kChunksPerImage = FW_IMAGE_SIZE / kChunkSize;

enum class FW_BLOCK_ACTION : uint32_t { None = 0, Write = 1, Skip = 2 };

// One entry of a list of places to read or write.
struct [[gnu::packed]] FW_UPDATE_BLOCK {
  FW_BLOCK_ACTION Action;
  uint64_t Address;
};
static_assert(sizeof(FW_UPDATE_BLOCK) == 12);

struct WorkUnit {
  uint32_t Index;  // within its step
  FW_UPDATE_CONTEXT& Context;
};

struct UpdateState {
  // The switches
  uint8_t NoWrite = 0;
  bool KeepDmi = true;
  FW_ID_CHECK NoId = FW_ID_CHECK::Whole;
  EFI_BOOT_MODE BootMode = BOOT_WITH_FULL_CONFIGURATION;

  std::optional<Firmware> NewImage;
  std::optional<Firmware> Running;
  uint64_t ByteSum = 0;                 // of the new image as it came
  Extent Unwritten;                     // blocks that begin in it are left as they are
  const void* VerifiedImage = nullptr;  // the buffer, once it has passed every step
};

extern UpdateState gUpdate;

// The two images, for the steps that come after the scans.
struct ImagePair {
  const Firmware& New;
  const Firmware& Running;
};
