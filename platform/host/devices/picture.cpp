#include "platform/host/devices/picture.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <unordered_map>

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

// Reference screens are kept in the repository, so pictures are written to take little room: with a palette where at
// most 256 colours occur, and otherwise in whichever of two row encodings packs smaller. The same pixels always give
// the same bytes.
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kTruecolour = 2;
constexpr uint8_t kIndexedColour = 3;
constexpr size_t kMostIndexedColours = 256;
constexpr int kBestCompression = 9;
constexpr int kLargestWindowBits = 15;
constexpr int kMostMemoryLevel = 9;

enum RowFilter : uint8_t { kFilterNone, kFilterSub, kFilterUp, kFilterAverage, kFilterPaeth, kFilterCount };

void PutBigEndian(std::string& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

void AppendChunk(std::string& file, std::string_view type, std::string_view data) {
  PutBigEndian(file, static_cast<uint32_t>(data.size()));
  const size_t start = file.size();
  file.append(type).append(data);
  const auto* checked = reinterpret_cast<const Bytef*>(file.data() + start);
  PutBigEndian(file, static_cast<uint32_t>(crc32(0, checked, static_cast<uInt>(file.size() - start))));
}

struct Palette {
  std::vector<uint32_t> Colours;  // in the order they first occur
  std::unordered_map<uint32_t, uint8_t> Index;
};

// Nothing when there are too many colours for a palette.
std::optional<Palette> PaletteOf(const Picture& picture) {
  Palette palette;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const uint32_t colour = picture.At(x, y);
      if (palette.Index.contains(colour)) continue;
      if (palette.Colours.size() == kMostIndexedColours) return std::nullopt;
      palette.Index.emplace(colour, static_cast<uint8_t>(palette.Colours.size()));
      palette.Colours.push_back(colour);
    }
  }
  return palette;
}

// The fewest bits an index takes, of those a palette picture may use.
int IndexBits(size_t colours) {
  for (const int bits : {1, 2, 4}) {
    if (colours <= size_t{1} << bits) return bits;
  }
  return 8;
}

uint8_t Paeth(int left, int up, int upLeft) {
  const int guess = left + up - upLeft;
  const int toLeft = std::abs(guess - left);
  const int toUp = std::abs(guess - up);
  const int toUpLeft = std::abs(guess - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// A row as a filter turns it, from the row above it; `step` is the bytes of one pixel.
std::string Filtered(std::string_view row, std::string_view above, size_t step, RowFilter filter) {
  std::string out(row.size(), '\0');
  for (size_t i = 0; i < row.size(); ++i) {
    const int left = i >= step ? static_cast<uint8_t>(row[i - step]) : 0;
    const int up = static_cast<uint8_t>(above[i]);
    const int upLeft = i >= step ? static_cast<uint8_t>(above[i - step]) : 0;
    int predicted = 0;
    switch (filter) {
      case kFilterSub: predicted = left; break;
      case kFilterUp: predicted = up; break;
      case kFilterAverage: predicted = (left + up) / 2; break;
      case kFilterPaeth: predicted = Paeth(left, up, upLeft); break;
      default: break;
    }
    out[i] = static_cast<char>(static_cast<uint8_t>(row[i]) - predicted);
  }
  return out;
}

// The usual rule for truecolour: the filter whose output, read as signed bytes, is smallest.
std::string BestFiltered(std::string_view row, std::string_view above, size_t step) {
  std::string best;
  uint64_t bestCost = UINT64_MAX;
  for (uint8_t filter = kFilterNone; filter < kFilterCount; ++filter) {
    std::string candidate = Filtered(row, above, step, static_cast<RowFilter>(filter));
    uint64_t cost = 0;
    for (const char byte : candidate) cost += std::abs(static_cast<int>(static_cast<int8_t>(byte)));
    if (cost < bestCost) {
      bestCost = cost;
      best = static_cast<char>(filter) + candidate;
    }
  }
  return best;
}

// Each row behind its filter byte. Indexed rows pack as well without a filter as with one.
std::string IndexedRows(const Picture& picture, const Palette& palette) {
  const int bits = IndexBits(palette.Colours.size());
  const int perByte = 8 / bits;
  std::string lines;
  for (int y = 0; y < picture.Height; ++y) {
    std::string row((static_cast<size_t>(picture.Width) + perByte - 1) / perByte, '\0');
    for (int x = 0; x < picture.Width; ++x) {
      const int shift = 8 - bits * (x % perByte + 1);
      row[x / perByte] = static_cast<char>(row[x / perByte] | palette.Index.at(picture.At(x, y)) << shift);
    }
    lines += static_cast<char>(kFilterNone) + row;
  }
  return lines;
}

std::string TruecolourRows(const Picture& picture, bool filtered) {
  std::string lines;
  std::string above(static_cast<size_t>(picture.Width) * std::size(kChannelShifts), '\0');
  for (int y = 0; y < picture.Height; ++y) {
    std::string row;
    for (int x = 0; x < picture.Width; ++x) {
      for (const int shift : kChannelShifts) row.push_back(static_cast<char>(picture.At(x, y) >> shift));
    }
    lines += filtered ? BestFiltered(row, above, std::size(kChannelShifts)) : static_cast<char>(kFilterNone) + row;
    above = std::move(row);
  }
  return lines;
}

std::optional<std::string> Deflated(std::string_view data) {
  z_stream stream{};
  if (deflateInit2(&stream, kBestCompression, Z_DEFLATED, kLargestWindowBits, kMostMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return std::nullopt;
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END ? std::optional(out) : std::nullopt;
}

// Empty when it cannot be made.
std::string EncodePng(const Picture& picture) {
  const std::optional<Palette> palette = PaletteOf(picture);
  std::optional<std::string> image =
      Deflated(palette ? IndexedRows(picture, *palette) : TruecolourRows(picture, false));
  // A screen is mostly flat colour that repeats, which deflate finds best in rows left as they are; gradients and
  // photographs pack smaller with each row's filter chosen for it.
  if (!palette && image) {
    std::optional<std::string> filtered = Deflated(TruecolourRows(picture, true));
    if (filtered && filtered->size() < image->size()) image = std::move(filtered);
  }
  if (!image || picture.Width <= 0 || picture.Height <= 0) return "";
  std::string file(std::begin(kPngSignature), std::end(kPngSignature));
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(picture.Width));
  PutBigEndian(header, static_cast<uint32_t>(picture.Height));
  header += {static_cast<char>(palette ? IndexBits(palette->Colours.size()) : 8),
             static_cast<char>(palette ? kIndexedColour : kTruecolour), 0, 0, 0};  // deflate, filters, not interlaced
  AppendChunk(file, "IHDR", header);
  if (palette) {
    std::string entries;
    for (const uint32_t colour : palette->Colours) {
      for (const int shift : kChannelShifts) entries.push_back(static_cast<char>(colour >> shift));
    }
    AppendChunk(file, "PLTE", entries);
  }
  AppendChunk(file, "IDAT", *image);
  AppendChunk(file, "IEND", "");
  return file;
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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string bytes = EncodePng(*this);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && out.good();
}

Picture Picture::Crop(const ScreenArea& area) const {
  Picture part{area.Right - area.Left, area.Bottom - area.Top, {}};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) part.Pixels.push_back(At(x, y));
  }
  return part;
}

}  // namespace host
