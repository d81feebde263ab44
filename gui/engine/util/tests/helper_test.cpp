#include <chrono>

#include "gui/engine/image/resources.h"
#include "gui/engine/util/strings.h"
#include "gui/tests/gui_fixture.h"
#include "lib/pool.h"

namespace {

using namespace std::string_view_literals;

class Helper : public testing::Test {
 protected:
  GuiMachine gui_{{.Screen = {1024, 768}}};
  const GUI_HELPER_PROTOCOL& util_ = GuiMachine::Helper();
};

TEST_F(Helper, ReallocKeepsTheContentAndTheOldBlockOnFailure) {
  void* block = util_.UtilStrDup(u"ab");
  EXPECT_EQ(util_.UtilRealloc(&block, 6, 6), EFI_INVALID_PARAMETER);
  gui_.Pool().FailAfter(0);
  EXPECT_EQ(util_.UtilRealloc(&block, 6, 10), EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(util_.UtilRealloc(&block, 6, 10), EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(static_cast<char16_t*>(block), 5), u"ab\0\0\0"sv);
  EXPECT_EQ(util_.UtilRealloc(&block, 10, 0), EFI_SUCCESS);
  EXPECT_EQ(block, nullptr);
}

TEST_F(Helper, BoundedCopiesStayWithinTheirLimit) {
  const auto after = [](auto copy) {
    std::u16string buffer(u"abc\0****", 8);
    copy(buffer.data());
    return buffer;
  };
  EXPECT_EQ(after([&](char16_t* to) { EXPECT_EQ(util_.UtilStrNCat(to, u"de", 6), 0); }), u"abcde\0**"sv);
  EXPECT_EQ(after([&](char16_t* to) { EXPECT_EQ(util_.UtilStrNCat(to, u"def", 5), u'f'); }), u"abcde***"sv);
  EXPECT_EQ(after([&](char16_t* to) { util_.UtilStrCpyS(to, u"uvwxyz", 5); }), u"uvwx\0***"sv);
  EXPECT_EQ(after([&](char16_t* to) { util_.UtilAsciiToStr(to, "uvwxyz", 5); }), u"uvwx\0***"sv);
  EXPECT_EQ(after([&](char16_t* to) { util_.UtilCopyStringList(to, u"uv\0wx\0", 7); }), u"uv\0wx\0\0*"sv);
  EXPECT_EQ(after([&](char16_t* to) { util_.UtilCopyStringList(to, u"uv\0wx\0", 6); }), u"uv\0\0****"sv);
  const char16_t unended[] = {u'u', u'v', u'w', u'x'};
  EXPECT_EQ(after([&](char16_t* to) { util_.UtilCopyStringList(to, unended, std::size(unended)); }), u"\0bc\0****"sv)
      << "a list without its ends is read no further than its size";

  char ascii[4];
  EXPECT_EQ(util_.UtilStrToAsciiNoBlanks(ascii, u"a b cd", 3), u'd');
  EXPECT_STREQ(ascii, "abc");
}

TEST_F(Helper, ComparesAndSearches) {
  EXPECT_EQ(util_.UtilStrCmp(u"ab", u"abc"), -u'c');
  EXPECT_EQ(util_.UtilStrNCmp(u"abx", u"aby", 2), 0);
  EXPECT_EQ(util_.UtilStriCmp(u"aB", u"Ac"), u'B' - u'c');
  EXPECT_EQ(util_.UtilStrCmp(nullptr, u""), -1);
  EXPECT_EQ(util_.UtilCompareMem("a\xFF", "a\x01", 2), 254);

  const char16_t* name = u"Board.v2.ROM";
  EXPECT_EQ(util_.UtilStriStr(name, u"rom"), name + 9);
  EXPECT_EQ(util_.UtilStrStr(name, u"rom"), nullptr);
  EXPECT_EQ(util_.UtilStrStr(name, u""), nullptr);
  EXPECT_EQ(util_.UtilStrChr(name, 0), nullptr);
  EXPECT_EQ(util_.UtilFileExtension(name), name + 9);
}

TEST_F(Helper, CutsTextsInPlace) {
  char16_t list[] = u"a,;b,";
  EXPECT_EQ(TextView(util_.UtilStrTok(list, u",;")), u"a");
  EXPECT_EQ(TextView(util_.UtilStrTok(nullptr, u",;")), u"b");
  EXPECT_EQ(util_.UtilStrTok(nullptr, u",;"), nullptr);

  char16_t prompt[] = u"\t Fan speed  \u007Fhelp";
  util_.UtilCutAtHelpMark(prompt);
  util_.UtilStrTrim(prompt);
  EXPECT_EQ(TextView(prompt), u"Fan speed");

  char16_t path[] = u"//a//b/c";
  char16_t* parts[2];
  ASSERT_EQ(UtilStrSplit(path, u'/', parts, 2), 2U);
  EXPECT_EQ(TextView(parts[0]), u"a");
  EXPECT_EQ(TextView(parts[1]), u"b");
}

TEST(Numbers, AreParsedAndFormatted) {
  EXPECT_EQ(UtilParseDecimal(u"  -42x"), -42);
  EXPECT_EQ(UtilParseDecimal(u"- 42"), 0);
  EXPECT_EQ(UtilParseDecimal(u"4294967297"), INT32_MAX);

  const std::tuple<int32_t, uint32_t, const char*> cases[] = {
      {12345, 2, "123.45"}, {5, 2, "0.05"}, {-5, 2, "-0.05"}, {-7, 0, "-7"}, {INT32_MIN, 9, "-2.147483648"}};
  for (const auto& [value, decimals, expected] : cases) {
    char text[kFixedPointTextSize];
    UtilFormatFixedPoint(text, value, decimals);
    EXPECT_STREQ(text, expected);
  }
}

TEST_F(Helper, TheCalendarAgreesWithTheStandardLibrary) {
  for (int year = 1998; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const auto last = std::chrono::year(year) / month / std::chrono::last;
      const auto days = static_cast<int32_t>(static_cast<unsigned>(last.day()));
      ASSERT_EQ(util_.UtilDaysInMonth(year, month), days);
      ASSERT_EQ(util_.UtilDayOfWeek(year, month, days), static_cast<int32_t>(std::chrono::weekday(last).c_encoding()));
    }
  }
  EXPECT_EQ(util_.UtilDaysInMonth(1996, 2), 28) << "years before the clock's range count as its first";
  EXPECT_EQ(util_.UtilDaysInMonth(2024, 13), 0);
}

TEST_F(Helper, ScalesTowardZeroAndByEdges) {
  EXPECT_EQ(util_.GuiUnscaleX(53), 53) << "there is no screen yet";
  ASSERT_EQ(gui_.Initialize(), EFI_SUCCESS);
  EXPECT_EQ(util_.GfxScaleX(-10), -5);
  EXPECT_EQ(util_.GfxScaleY(100), 71);
  EXPECT_EQ(util_.GuiUnscaleX(53), 99);
  const GUI_BOX design = {1, 540, 1919, 540};
  GUI_RECT rect;
  util_.MakeScaledRect(&rect, &design);
  EXPECT_EQ(rect, (GUI_RECT{0, 384, 1024, 768}));
}

TEST_F(Helper, AFirmwareFileIsAllocatedOrItsSizeReported) {
  void* content = nullptr;
  size_t size = 0;
  ASSERT_EQ(util_.UtilReadFvRawSection(&gStandardImageFileGuid, &content, &size), EFI_SUCCESS);
  size_t tooSmall = size - 1;
  EXPECT_EQ(util_.UtilReadFvRawSection(&gStandardImageFileGuid, &content, &tooSmall), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(tooSmall, size);
  EXPECT_EQ(util_.UtilReadFvRawSection(&gAlternativeImageFileGuid, &content, &size), EFI_NOT_FOUND);
  FreePool(content);
}

TEST_F(Helper, ASortedArrayStaysSortedWhileItGrowsAndWhenItCannot) {
  ASSERT_EQ(gui_.Initialize(), EFI_SUCCESS);
  SORTED_ARRAY* array = nullptr;
  const auto compare = [](const void* a, const void* b) -> intptr_t {
    return *static_cast<const char*>(a) - *static_cast<const char*>(b);
  };
  ASSERT_EQ(util_.SortedArrayCreate(&array, 4, 1, compare), EFI_SUCCESS);
  const auto content = [&] { return std::string(static_cast<char*>(array->Elements), array->Count); };

  for (const char* letter : {"m", "c", "x"}) util_.SortedArrayInsert(array, letter);
  gui_.Pool().FailAfter(0);
  EXPECT_EQ(util_.SortedArrayInsert(array, "e"), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(util_.SortedArrayInsert(array, "e"), EFI_SUCCESS);
  EXPECT_EQ(content(), "cemx");
  EXPECT_EQ(util_.SortedArrayAppend(array, "zdaf", 4), EFI_SUCCESS);
  EXPECT_EQ(array->Capacity, 12U);
  EXPECT_EQ(util_.SortedArrayRemove(array, "m"), EFI_SUCCESS);
  EXPECT_EQ(util_.SortedArrayRemove(array, "m"), EFI_NOT_FOUND);
  EXPECT_EQ(content(), "acdefxz");
  EXPECT_EQ(util_.SortedArrayGetAt(array, 7), nullptr);
  util_.SortedArrayDestroy(array);
}

}  // namespace
