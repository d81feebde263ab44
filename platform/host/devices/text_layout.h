// What a person reading the screen would call broken about its texts: a word cut off by the edge of the window that
// drew it, two texts that run into each other, or a text that something drawn later hides. Shortening a text to fit is
// the control's business; a shortened text that shows all its letters passes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/host/devices/picture.h"
#include "platform/host/devices/screen_types.h"

namespace host {

// One line for each fault, naming the texts and where they are. The frame shows which letters can still be seen, but
// for those under the pointer, which a person moves away to read them.
std::vector<std::string> TextLayoutFaults(std::span<const ScreenText> texts, const Picture& frame,
                                          const ScreenArea& pointer = {});

}  // namespace host
