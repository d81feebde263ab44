#include "gui/engine/codec/png.h"
#include "gui/engine/codec/tests/picture_tools.h"
#include "gui/engine/image/decode.h"
#include "gui/engine/image/hii_images.h"
#include "gui/engine/raster/tests/test_bitmap.h"
#include "gui/tests/bare_machine.h"
#include "gui/tests/gui_fixture.h"
#include "lib/protocols.h"
#include "uefi/hii_package.h"

namespace {

Bytes Join(std::initializer_list<ByteView> parts) {
  Bytes joined;
  for (const ByteView part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes PngOf(const Drawing& drawing) {
  TestBitmap bitmap(drawing);
  void* png = nullptr;
  size_t size = 0;
  EXPECT_EQ(GfxEncodeScreenPng(bitmap->Pixels, bitmap->Width, bitmap->Height, &png, &size), EFI_SUCCESS);
  return Join({PoolBytes(static_cast<uint8_t*>(png), size).Bytes()});
}

Bytes ImageBlock(uint8_t type, const Bytes& file) {
  return Join({BytesOf(type), BytesOf(static_cast<uint32_t>(file.size())), file});
}

Bytes PackageList(const Bytes& blocks) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_HII_IMAGE_PACKAGE_HDR) + blocks.size() + 1);
  const EFI_HII_IMAGE_PACKAGE_HDR images = {.Header = {size, EFI_HII_PACKAGE_IMAGES}};
  const EFI_HII_PACKAGE_HEADER end = {sizeof(end), EFI_HII_PACKAGE_END};
  const EFI_HII_PACKAGE_LIST_HEADER list = {.PackageLength = static_cast<uint32_t>(sizeof(list) + size + sizeof(end))};
  return Join({BytesOf(list), BytesOf(images), blocks, Bytes{EFI_HII_IIBT_END}, BytesOf(end)});
}

// Swaps the running theme's images for a package of the test's own, in which ids below 10 are HII image ids.
class OwnImageSet : public testing::Test {
 protected:
  void Load(const Bytes& blocks) {
    list_ = PackageList(blocks);
    theme_.PackageListHandle = nullptr;
    InstallProtocol(theme_.PackageListHandle, gEfiHiiPackageListProtocolGuid, list_.data());
    theme_.ImageCount = 10;
    theme_.GetImageIndex = [](uint32_t id) { return id < 10 ? static_cast<int32_t>(id) : -1; };
    blocks_ = gui_.Pool().Outstanding().Blocks;
    ASSERT_EQ(gui_->GfxLoadImageSet(&theme_), EFI_SUCCESS);
  }

  void TearDown() override {
    gui_->GfxUnloadImageSet(&theme_);
    EXPECT_EQ(gui_.Pool().Outstanding().Blocks, blocks_);
    theme_ = original_;
  }

  GuiDesktop gui_;
  GUI_PLUGIN_PROTOCOL& theme_ = *PointerAt<GUI_PLUGIN_PROTOCOL>(gui_->GuiGetThemeProvider());
  const GUI_PLUGIN_PROTOCOL original_ = theme_;
  Bytes list_;
  size_t blocks_ = 0;
};

TEST_F(OwnImageSet, EveryKindOfBlockLandsOnItsId) {
  const Drawing icon = {"ab.", ".cd"};
  Load(Join({ImageBlock(EFI_HII_IIBT_IMAGE_PNG, PngOf(icon)), Bytes{EFI_HII_IIBT_SKIP1, 2},
             ImageBlock(EFI_HII_IIBT_IMAGE_JPEG, SampleJpeg({100, 50}, "-sample 2x2 -restart 2B -quality 98")),
             Bytes{EFI_HII_IIBT_EXT1, 0x80, 4, 0}, ImageBlock(EFI_HII_IIBT_IMAGE_PNG, {1, 2, 3}),
             Bytes{EFI_HII_IIBT_DUPLICATE, 1, 0}, Bytes{EFI_HII_IIBT_DUPLICATE, 99, 0}, Bytes{EFI_HII_IIBT_SKIP2, 0, 1},
             ImageBlock(EFI_HII_IIBT_IMAGE_PNG, PngOf(icon))}));

  EXPECT_EQ(DrawingOf(gui_->GfxGetImage(1)), icon);
  ASSERT_EQ(gui_->GfxGetImage(4)->Size(), (GUI_SIZE{100, 50}));
  EXPECT_LE(LargestError(*gui_->GfxGetImage(4), SampleColour), 18);
  EXPECT_EQ(DrawingOf(gui_->GfxGetImage(5)), Drawing(8, "........")) << "what does not decode is a blank";
  EXPECT_EQ(gui_->GfxGetImage(6), gui_->GfxGetImage(1));
  EXPECT_EQ(gui_->GfxGetImage(7), nullptr) << "a duplicate of nothing";
  EXPECT_EQ(gui_->GfxGetImage(10), nullptr);
}

TEST_F(OwnImageSet, CreatedImagesKeepTheirAddressAsTheTableGrows) {
  Load({});
  GUI_BITMAP* first = gui_->GfxGetOrCreateImage(100);
  for (uint32_t id = 101; id < 300; ++id) ASSERT_NE(gui_->GfxGetOrCreateImage(id), nullptr);
  EXPECT_EQ(gui_->GfxImageFromIdOrPointer(100), first);
  EXPECT_EQ(gui_->GfxImageFromIdOrPointer(first), first);
}

TEST_F(OwnImageSet, PiecesAreComposedAndRecoloured) {
  constexpr uint32_t kTarget = 100;
  Load(Join(
      {ImageBlock(EFI_HII_IIBT_IMAGE_PNG, PngOf({"a", "b", "c"})), ImageBlock(EFI_HII_IIBT_IMAGE_PNG, PngOf({"xy"}))}));
  const GUI_BITMAP* target = gui_->GfxGetOrCreateImage(kTarget);

  ASSERT_EQ(gui_->GfxComposeRowPadded(kTarget, 1, 2, 1), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(target), (Drawing{"a..................a", "b........xy........b", "c..................c"}));
  ASSERT_EQ(gui_->GfxComposeColumn(kTarget, 2, 1, 2, 0), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(target), (Drawing{"xy", "aa", "bb", "cc", "xy"}));
  ASSERT_EQ(gui_->GfxComposeRow(kTarget, 1, 2, 1, 0), EFI_SUCCESS);
  EXPECT_EQ(gui_->GfxComposeRow(kTarget, 1, 50, 1, 0), EFI_NOT_FOUND);

  gui_->GfxImageReplaceColour(kTarget, TestBitmap::Ink('x'), 0);
  gui_->GfxImageRecolour(kTarget, 'y', 'z');
  EXPECT_EQ(DrawingOf(target), (Drawing{"a.za", "b.zb", "c.zc"}));
  gui_->GfxImageTint(kTarget, 0xF8F8F8);
  gui_->GfxImageShiftChannels(kTarget, 16);
  gui_->GfxImageScaleAlpha(kTarget, 1, 2);
  EXPECT_EQ(target->Pixels[0], 0x7F080808U);
  EXPECT_EQ(target->Pixels[1], 0U);
}

TEST(Recipes, BuildEachThemesCompositesAndCanRunAgain) {
  for (const uint32_t theme : {14U, 25U, 35U}) {
    GuiDesktop gui({.Theme = theme, .Screen = {1024, 768}});
    const size_t blocks = gui.Pool().Outstanding().Blocks;
    gui->GfxComposeStartupSkins();
    EXPECT_EQ(gui.Pool().Outstanding().Blocks, blocks) << theme;

    std::vector<THEME_IMAGE> composites = {THEME_IMAGE_PANEL,          THEME_IMAGE_BAR,
                                           THEME_IMAGE_DROP_DOWN_OPEN, THEME_IMAGE_PROGRESS_FILL,
                                           THEME_IMAGE_SCROLL_RIGHT,   THEME_IMAGE_SCROLL_THUMB_HORIZONTAL};
    if (theme < THEME_NUMBER_FIRST_CURRENT) {
      composites.insert(composites.end(),
                        {THEME_IMAGE_BOOT_SCROLL_UP, THEME_IMAGE_TASK_SAVE, THEME_IMAGE_DIALOG_BUTTON_OPAQUE});
    }
    for (const THEME_IMAGE id : composites) {
      const GUI_BITMAP* image = gui->GfxGetImage(id);
      EXPECT_TRUE(image != nullptr && image->HasPixels()) << "image " << id << " of theme " << theme;
    }
    EXPECT_EQ(gui->GfxGetImage(THEME_IMAGE_POINTER_ARROW)->Hotspot(), (GUI_POINT{7, 2}));
  }
}

TEST(ImagePackage, DamageEndsTheWalk) {
  GUI_BITMAP images[4] = {};
  const Bytes cases[] = {{0x10}, {EFI_HII_IIBT_EXT1, 0, 0}, {EFI_HII_IIBT_IMAGE_PNG, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (const Bytes& blocks : cases)
    EXPECT_EQ(GfxParseHiiImagePackages(PackageList(blocks), images), EFI_VOLUME_CORRUPTED);
}

TEST(ImageRecord, AGroupHoldsItsMembersByIndex) {
  const BareMachine machine;
  const auto member = [](uint8_t tag, uint8_t index, const Bytes& png) {
    return Join({BytesOf(IMAGE_GROUP_MEMBER{tag, 77, index, IMAGE_KIND_PNG, static_cast<uint32_t>(png.size())}), png});
  };
  const size_t blocks = machine.Pool().Outstanding().Blocks;
  const Bytes data = Join({member(GUI_IMAGE_GROUP_TAG, 0, PngOf({"a"})),
                           member(GUI_IMAGE_GROUP_TAG, 5, PngOf({"b", "c"})), member(0, 6, PngOf({"d", "e", "f"}))});
  GUI_BITMAP group = {};
  ASSERT_EQ(GfxDecodeImageRecord(IMAGE_KIND_GROUP, data, group), EFI_SUCCESS);
  EXPECT_EQ(group.Size(), (GUI_SIZE{0, 2}));
  const GUI_BITMAP* fifth = reinterpret_cast<const GUI_BITMAP*>(group.Pixels) + 5;
  EXPECT_EQ(DrawingOf(fifth), (Drawing{"b", "c"}));
  EXPECT_EQ(fifth->VerticalSlices, 77U);
  GfxFreeImageRecord(group);
  EXPECT_EQ(machine.Pool().Outstanding().Blocks, blocks);
}

}  // namespace
