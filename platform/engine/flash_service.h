// The flash service, which joins the firmware update page to the update driver's jobs.
#pragma once

#include "platform/engine/description.h"
#include "protocol/setup_engine/flash_service.h"

namespace engine {

extern const ENGINE_FLASH_SERVICE kFlashService;

uint64_t KeepsDmi(const forms::FormContext& context, uint64_t argument);
// 0 for the size of an image, or of an archive that may hold one.
uint64_t CheckUpdateFileSize(const forms::FormContext& context, uint64_t size);

}  // namespace engine
