#include <random>

#include "gui/engine/codec/codec_memory.h"
#include "gui/engine/codec/jpeg.h"
#include "gui/engine/codec/jpeg_header.h"
#include "gui/engine/codec/tests/picture_tools.h"
#include "gui/tests/bare_machine.h"
#include "gui/tests/gui_fixture.h"
#include "lib/pool.h"
#include "record/gui_status.h"

namespace {

// The largest difference from `djpeg -nosmooth` in any channel over the files below. Each step of our inverse DCT
// rounds down, which costs a component several levels, and blue and red add up two. Saturated colours and noise, whose
// samples lie at the ends of their range, cost some more.
constexpr int32_t kJpegTolerance = 14;
constexpr int32_t kJpegToleranceAtTheEnds = 21;

// What the decoder gives for a file, into a buffer of its own or, when `buffer` is set, into that one.
struct Decoded {
  EFI_STATUS Status;
  PoolPtr<GUI_COLOUR> Pixels;
  size_t Size;
  int32_t Width;
  int32_t Height;
  int32_t RowLength;

  explicit Decoded(const Bytes& file, GUI_COLOUR* buffer = nullptr, size_t size = 0)
      : Size(size), Width(0), Height(0), RowLength(0) {
    GUI_COLOUR* pixels = buffer;
    Status = JpegDecode(file.data(), file.size(), &pixels, &Size, &Height, &Width, &RowLength);
    Pixels = PoolPtr<GUI_COLOUR>(pixels);
  }

  GUI_BITMAP Bitmap() const { return {.Width = RowLength, .Height = Height, .Pixels = Pixels.Get()}; }
};

// Joins each run of segments of one kind into a single segment.
Bytes MergeSegments(Bytes jpeg, JPEG_MARKER marker) {
  const auto lengthAt = [&](size_t at) { return static_cast<size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]); };
  for (size_t at = 2; jpeg[at + 1] != JPEG_SOS;) {
    const size_t next = at + 2 + lengthAt(at);
    if (jpeg[at + 1] != marker || jpeg[next + 1] != marker) {
      at = next;
      continue;
    }
    StoreUnaligned(&jpeg[at + 2], std::byteswap(static_cast<uint16_t>(lengthAt(at) + lengthAt(next) - 2)));
    const auto header = jpeg.begin() + static_cast<ptrdiff_t>(next);
    jpeg.erase(header, header + 4);
  }
  return jpeg;
}

// The largest difference in any channel from what the reference decoder makes of the same file. Alpha must be 0.
int32_t ErrorAgainstReference(const Bytes& jpeg, GUI_SIZE size) {
  const Bytes reference = RunFilter("djpeg -nosmooth -pnm", jpeg);
  const auto samples = std::span(reference).last(size_t{3} * size.Width * size.Height);
  const Decoded image(jpeg);
  EXPECT_EQ(image.Status, EFI_SUCCESS);
  EXPECT_EQ((GUI_SIZE{image.Width, image.Height}), size);
  if (image.Status != EFI_SUCCESS || image.RowLength != size.Width) return INT32_MAX;
  return LargestError(image.Bitmap(), [&](int32_t x, int32_t y) {
    const auto rgb = samples.subspan(size_t{3} * (y * size.Width + x));
    return MakeColour(0, rgb[0], rgb[1], rgb[2]);
  });
}

TEST(Jpeg, DecodesLikeTheReferenceDecoder) {
  const BareMachine machine;
  const std::pair<GUI_SIZE, const char*> cases[] = {{{64, 64}, "-sample 1x1 -quality 95"},
                                                    {{100, 50}, "-sample 2x2 -quality 90"},
                                                    {{37, 61}, "-sample 2x2 -restart 4B -optimize"},
                                                    {{90, 20}, "-sample 1x1 -restart 1B -quality 30 -baseline"},
                                                    {{1, 1}, "-sample 2x2"}};
  for (const auto& [size, options] : cases) {
    const Bytes jpeg = SampleJpeg(size, options);
    for (const Bytes& file : {jpeg, MergeSegments(MergeSegments(jpeg, JPEG_DHT), JPEG_DQT)}) {
      EXPECT_LE(ErrorAgainstReference(file, size), kJpegTolerance) << options;
    }
  }
}

// A coarse quantiser makes the inverse DCT overshoot the range of a sample, most on saturated colours and on noise.
TEST(Jpeg, SaturatedColoursAndNoiseStayCloseAtEveryQuality) {
  const BareMachine machine;
  int32_t worst = 0;
  for (int quality = 25; quality <= 100; quality += 5) {
    for (const char* sampling : {"1x1", "2x2"}) {
      for (const auto colour : {PrimaryColour, NoiseColour}) {
        const std::string options = "-sample " + std::string(sampling) + " -quality " + std::to_string(quality);
        const int32_t error = ErrorAgainstReference(SampleJpeg({44, 38}, options, colour), {44, 38});
        EXPECT_LE(error, kJpegToleranceAtTheEnds) << options << (colour == NoiseColour ? " noise" : " primaries");
        worst = std::max(worst, error);
      }
    }
  }
  RecordProperty("LargestError", worst);
}

TEST(Jpeg, RowsArePaddedToSixteenOrPackedToTheWidth) {
  const BareMachine machine;
  const size_t blocks = machine.Pool().Outstanding().Blocks;
  const Bytes square = SampleJpeg({64, 64}, "-sample 2x2");
  const Bytes wide = SampleJpeg({100, 50}, "-sample 1x1");
  {
    const Decoded own(square);
    ASSERT_EQ(own.Status, EFI_SUCCESS);
    EXPECT_EQ(own.RowLength, 64);
    EXPECT_EQ(own.Size, size_t{64} * 64 * 4);
    EXPECT_TRUE(std::ranges::all_of(std::span(own.Pixels.Get(), 64 * 64),
                                    [](GUI_COLOUR pixel) { return AlphaOf(pixel) == 0; }));

    // A caller's buffer that is too small is left alone and told what it takes.
    auto* small = static_cast<GUI_COLOUR*>(AllocateZeroPool(100));
    const Decoded refused(square, small, 100);
    EXPECT_EQ(refused.Status, EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(refused.Size, size_t{64} * 64 * 4);
    EXPECT_EQ(refused.Pixels.Get(), small);

    // One that is large enough is filled in place, and its old content is cleared.
    const size_t roomy = size_t{80} * 80 * 4;
    auto* buffer = static_cast<GUI_COLOUR*>(AllocateZeroPool(roomy));
    SetMem(buffer, roomy, 0xAB);
    const Decoded inPlace(square, buffer, roomy);
    ASSERT_EQ(inPlace.Status, EFI_SUCCESS);
    EXPECT_EQ(inPlace.Pixels.Get(), buffer);
    EXPECT_EQ(inPlace.Size, size_t{64} * 64 * 4);
    EXPECT_TRUE(std::ranges::equal(std::span(buffer, 64 * 64), std::span(own.Pixels.Get(), 64 * 64)));

    // Packing replaces the caller's buffer with one of the picture's own size, and frees the old one.
    const size_t padded = size_t{112} * 64 * 4;
    const Decoded packed(wide, static_cast<GUI_COLOUR*>(AllocateZeroPool(padded)), padded);
    ASSERT_EQ(packed.Status, EFI_SUCCESS);
    EXPECT_EQ((std::array{packed.Width, packed.Height, packed.RowLength}), (std::array{100, 50, 100}));
    EXPECT_EQ(packed.Size, 20'000U);
    const Decoded fresh(wide);
    EXPECT_TRUE(std::ranges::equal(std::span(packed.Pixels.Get(), 5000), std::span(fresh.Pixels.Get(), 5000)));
  }
  EXPECT_EQ(machine.Pool().Outstanding().Blocks, blocks);
}

TEST(Jpeg, RefusesOtherProfilesAndDamagedFiles) {
  const BareMachine machine;
  const size_t blocks = machine.Pool().Outstanding().Blocks;
  for (const char* options : {"-progressive", "-arithmetic", "-sample 2x1", "-grayscale"}) {
    const Decoded refused(SampleJpeg({32, 32}, options));
    EXPECT_EQ(refused.Status, EFI_UNSUPPORTED) << options;
    EXPECT_EQ(refused.Pixels.Get(), nullptr) << options;
  }

  Bytes jpeg = SampleJpeg({32, 32}, "");
  jpeg.push_back(0);
  EXPECT_EQ(Decoded(jpeg).Status, EFI_UNSUPPORTED) << "a byte after the end marker";
  for (size_t kept = jpeg.size() - 5; kept > 0; --kept) {
    jpeg.resize(kept);
    jpeg.insert(jpeg.end(), {JPEG_MARKER_PREFIX, JPEG_EOI});
    const Decoded refused(jpeg);
    ASSERT_EQ(refused.Status, EFI_UNSUPPORTED) << kept;
    ASSERT_EQ(refused.Pixels.Get(), nullptr) << kept;
  }
  EXPECT_EQ(machine.Pool().Outstanding().Blocks, blocks);
}

TEST(Png, BytesSurvivePackingAndATruncatedFileSaysWhy) {
  GuiMachine gui;
  const GUI_HELPER_PROTOCOL& helper = GuiMachine::Helper();
  const size_t blocks = gui.Pool().Outstanding().Blocks;
  Bytes bytes(3000);
  std::ranges::generate(bytes, std::mt19937(2));

  void* png = nullptr;
  size_t pngSize = 0;
  ASSERT_EQ(helper.GfxPackBytesAsPng(bytes.data(), bytes.size(), &png, &pngSize), EFI_SUCCESS);
  void* unpacked = nullptr;
  size_t size = 0;
  EXPECT_EQ(helper.GfxUnpackBytesFromPng(&unpacked, &size, png, pngSize / 2), GUI_STATUS_FAILED);
  EXPECT_NE(helper.GfxGetCodecError(), 0U);
  ASSERT_EQ(helper.GfxUnpackBytesFromPng(&unpacked, &size, png, pngSize), EFI_SUCCESS);
  EXPECT_EQ(helper.GfxGetCodecError(), 0U);
  EXPECT_TRUE(SameBytes(ByteView::At(unpacked, size), bytes));

  FreePool(png);
  FreePool(unpacked);
  EXPECT_EQ(gui.Pool().Outstanding().Blocks, blocks);
}

TEST(Png, AFrameSmallerThanItsFileSurvives) {
  const GuiMachine gui;
  const GUI_COLOUR frame[] = {0xFF102030, 0x00405060};
  void* png = nullptr;
  size_t size = 0;
  ASSERT_EQ(GuiMachine::Helper().GfxEncodeScreenPng(frame, 2, 1, &png, &size), EFI_SUCCESS);
  GUI_COLOUR* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  ASSERT_EQ(GuiMachine::Helper().GfxDecodePng(&pixels, &width, &height, png, size), EFI_SUCCESS);
  EXPECT_TRUE(std::ranges::equal(std::span(pixels, size_t{width} * height), frame));
  FreePool(png);
  FreePool(pixels);
}

TEST(CodecMemory, BlocksAreAlignedAndResizeToAnySize) {
  const BareMachine machine;
  void* block = GfxCodecRealloc(nullptr, 8);
  ASSERT_EQ(AddressOf(block) % alignof(uint64_t), 0U);
  StoreUnaligned<uint64_t>(block, 42);
  EXPECT_EQ(GfxCodecRealloc(block, 8), block);
  EXPECT_EQ(GfxCodecRealloc(block, SIZE_MAX), nullptr);
  block = GfxCodecRealloc(block, 100);
  EXPECT_EQ(LoadUnaligned<uint64_t>(block), 42U);
  GfxCodecFree(block);
}

}  // namespace
