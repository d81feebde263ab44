// What the flash service says about an image, and the side panel that shows it.
#pragma once

#include "lib/result.h"
#include "protocol/setup_engine/flash_service.h"

struct GUI_PAINT_CONTEXT;

struct ImageDescription {
  TextRef Title;
  TextRef Lines[kFlashInfoLines];
  uint32_t LineCount;
};

Result<ImageDescription> DescribeImage(const ENGINE_FLASH_SERVICE& service, FLASH_IMAGE image);

void PaintBiosImageInfo(GUI_PAINT_CONTEXT& context, TextRef heading, const ImageDescription& description);
