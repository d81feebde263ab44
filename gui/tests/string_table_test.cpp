#include <algorithm>
#include <map>

#include "gui/tests/running_setup.h"
#include "gui_string_ids.h"

namespace {

std::span<const ENGINE_LANGUAGE_RECORD> Languages() {
  const ENGINE_SERVICES& services = *GuiMachine::Engine().Services;
  return {services.Item<ENGINE_LANGUAGE_RECORD>(ENGINE_ITEM_LANGUAGE_TABLE),
          *services.Item<uint32_t>(ENGINE_ITEM_LANGUAGE_COUNT)};
}

void SwitchLanguage(GuiDesktop& gui, size_t index) {
  gui.Send(nullptr, GUI_CMD_UI_SETTING_CHANGED, ENGINE_UI_SETTING_LANGUAGE, index);
}

size_t IndexOf(std::string_view code) {
  return std::ranges::find(Languages(), code, &ENGINE_LANGUAGE_RECORD::AsciiCode) - Languages().begin();
}

std::u16string Text(uint64_t id, size_t size = 256) {
  std::u16string buffer(size, u'#');
  GuiMachine::Toolkit().GuiGetString(id, buffer.data(), size);
  return buffer.c_str();
}

TEST(Strings, GermanFallsBackToEnglishAndBecomesThePlatformLanguage) {
  GuiDesktop gui({.Screen = {1024, 768}});
  EXPECT_EQ(Text(0xF8009), u"Save & Exit");

  SwitchLanguage(gui, IndexOf("de-DE"));
  EXPECT_EQ(Text(0xF8009), u"Speichern & Beenden");
  EXPECT_EQ(Text(STR_VENTIRO_KEY), u"Ventiro (F6)");
  EXPECT_EQ(gui.Received(GUI_MSG_REFRESH).size(), 1);
  char stored[16] = {};
  EXPECT_EQ(ReadVariableInto(u"PlatformLang", gEfiGlobalVariableGuid, MutableBytesOf(stored)).ValueOr(0), 6);
  EXPECT_STREQ(stored, "de-DE");

  SwitchLanguage(gui, 1000);
  EXPECT_EQ(Text(0xF8009), u"Save & Exit");
}

TEST(Strings, EachOfTheEnginesLanguagesFindsItsOwnPackage) {
  GuiDesktop gui({.Screen = {1024, 768}});
  std::map<std::u16string, std::string> names;
  for (size_t i = 0; i < Languages().size(); ++i) {
    SwitchLanguage(gui, i);
    EXPECT_TRUE(names.emplace(Text(STR_LANGUAGE_NAME), Languages()[i].AsciiCode).second) << Languages()[i].AsciiCode;
  }
  EXPECT_EQ(names.size(), 15);
}

TEST(Strings, AnIdNamesOneOfThreePackages) {
  GuiDesktop gui({.Screen = {1024, 768}});
  ENGINE_SERVICES& services = *GuiMachine::Engine().Services;
  const uint16_t added = services.NewString(services.Item<void>(ENGINE_ITEM_DYNAMIC_HII_HANDLE), u"Added");
  const PoolPtr<char16_t> engineText(
      services.GetString(services.Item<void>(ENGINE_ITEM_ENGINE_HII_HANDLE), kEngineSubmenuTextId, kEngineEnglish));
  ASSERT_TRUE(engineText);

  EXPECT_EQ(Text(0x10000 | added), u"Added");
  EXPECT_EQ(Text(kEngineOwnStringBit | kEngineSubmenuTextId), engineText.Get());
  EXPECT_EQ(Text(STR_SAVE_AND_EXIT, 5), u"Save");
  EXPECT_EQ(Text(STR_MINIZ_LICENSE_TEXT + 1), u"");
  EXPECT_EQ(Text(0), u"");
}

}  // namespace
