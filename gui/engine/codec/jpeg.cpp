#include "gui/engine/codec/jpeg.h"

#include <algorithm>
#include <array>
#include <utility>

#include "gui/engine/codec/jpeg_header.h"
#include "lib/pool.h"

namespace {

constexpr int32_t kBlockSide = 8;
constexpr int32_t kFractionBits = 14;  // of all fixed-point constants here
constexpr int16_t kLuminanceOffset = 128;
// Samples are 8 bits. A coarse quantiser lets the inverse DCT overshoot, most on saturated colours and on noise, and an
// overshoot carried into the colour conversion shifts the other channels too, so each sample is held to its range
// first.
constexpr int16_t kSampleMin = -128;
constexpr int16_t kSampleMax = 127;
constexpr int32_t kAlign = 16;  // of the rows and the row count of the output
constexpr int64_t kMaxPixels = 0x3FFFFFFF;
// A coefficient's symbol: the zeros that come before it above, the size of its value below.
constexpr unsigned kZeroRunShift = 4;
constexpr uint8_t kValueSizeMask = 0x0F;

using Block = std::array<int16_t, kJpegBlockSize>;

constexpr uint8_t kZigzag[kJpegBlockSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// The entropy-coded data. Running out of it, or meeting a code that is in no table, fails the reader for good; from
// then on it yields zeros, so callers need only check once for each MCU.
class EntropyReader {
 public:
  explicit EntropyReader(ByteView data) : data_(data) {}

  bool Failed() const { return failed_; }

  uint8_t JpegDecodeHuffman(const JpegHuffmanTable& table) {
    uint32_t code = 0;
    uint32_t firstCode = 0;
    size_t firstSymbol = 0;
    for (const uint8_t count : table.CodesOfLength) {
      code = code << 1 | JpegReadBit();
      if (code - firstCode < count) return failed_ ? 0 : table.Symbols[firstSymbol + code - firstCode];
      firstSymbol += count;
      firstCode = (firstCode + count) << 1;
    }
    failed_ = true;
    return 0;
  }

  // The signed value that follows a symbol, whose low four bits give its size.
  int32_t Value(uint8_t symbol) {
    const int32_t size = symbol & kValueSizeMask;
    if (size == 0) return 0;
    int32_t value = 0;
    for (int32_t i = 0; i < size; ++i) value = value << 1 | JpegReadBit();
    return value >> (size - 1) != 0 ? value : value - (1 << size) + 1;
  }

  // Steps over a restart marker if that is what comes after the current byte.
  bool TakeRestart() {
    if (!data_.Holds(next_, 2) || data_[next_] != JPEG_MARKER_PREFIX) return false;
    if (data_[next_ + 1] < JPEG_RST0 || data_[next_ + 1] > JPEG_RST7) return false;
    next_ += 2;
    bitsLeft_ = 0;
    return true;
  }

 private:
  uint8_t JpegReadBit() {
    if (bitsLeft_ == 0) {
      byte_ = RawByte();
      // A zero after the prefix makes it plain data. Anything else is a stray marker, which is passed over.
      if (byte_ == JPEG_MARKER_PREFIX && RawByte() != 0) byte_ = RawByte();
      bitsLeft_ = 8;
    }
    return byte_ >> --bitsLeft_ & 1;
  }

  uint8_t RawByte() {
    failed_ |= next_ >= data_.size();
    return failed_ ? 0 : data_[next_++];
  }

  ByteView data_;
  size_t next_ = 0;
  uint8_t byte_ = 0;
  uint8_t bitsLeft_ = 0;
  bool failed_ = false;
};

// One pass of the inverse DCT over eight samples that lie `stride` apart. The products are 64 bits wide because a
// damaged stream can drive them past 32.
void JpegIdct1D(int16_t* samples, ptrdiff_t stride) {
  constexpr int64_t kHalfRoot2 = 11585;
  // 1 / (2 cos(n pi / 16)) for each n.
  constexpr int64_t kSecant1 = 8352;
  constexpr int64_t kSecant2 = 8867;
  constexpr int64_t kSecant3 = 9852;
  constexpr int64_t kSecant5 = 14745;
  constexpr int64_t kSecant6 = 21407;
  constexpr int64_t kSecant7 = 41990;
  const auto x = [&](int32_t index) -> int64_t { return samples[index * stride]; };
  const auto times = [](int64_t value, int64_t factor) { return value * factor >> kFractionBits; };

  const int64_t a0 = times(x(0), kHalfRoot2);
  const int64_t a4 = times(x(4), kHalfRoot2);
  const int64_t b = times(x(2) + x(6), kHalfRoot2);
  const int64_t e = times(x(2) + b, kSecant2);
  const int64_t f = times(x(2) - b, kSecant6);
  const int64_t even[] = {a0 + a4 + e, a0 - a4 + f, a0 - a4 - f, a0 + a4 - e};

  const int64_t s = x(1) + x(3);
  const int64_t c = times(s + x(5) + x(7), kHalfRoot2);
  const int64_t d = times(x(3) + x(5), kHalfRoot2);
  const int64_t g = times(s - c, kSecant6);
  const int64_t h = times(s + c, kSecant2);
  const int64_t odd[] = {times(x(1) + d + h, kSecant1), times(x(1) - d + g, kSecant3), times(x(1) - d - g, kSecant5),
                         times(x(1) + d - h, kSecant7)};

  for (int32_t i = 0; i < kBlockSide / 2; ++i) {
    samples[i * stride] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    samples[(kBlockSide - 1 - i) * stride] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

// The alpha byte stays 0.
GUI_COLOUR JpegYCbCrToBgr(int64_t y, int64_t cb, int64_t cr) {
  constexpr int64_t kRedPerCr = 23400;
  constexpr int64_t kGreenPerCb = 5638;
  constexpr int64_t kGreenPerCr = 11700;
  constexpr int64_t kBluePerCb = 28190;
  const auto channel = [y](int64_t chrominance) {
    return static_cast<uint32_t>(std::clamp<int64_t>(y + (chrominance >> kFractionBits), 0, 255));
  };
  return MakeColour(0, channel(kRedPerCr * cr), channel(-kGreenPerCb * cb - kGreenPerCr * cr),
                    channel(kBluePerCb * cb + (kGreenPerCb * cb >> 3)));
}

struct Component {
  const JpegTables& Tables;
  int16_t LevelShift;  // the luminance is stored without its offset, the chrominance around 0
  int16_t Predictor = 0;
};

Block JpegDecodeBlock(EntropyReader& reader, Component& component) {
  const JpegTables& tables = component.Tables;
  Block block = {};
  component.Predictor = static_cast<int16_t>(component.Predictor + reader.Value(reader.JpegDecodeHuffman(tables.Dc)));
  block[0] = static_cast<int16_t>(component.Predictor * tables.Quantiser[0]);
  for (size_t position = 1; position < kJpegBlockSize; ++position) {
    const uint8_t symbol = reader.JpegDecodeHuffman(tables.Ac);
    const int32_t value = reader.Value(symbol);
    position += symbol >> kZeroRunShift;
    if (symbol == 0 || position >= kJpegBlockSize) break;
    block[kZigzag[position]] = static_cast<int16_t>(value * tables.Quantiser[position]);
  }
  for (size_t row = 0; row < kBlockSide; ++row) JpegIdct1D(&block[row * kBlockSide], 1);
  for (size_t column = 0; column < kBlockSide; ++column) JpegIdct1D(&block[column], kBlockSide);
  const int16_t shift = component.LevelShift;
  for (int16_t& sample : block) {
    sample = static_cast<int16_t>(std::clamp<int32_t>(sample + shift, kSampleMin + shift, kSampleMax + shift));
  }
  return block;
}

class ScanDecoder {
 public:
  explicit ScanDecoder(const JpegHeader& header)
      : header_(header),
        blocksAcross_(header.HalfChrominance ? 2 : 1),
        mcuSide_(blocksAcross_ * kBlockSide),
        reader_(header.Entropy),
        luminance_{header.Luminance, kLuminanceOffset},
        blue_{header.Chrominance, 0},
        red_{header.Chrominance, 0} {}

  // Every block takes two bits at the least, so a small file cannot ask for a huge buffer.
  bool FrameFitsData() const {
    const int64_t columns = (header_.Width + mcuSide_ - 1) / mcuSide_;
    const int64_t rows = (header_.Height + mcuSide_ - 1) / mcuSide_;
    const int64_t blocks = columns * rows * (blocksAcross_ * blocksAcross_ + 2);
    return 2 * blocks <= 8 * static_cast<int64_t>(header_.Entropy.size());
  }

  // Into rows of whole MCUs.
  bool JpegDecodeScan(const GUI_BITMAP& image) {
    uint32_t decoded = 0;
    for (int32_t top = 0; top < header_.Height; top += mcuSide_) {
      for (int32_t left = 0; left < header_.Width; left += mcuSide_) {
        JpegDecodeMcu(image, left, top);
        if (reader_.Failed()) return false;
        if (header_.RestartInterval != 0 && ++decoded % header_.RestartInterval == 0 && reader_.TakeRestart()) {
          luminance_.Predictor = blue_.Predictor = red_.Predictor = 0;
        }
      }
    }
    return true;
  }

 private:
  void JpegDecodeMcu(const GUI_BITMAP& image, int32_t left, int32_t top) {
    std::array<Block, 4> luminance;
    for (int32_t i = 0; i < blocksAcross_ * blocksAcross_; ++i) luminance[i] = JpegDecodeBlock(reader_, luminance_);
    const Block blue = JpegDecodeBlock(reader_, blue_);
    const Block red = JpegDecodeBlock(reader_, red_);

    for (int32_t y = 0; y < std::min(mcuSide_, image.Height - top); ++y) {
      for (int32_t x = 0; x < std::min(mcuSide_, image.Width - left); ++x) {
        const Block& block = luminance[y / kBlockSide * blocksAcross_ + x / kBlockSide];
        const int32_t chrominance = y / blocksAcross_ * kBlockSide + x / blocksAcross_;
        image.Row(top + y)[left + x] =
            JpegYCbCrToBgr(block[y % kBlockSide * kBlockSide + x % kBlockSide], blue[chrominance], red[chrominance]);
      }
    }
  }

  const JpegHeader& header_;
  int32_t blocksAcross_;  // luminance blocks along a side of an MCU
  int32_t mcuSide_;
  EntropyReader reader_;
  Component luminance_;
  Component blue_;
  Component red_;
};

}  // namespace

EFI_STATUS JpegDecode(const void* data, size_t length, GUI_COLOUR** pixels, size_t* size, int32_t* height,
                      int32_t* width, int32_t* rowLength) {
  if (pixels == nullptr || size == nullptr || height == nullptr || width == nullptr || rowLength == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const Result<JpegHeader> header = JpegParseMarkers(ByteView::At(data, data != nullptr ? length : 0));
  if (!header) return EFI_UNSUPPORTED;
  ScanDecoder scan(*header);
  const int32_t paddedWidth = AlignUp(header->Width, kAlign);
  const int32_t paddedHeight = AlignUp(header->Height, kAlign);
  const int64_t padded = int64_t{paddedWidth} * paddedHeight;
  if (padded > kMaxPixels || !scan.FrameFitsData()) return EFI_UNSUPPORTED;
  const size_t needed = static_cast<size_t>(padded) * sizeof(GUI_COLOUR);

  const bool ours = *pixels == nullptr;
  if (ours) {
    *pixels = static_cast<GUI_COLOUR*>(AllocateZeroPool(needed));
    if (*pixels == nullptr) return EFI_OUT_OF_RESOURCES;
  } else if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  } else {
    ZeroMem(*pixels, needed);
  }

  if (!scan.JpegDecodeScan({.Width = paddedWidth, .Height = paddedHeight, .Pixels = *pixels})) {
    if (ours) FreePool(std::exchange(*pixels, nullptr));
    return EFI_UNSUPPORTED;
  }
  *width = header->Width;
  *height = header->Height;
  *rowLength = paddedWidth;
  *size = needed;
  if (paddedWidth == header->Width) return EFI_SUCCESS;

  // Rows as long as the picture is wide.
  const GUI_BITMAP source = {.Width = paddedWidth, .Height = paddedHeight, .Pixels = *pixels};
  const size_t packedSize = size_t{sizeof(GUI_COLOUR)} * header->Width * header->Height;
  auto* packed = static_cast<GUI_COLOUR*>(AllocateZeroPool(packedSize));
  if (packed != nullptr) {
    const GUI_BITMAP target = {.Width = header->Width, .Height = header->Height, .Pixels = packed};
    for (int32_t y = 0; y < target.Height; ++y)
      CopyMem(target.Row(y), source.Row(y), target.Width * sizeof(GUI_COLOUR));
  }
  FreePool(std::exchange(*pixels, packed));
  if (packed == nullptr) return EFI_OUT_OF_RESOURCES;
  *rowLength = header->Width;
  *size = packedSize;
  return EFI_SUCCESS;
}
