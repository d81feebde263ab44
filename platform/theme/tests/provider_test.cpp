// The provider as the graphical setup finds it: which theme it is, and whether its art and its metrics agree.
#include <bit>
#include <vector>

#include "lib/protocols.h"
#include "protocol/gui_plugin.h"
#include "record/gui_graphics.h"
#include "record/pcd_tokens.h"
#include "record/theme_ids.h"
#include "tests/harness/machine.h"
#include "uefi/hii_package.h"

namespace {

MachineOptions WithTheme(uint32_t number) {
  return {.Only = {"PlatformCore", "ThemeProvider"},
          .Before = {{"ThemeProvider", [=] { PcdSet(PCD_THEME_NUMBER, number); }}}};
}

GUI_PLUGIN_PROTOCOL& Provider() { return *FindProtocol<GUI_PLUGIN_PROTOCOL>(gGuiPluginProtocolGuid); }

// The size of each image of the package by HII image id, read from the PNG headers.
std::vector<GUI_SIZE> ArtSizes() {
  constexpr size_t kFirstBlock = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + 12;
  constexpr uint8_t kPngBlock = 0x19;
  struct [[gnu::packed]] Block {
    uint8_t Type;
    uint32_t Length;
    uint8_t SignatureAndChunkHeader[16];
    uint32_t BigEndianWidth;
    uint32_t BigEndianHeight;
  };

  const uint8_t* next = *HandleProtocol<const uint8_t>(Provider().PackageListHandle, gEfiHiiPackageListProtocolGuid);
  std::vector<GUI_SIZE> sizes(1);
  for (next += kFirstBlock; *next == kPngBlock;) {
    const auto& block = *reinterpret_cast<const Block*>(next);
    sizes.push_back({static_cast<int32_t>(std::byteswap(block.BigEndianWidth)),
                     static_cast<int32_t>(std::byteswap(block.BigEndianHeight))});
    next += offsetof(Block, SignatureAndChunkHeader) + block.Length;
  }
  return sizes;
}

TEST(ThemeProvider, ThePcdChoosesTheThemeAndAnythingUnknownGivesTheShippedOne) {
  constexpr std::pair<uint32_t, uint32_t> kCases[] = {{0, 35}, {14, 14}, {15, 15}, {20, 20}, {25, 25}, {7, 35}};
  for (const auto& [wanted, published] : kCases) {
    const Machine machine(WithTheme(wanted));
    EXPECT_EQ(Provider().Number, published);
    EXPECT_EQ(Provider().Signature, GUI_PLUGIN_SIGNATURE_THEME);
    EXPECT_NE(Provider().Name[0], u'\0');
  }
}

TEST(ThemeProvider, IdsLeadToArtThatFitsTheLayout) {
  const Machine machine(WithTheme(THEME_NUMBER_DEFAULT));
  const GUI_PLUGIN_PROTOCOL& theme = Provider();
  const std::vector<GUI_SIZE> sizes = ArtSizes();
  ASSERT_EQ(sizes.size(), theme.ImageCount);
  const auto size = [&](uint32_t id) { return sizes.at(theme.GetImageIndex(id)); };

  // A composite that the theme claimed would never be created.
  for (const uint32_t id : {uint32_t{THEME_IMAGE_PANEL}, uint32_t{THEME_IMAGE_SCROLL_UP}, 0U, 0xFFFFFU}) {
    EXPECT_EQ(theme.GetImageIndex(id), 0) << id;
  }

  EXPECT_EQ(size(THEME_IMAGE_LOGO), (GUI_SIZE{266, 38}));
  EXPECT_EQ(size(THEME_IMAGE_POINTER_MOVE), (GUI_SIZE{42, 42}));
  EXPECT_EQ(size(THEME_IMAGE_COLOR_FIELD_KNOB), (GUI_SIZE{26, 26}));
  EXPECT_LE(8 * size(THEME_IMAGE_SKIN).Width, 1840);
  EXPECT_EQ(size(THEME_IMAGE_SCROLL_THUMB_VERTICAL).Width, size(THEME_IMAGE_ARROW_UP).Width);

  const int32_t easyHalf = size(THEME_IMAGE_MODE_EASY).Width;
  const int32_t bothHalves = easyHalf + size(THEME_IMAGE_MODE_ADVANCED).Width;
  EXPECT_EQ(theme.GetMetric(THEME_METRIC_MODE_BUTTON_SECOND_HALF, 0), static_cast<uint64_t>(easyHalf));
  EXPECT_EQ(theme.GetMetric(THEME_METRIC_MODE_BUTTON_WIDTH, 0), static_cast<uint64_t>(bothHalves));
}

}  // namespace
