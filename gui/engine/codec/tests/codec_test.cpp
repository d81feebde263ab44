#include <random>

#include "gui/engine/codec/codec_memory.h"
#include "gui/engine/codec/jpeg.h"
#include "gui/engine/codec/jpeg_header.h"
#include "gui/engine/codec/tests/picture_tools.h"
#include "gui/tests/bare_machine.h"
#include "gui/tests/gui_fixture.h"
#include "record/gui_status.h"

namespace {

// Every step of our inverse DCT rounds down. That costs a component several levels, and blue and red add up two.
constexpr int32_t kJpegTolerance = 14;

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

TEST(Jpeg, DecodesLikeTheReferenceDecoder) {
  const BareMachine machine;
  const std::pair<GUI_SIZE, const char*> cases[] = {{{64, 64}, "-sample 1x1 -quality 95"},
                                                    {{100, 50}, "-sample 2x2 -quality 90"},
                                                    {{37, 61}, "-sample 2x2 -restart 4B -optimize"},
                                                    {{90, 20}, "-sample 1x1 -restart 1B -quality 30 -baseline"},
                                                    {{1, 1}, "-sample 2x2"}};
  for (const auto& [size, options] : cases) {
    const Bytes jpeg = SampleJpeg(size, options);
    const Bytes reference = RunFilter("djpeg -nosmooth -pnm", jpeg);
    const auto samples = std::span(reference).last(size_t{3} * size.Width * size.Height);
    for (const Bytes& file : {jpeg, MergeSegments(MergeSegments(jpeg, JPEG_DHT), JPEG_DQT)}) {
      const Result<JpegImage> image = JpegDecode(file);
      ASSERT_TRUE(image) << options;
      ASSERT_EQ((GUI_SIZE{image->Width, image->Height}), size);
      const auto expected = [&](int32_t x, int32_t y) {
        const auto rgb = samples.subspan(size_t{3} * (y * image->Width + x));
        return MakeColour(255, rgb[0], rgb[1], rgb[2]);
      };
      EXPECT_LE(LargestError({size.Width, size.Height, image->Pixels.data()}, expected), kJpegTolerance) << options;
    }
  }
}

TEST(Jpeg, RefusesOtherProfilesAndDamagedFiles) {
  const BareMachine machine;
  const size_t blocks = machine.Pool().Outstanding().Blocks;
  for (const char* options : {"-progressive", "-arithmetic", "-sample 2x1", "-grayscale"}) {
    EXPECT_EQ(JpegDecode(SampleJpeg({32, 32}, options)).Status(), EFI_UNSUPPORTED) << options;
  }

  Bytes jpeg = SampleJpeg({32, 32}, "");
  jpeg.push_back(0);
  EXPECT_EQ(JpegDecode(jpeg).Status(), EFI_UNSUPPORTED) << "a byte after the end marker";
  for (size_t kept = jpeg.size() - 5; kept > 0; --kept) {
    jpeg.resize(kept);
    jpeg.insert(jpeg.end(), {JPEG_MARKER_PREFIX, JPEG_EOI});
    ASSERT_EQ(JpegDecode(jpeg).Status(), EFI_UNSUPPORTED) << kept;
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
