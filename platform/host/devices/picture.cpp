#include "platform/host/devices/picture.h"

#include <png.h>

namespace host {
namespace {

constexpr int kChannelShifts[] = {16, 8, 0};

png_image Describe(int width, int height, uint32_t format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  return image;
}

}  // namespace

std::optional<Picture> Picture::Load(const std::string& file) {
  png_image image = Describe(0, 0, 0);
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                  std::vector<uint32_t>(size_t{image.width} * image.height)};
  if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) == 0) return std::nullopt;
  return picture;
}

bool Picture::Save(const std::string& file) const {
  std::vector<uint8_t> bytes(Pixels.size() * std::size(kChannelShifts));
  uint8_t* next = bytes.data();
  for (const uint32_t pixel : Pixels) {
    for (const int shift : kChannelShifts) *next++ = pixel >> shift;
  }
  png_image image = Describe(Width, Height, PNG_FORMAT_RGB);
  return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

Picture Picture::Crop(const ScreenArea& area) const {
  Picture part{area.Right - area.Left, area.Bottom - area.Top, {}};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) part.Pixels.push_back(At(x, y));
  }
  return part;
}

Picture Picture::Shrink(int factor) const {
  Picture small{Width / factor, Height / factor, {}};
  const int count = factor * factor;
  for (int y = 0; y < small.Height; ++y) {
    for (int x = 0; x < small.Width; ++x) {
      uint32_t mean = 0;
      for (const int shift : kChannelShifts) {
        uint32_t sum = 0;
        for (int i = 0; i < count; ++i) sum += At(x * factor + i % factor, y * factor + i / factor) >> shift & 0xFF;
        mean |= sum / count << shift;
      }
      small.Pixels.push_back(mean);
    }
  }
  return small;
}

}  // namespace host
