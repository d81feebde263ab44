#include "platform/host/devices/picture.h"

#include <gtest/gtest.h>

#include "tests/harness/scratch_folder.h"

namespace {

// Every pixel a colour of its own until `colours` are used, then the same ones again, so that each size of palette
// index, and rows too many for one, are written.
host::Picture WithColours(int colours) {
  host::Picture picture{.Width = 37, .Height = 23, .Pixels = {}};
  for (int i = 0; i < picture.Width * picture.Height; ++i) {
    const auto colour = static_cast<uint32_t>(i % colours);
    picture.Pixels.push_back(0xFF000000 | (colour * 0x010307 & 0xFFFFFF));
  }
  return picture;
}

TEST(Picture, KeepsEveryPixelThroughItsFileWhateverItsNumberOfColours) {
  const ScratchFolder folder;
  for (const int colours : {1, 2, 3, 4, 5, 16, 17, 256, 257, 851}) {
    SCOPED_TRACE(colours);
    const host::Picture picture = WithColours(colours);
    const std::string file = folder.Path / "picture.png";
    ASSERT_TRUE(picture.Save(file));
    const std::optional<host::Picture> loaded = host::Picture::Load(file);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Width, picture.Width);
    ASSERT_EQ(loaded->Height, picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) ASSERT_EQ(loaded->At(x, y), picture.At(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
