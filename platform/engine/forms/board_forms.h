// The board's setup forms, one form set for each subject.
#pragma once

#include "platform/engine/description.h"

namespace forms {

extern const FormSet kBoardForms;

extern const FormSet kTweakerForms;
extern const FormSet kSettingsForms;
extern const FormSet kSystemForms;
extern const FormSet kBootForms;
extern const FormSet kExitForms;
extern const FormSet kLightingForms;
extern const FormSet kTranslations;

enum FormId : uint16_t {
  kFormTweaker = 0x2810,
  kFormSettings,
  kFormSystemInfo,
  kFormBoot,
  kFormSaveAndExit,
  kFormCpuSettings,
  kFormMemorySettings,
  kFormIoPorts,
  kFormSata,
  kFormAppearance,
};

// The graphical setup picks each tab's icon by these title ids.
inline constexpr Text kFavoritesTitle = {2343, u"Favorites"};
inline constexpr Text kTweakerTitle = {2348, u"Tweaker"};
inline constexpr Text kSettingsTitle = {2349, u"Settings"};
inline constexpr Text kSystemInfoTitle = {2350, u"System Info."};
inline constexpr Text kBootTitle = {2351, u"Boot"};
inline constexpr Text kSaveAndExitTitle = {75, u"Save & Exit"};

}  // namespace forms
