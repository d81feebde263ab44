// The monitor: the graphics output protocol over a frame buffer, and a record of the texts that can be read on it.
#pragma once

#include <deque>
#include <vector>

#include "platform/host/core/interface.h"
#include "platform/host/devices/picture.h"
#include "platform/host/devices/screen_types.h"

namespace host {

class Core;

class Screen {
 public:
  // It starts in the first mode.
  explicit Screen(std::vector<Resolution> modes) : modes_(std::move(modes)) {}

  void Connect(Core& core);

  const Picture& Frame() const { return frame_; }
  // Blanks the frame, for the host to draw on.
  Picture& Clear();
  // Grows whenever the frame changes.
  uint64_t Generation() const { return generation_; }
  // The latest transfers, oldest first. A test may clear it.
  std::deque<BltRecord>& BltLog() { return bltLog_; }

  // In the order in which they were drawn.
  const std::vector<ScreenText>& Texts() const { return texts_; }
  // The latest texts drawn, whether or not they can still be read. A test may clear it.
  std::deque<ScreenText>& TextLog() { return textLog_; }
  void TextDrawn(std::u16string_view text, const TextPlace& place);
  void TextDrawn(std::u16string_view text, const ScreenArea& area) { TextDrawn(text, {area, area, area}); }
  void AreaCleared(const ScreenArea& area);
  // Where the firmware's pointer is drawn over the frame; empty where it is not.
  const ScreenArea& Pointer() const { return pointer_; }
  void PointerDrawn(const ScreenArea& area) { pointer_ = area; }

 private:
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(uint32_t mode) const;
  bool Holds(size_t x, size_t y, size_t width, size_t height) const;

  EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                 size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height, size_t delta);

  std::vector<Resolution> modes_;
  Core* core_ = nullptr;
  Interface<EFI_GRAPHICS_OUTPUT_PROTOCOL, Screen> output_{this};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  Picture frame_;
  uint64_t generation_ = 0;
  std::deque<BltRecord> bltLog_;
  std::vector<ScreenText> texts_;
  std::deque<ScreenText> textLog_;
  ScreenArea pointer_{};
};

}  // namespace host
