// The languages that setup can be shown in.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/description.h"

namespace forms {

inline constexpr ENGINE_LANGUAGE_RECORD kLanguages[] = {
    {"en-US", u"en-US", u"English", 0},          {"zh-cht", u"zh-cht", u"繁體中文", 0},
    {"zh-chs", u"zh-chs", u"简体中文", 0},       {"ru-RU", u"ru-RU", u"Русский", 0},
    {"de-DE", u"de-DE", u"Deutsch", 0},          {"ja-JP", u"ja-JP", u"日本語", 0},
    {"ko-KR", u"ko-KR", u"한국어", 0},           {"es-ES", u"es-ES", u"Español", 0},
    {"fr-FR", u"fr-FR", u"Français", 0},         {"it-IT", u"it-IT", u"Italiano", 0},
    {"pt-PT", u"pt-PT", u"Português", 0},        {"vi-VN", u"vi-VN", u"Tiếng Việt", 0},
    {"id-ID", u"id-ID", u"Bahasa Indonesia", 0}, {"tr-TR", u"tr-TR", u"Türkçe", 0},
    {"pl-PL", u"pl-PL", u"Polski", 0},
};

// The number of languages for a code that is not among them.
constexpr uint8_t LanguageIndex(std::string_view code) {
  uint8_t index = 0;
  while (index < std::size(kLanguages) && code != kLanguages[index].AsciiCode) ++index;
  return index;
}

inline constexpr Field kLanguageField{ENGINE_STORE_LANGUAGE, 0, 1};

// For the language question.
inline constexpr auto kLanguageOptions = [] {
  std::array<Option, std::size(kLanguages)> options{};
  for (size_t i = 0; i < options.size(); ++i) options[i] = {i, kLanguages[i].Name};
  return options;
}();

}  // namespace forms
