/*
 * Plays a graphics adapter whose frame is an ordinary picture in memory, and tracks which texts
 * are still readable on it. Firmware changes the frame through SetMode and Blt, and each such
 * change raises the generation count. Texts are not recognised from pixels: TextDrawn reports
 * them, and later texts, fills or a cleared frame take them off the record. Connect must come
 * before QueryMode, which allocates from the core's pool.
 */
#include "platform/host/devices/screen.h"

#include <algorithm>

#include "platform/host/core/core.h"

namespace host {
namespace {

constexpr size_t kLogLength = 16384;
constexpr size_t kPixelSize = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);

template <typename Entry>
void Log(std::deque<Entry>& log, Entry entry) {
  // A full log loses its oldest entry, so long runs don't grow without bound.
  if (log.size() == kLogLength) log.pop_front();
  log.push_back(std::move(entry));
}

// Left and top belong to the area, right and bottom do not, so an area from 0 to 10 holds 9 but
// not 10.
bool Contains(const ScreenArea& area, Point point) {
  return point.X >= area.Left && point.X < area.Right && point.Y >= area.Top && point.Y < area.Bottom;
}

bool HasArea(const ScreenArea& area) { return area.Right > area.Left && area.Bottom > area.Top; }

bool SameArea(const ScreenArea& a, const ScreenArea& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// The smallest rectangle around both, which may take in points that are in neither.
ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// The narrowing casts rely on Blt having checked the rectangle against the frame first.
ScreenArea AreaAt(size_t x, size_t y, size_t width, size_t height) {
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
          static_cast<int32_t>(y + height)};
}

// The rows of a rectangle within the frame or a caller's buffer.
struct Rows {
  // The stride is in bytes and x in pixels: with four-byte pixels and a stride of 40, x 2 and y 3
  // start at byte 128.
  Rows(void* pixels, size_t stride, size_t x, size_t y)
      : First(static_cast<uint8_t*>(pixels) + y * stride + x * kPixelSize), Stride(stride) {}
  uint8_t* operator[](size_t row) const { return First + row * Stride; }

  uint8_t* First;
  size_t Stride;
};

void Copy(Rows to, Rows from, size_t width, size_t height) {
  // When the target lies later in memory, rows go last to first. Moving rows 0 to 2 down by one
  // thus copies row 2 to row 3 before row 1 overwrites row 2. Overlap within a single row is left
  // to CopyMem.
  const bool upwards = to.First > from.First;  // so that an overlap does no harm
  for (size_t i = 0; i < height; ++i) {
    const size_t row = upwards ? height - 1 - i : i;
    CopyMem(to[row], from[row], width * kPixelSize);
  }
}

void Fill(Rows to, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& colour, size_t width, size_t height) {
  // The first row is painted and then serves as the source for the others, so the height must be
  // at least 1, which Blt ensures.
  std::fill_n(reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(to.First), width, colour);
  for (size_t row = 1; row < height; ++row) CopyMem(to[row], to.First, width * kPixelSize);
}

}  // namespace

void Screen::Connect(Core& core) {
  core_ = &core;
  output_.Route<&Screen::QueryMode>(&EFI_GRAPHICS_OUTPUT_PROTOCOL::QueryMode);
  output_.Route<&Screen::SetMode>(&EFI_GRAPHICS_OUTPUT_PROTOCOL::SetMode);
  output_.Route<&Screen::Blt>(&EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt);
  output_.Mode = &mode_;
  mode_ = {};
  mode_.MaxMode = modes_.size();
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof info_;
  // Setting the mode first gives the protocol a valid frame and description before anyone can find
  // it. With no modes at all, nothing is published.
  if (SetMode(0) == EFI_SUCCESS) core.Protocols.Publish({{&gEfiGraphicsOutputProtocolGuid, output_.Get()}});
}

// The mode is not checked here, so callers must compare it with the size of modes_ first.
// PixelBltOnly tells firmware that there is no linear frame buffer to write to, which leaves Blt
// as the way to draw.
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Screen::Describe(uint32_t mode) const {
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info{};
  info.HorizontalResolution = info.PixelsPerScanLine = modes_[mode].Width;
  info.VerticalResolution = modes_[mode].Height;
  info.PixelFormat = PixelBltOnly;
  return info;
}

EFI_STATUS Screen::QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= modes_.size() || size == nullptr || info == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION described = Describe(mode);
  *size = sizeof described;
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(core_->Pool.Duplicate(&described, sizeof described));
  return *info != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Screen::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  info_ = Describe(mode);
  frame_.Width = modes_[mode].Width;
  frame_.Height = modes_[mode].Height;
  frame_.Pixels.resize(static_cast<size_t>(frame_.Width) * frame_.Height);
  // This has to follow the resize, so that the whole of the new frame is blanked.
  Clear();
  return EFI_SUCCESS;
}

Picture& Screen::Clear() {
  ZeroMem(frame_.Pixels.data(), frame_.Pixels.size() * kPixelSize);
  // The recorded texts and the pointer's area describe what was on the old frame, so they go with
  // it.
  texts_.clear();
  pointer_ = {};
  ++generation_;
  return frame_;
}

bool Screen::Holds(size_t x, size_t y, size_t width, size_t height) const {
  const size_t right = frame_.Width;
  const size_t bottom = frame_.Height;
  // Subtracting after the first comparison avoids the overflow that x + width could have. On a
  // frame 800 wide, x 700 with width 200 fails because only 100 remain.
  return x <= right && width <= right - x && y <= bottom && height <= bottom - y;
}

EFI_STATUS Screen::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                       size_t sourceX, size_t sourceY, size_t destinationX, size_t destinationY, size_t width,
                       size_t height, size_t delta) {
  // These flags also say which sides of the transfer are on the screen: the source if it reads,
  // the target if it writes. A side that is not on the screen is the caller's buffer.
  const bool reads = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writes = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || width == 0 || height == 0 ||
      (buffer == nullptr && operation != EfiBltVideoToVideo) || (reads && !Holds(sourceX, sourceY, width, height)) ||
      (writes && !Holds(destinationX, destinationY, width, height))) {
    return EFI_INVALID_PARAMETER;
  }
  // A delta of 0 means that the buffer's rows are packed without gaps, so 10 pixels of four bytes
  // make a stride of 40.
  const auto rows = [&](bool onScreen, size_t x, size_t y) {
    return onScreen ? Rows(frame_.Pixels.data(), frame_.Width * kPixelSize, x, y)
                    : Rows(buffer, delta != 0 ? delta : width * kPixelSize, x, y);
  };
  const ScreenArea area =
      writes ? AreaAt(destinationX, destinationY, width, height) : AreaAt(sourceX, sourceY, width, height);
  if (operation == EfiBltVideoFill) {
    // A fill uses only the first pixel of the buffer. It also takes the texts it touches off the
    // record, whereas a copy leaves texts_ alone.
    Fill(rows(true, destinationX, destinationY), *buffer, width, height);
    AreaCleared(area);
  } else {
    Copy(rows(writes, destinationX, destinationY), rows(reads, sourceX, sourceY), width, height);
  }
  if (writes) ++generation_;
  Log(bltLog_, {.Operation = operation, .Area = area});
  return EFI_SUCCESS;
}

// The visible areas are joined before the erase below, because a redraw in the same place removes
// the earlier entry that holds the other half.
void Screen::TextDrawn(std::u16string_view text, const TextPlace& place) {
  ScreenText drawn{.Text = std::u16string(text),
                   .Area = place.Box,
                   .Letters = place.Letters,
                   .Visible = place.Visible,
                   .Colour = place.Colour};
  for (const ScreenText& old : texts_) {
    // The same text in the same place, drawn once more through another clip (a progress bar draws its figure in two
    // colours, one over each side of its fill): together the two show what both clips let through.
    if (old.Text == drawn.Text && SameArea(old.Area, drawn.Area)) drawn.Visible = Union(old.Visible, drawn.Visible);
  }
  // Testing both ways catches a small text drawn off-centre over a long one. On one line, an old
  // text from 0 to 100 has its centre at 50, outside a new one from 0 to 20, but the new centre,
  // 10, lies in the old area.
  std::erase_if(texts_, [&drawn](const ScreenText& old) {
    return Contains(drawn.Area, old.SeenCentre()) || Contains(old.Area, drawn.SeenCentre());
  });
  texts_.push_back(drawn);
  Log(textLog_, std::move(drawn));
}

void Screen::AreaCleared(const ScreenArea& area) {
  // Painting over part of a text breaks it; a text that is painted again there is told of again.
  std::erase_if(texts_, [&area](const ScreenText& text) {
    // Blanks at the ends don't count as text, so painting over them alone breaks nothing. The full
    // area stands in when no extent of the letters is given. Edges that only touch don't overlap:
    // letters ending at 50 survive a fill starting at 50.
    const ScreenArea& letters = HasArea(text.Letters) ? text.Letters : text.Area;
    return std::max(letters.Left, area.Left) < std::min(letters.Right, area.Right) &&
           std::max(letters.Top, area.Top) < std::min(letters.Bottom, area.Bottom);
  });
}

}  // namespace host
