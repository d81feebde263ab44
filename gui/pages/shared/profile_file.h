// What the fan and SPD profile files have in common: a magic word and a CRC in front of the payload, and the dialogs
// around saving and loading.
#pragma once

#include <cstdint>

#include "lib/bytes.h"
#include "lib/pool.h"
#include "record/gui_graphics.h"

struct PROFILE_FILE_HEADER {
  uint32_t Magic;
  uint32_t PayloadCrc;
};
static_assert(sizeof(PROFILE_FILE_HEADER) == 8);

// Answers `foreign` for a file that is of another kind or has no header, and EFI_CRC_ERROR for a damaged one.
Result<ByteView> ProfilePayload(ByteView file, uint32_t magic, EFI_STATUS foreign);

// Both ask for the file, and answer EFI_ABORTED when the user backs out.
Result<PoolBytes> LoadProfileFile(TextRef title);
EFI_STATUS SaveProfileFile(TextRef title, TextRef overwriteQuestion, uint32_t magic, ByteView payload);

// Shows one of the two texts, the second with the status behind it. EFI_ABORTED shows nothing.
void ReportProfileOutcome(EFI_STATUS status, TextRef title, TextRef success, TextRef failure);
