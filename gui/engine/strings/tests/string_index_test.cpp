// A language's own strings found in an HII package list, by id, in a table that grows as the ids do.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "gui/engine/strings/string_package.h"
#include "gui/tests/bare_machine.h"
#include "uefi/hii_package.h"

namespace {

constexpr char kLanguage[] = "en-US";

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T& value) {
  const auto* data = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), data, data + sizeof value);
}

// One English string package: each group skips so many ids and then holds its texts.
struct Group {
  uint16_t Skipped;
  std::initializer_list<std::u16string_view> Texts;
};

std::vector<uint8_t> PackageList(std::initializer_list<Group> groups) {
  std::vector<uint8_t> blocks;
  for (const Group& group : groups) {
    if (group.Skipped != 0) {
      blocks.push_back(EFI_HII_SIBT_SKIP2);
      Append(blocks, group.Skipped);
    }
    for (const std::u16string_view text : group.Texts) {
      blocks.push_back(EFI_HII_SIBT_STRING_UCS2);
      for (const char16_t c : text) Append(blocks, c);
      Append(blocks, char16_t{0});
    }
  }
  blocks.push_back(EFI_HII_SIBT_END);

  const uint32_t headerSize = offsetof(EFI_HII_STRING_PACKAGE_HDR, Language) + sizeof kLanguage;
  const uint32_t packageSize = headerSize + static_cast<uint32_t>(blocks.size());
  std::vector<uint8_t> list;
  Append(list, EFI_HII_PACKAGE_LIST_HEADER{
                   .PackageListGuid = {},
                   .PackageLength = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packageSize +
                                                          sizeof(EFI_HII_PACKAGE_HEADER))});
  EFI_HII_STRING_PACKAGE_HDR header = {};
  header.Header = {.Length = packageSize, .Type = EFI_HII_PACKAGE_STRINGS};
  header.HdrSize = headerSize;
  header.StringInfoOffset = headerSize;
  list.insert(list.end(), reinterpret_cast<const uint8_t*>(&header),
              reinterpret_cast<const uint8_t*>(&header) + offsetof(EFI_HII_STRING_PACKAGE_HDR, Language));
  list.insert(list.end(), kLanguage, kLanguage + sizeof kLanguage);
  list.insert(list.end(), blocks.begin(), blocks.end());
  Append(list, EFI_HII_PACKAGE_HEADER{.Length = sizeof(EFI_HII_PACKAGE_HEADER), .Type = EFI_HII_PACKAGE_END});
  return list;
}

std::u16string_view TextOf(const StringIndex& index, uint32_t id) {
  const char16_t* text = index.Find(id);
  return text != nullptr ? std::u16string_view(text) : std::u16string_view(u"(none)");
}

// The table takes room in steps of 256 entries, however far the ids reach, and keeps what it held as it grows.
TEST(StringIndex, GrowsInStepsAndKeepsEveryTextAsItGrows) {
  const BareMachine machine;
  const struct {
    std::vector<uint8_t> List;
    size_t Capacity;  // given to Build
    size_t Grown;
  } kCases[] = {
      {PackageList({{0, {u"one", u"two"}}}), 0, 256},
      {PackageList({{0, {u"one", u"two"}}, {297, {u"far"}}}), 0, 512},
      {PackageList({{0, {u"one", u"two"}}, {297, {u"far"}}, {400, {u"farther"}}}), 0, 768},
      {PackageList({{0, {u"one", u"two"}}, {297, {u"far"}}}), 1000, 1000},
  };
  for (const auto& [list, capacity, grown] : kCases) {
    SCOPED_TRACE(grown);
    StringIndex index;
    ASSERT_EQ(index.Build(ByteView::At(list.data(), list.size()), kLanguage, capacity), EFI_SUCCESS);
    EXPECT_EQ(index.Capacity(), grown);
    EXPECT_EQ(TextOf(index, 1), u"one");
    EXPECT_EQ(TextOf(index, 2), u"two");
    if (grown > 256) EXPECT_EQ(TextOf(index, 300), u"far");
    if (grown == 768) EXPECT_EQ(TextOf(index, 701), u"farther");
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.Find(3), nullptr);
    EXPECT_EQ(index.Find(static_cast<uint32_t>(grown)), nullptr);
    index.Free();
  }
}

// A language that the list lacks has no texts, but the room it was given, so that it can take its own later.
TEST(StringIndex, ALanguageWithoutAPackageKeepsTheRoomItWasGiven) {
  const BareMachine machine;
  const std::vector<uint8_t> list = PackageList({{0, {u"one"}}});
  StringIndex index;
  ASSERT_EQ(index.Build(ByteView::At(list.data(), list.size()), "de-DE", 300), EFI_SUCCESS);
  EXPECT_EQ(index.Capacity(), 300U);
  EXPECT_EQ(index.Find(1), nullptr);
  constexpr char16_t kLate[] = u"late";
  ASSERT_EQ(index.SetOwnString(299, kLate), EFI_SUCCESS);
  EXPECT_EQ(index.Capacity(), 300U);
  ASSERT_EQ(index.SetOwnString(300, kLate), EFI_SUCCESS);
  EXPECT_EQ(index.Capacity(), 512U);
  EXPECT_EQ(TextOf(index, 299), u"late");
  index.Free();
}

}  // namespace
