// What the desktop paints under every screen: the background, the logo and the mode title.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"
#include "record/gui_message.h"
#include "record/theme_ids.h"

// The images are indexes into the style table.
struct DesktopHeader {
  GUI_RECT Area;       // as the theme lays it out
  GUI_BOX Logo;        // design pixels; a width or height of 0 is the image's own
  uint16_t LogoImage;  // 0: no logo
  uint16_t EasyBackground;
  uint16_t AdvancedBackground;
  uint16_t PageBackground;

  static DesktopHeader Default();

  // These take GUI_MSG_ENGINE_SET_LOGO and GUI_MSG_ENGINE_SET_HEADER_IMAGES.
  void SetLogo(const GUI_MESSAGE& message);
  void SetBackgrounds(const GUI_MESSAGE& message);
};

void DesktopPaintHeader(const GUI_MESSAGE& message, const DesktopHeader& header);
