// The board's setup forms, one form set for each subject.
#pragma once

#include "platform/engine/description.h"

namespace forms {

extern const FormSet kBoardForms;

extern const FormSet kTweakerForms;
extern const FormSet kMemoryForms;
extern const FormSet kSettingsForms;
extern const FormSet kHealthForms;
extern const FormSet kFanForms;
extern const FormSet kCardForms;
extern const FormSet kDashboardForms;
extern const FormSet kSystemForms;
extern const FormSet kBootForms;
extern const FormSet kExitForms;
extern const FormSet kLightingForms;
extern const FormSet kSpdInfoForms;
extern const FormSet kTranslations;
extern const FormSet kGermanTranslation;
extern const FormSet kJapaneseTranslation;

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
  kFormVrmSettings,
  kFormModuleVoltages,
  kFormTimings,
  kFormChannelBTimings,
  kFormMemoryBus,
  kFormPlatformPower,
  kFormUsb,
  kFormNetworkStack,
  kFormSataDevices,
  kFormMiscellaneous,
  kFormHealth,
  kFormAsset,
  kFormSecureBoot,
};

// All but the last are the setup services' list of easy-mode forms.
enum DashboardForm : uint16_t {
  kFormInformation = 10761,
  kFormQuickAccess = 10762,
  kFormReadings = 10763,
  kFormCpuMode = 10771,
  kFormModules = 10772,
  kFormDrives = 10774,
  kFormFanSpeeds = 10775,
  kFormTuning = 10788,
  kFormSlots = 10802,
};

enum BoardStore : uint32_t {
  kSensorStore = kFirstBoardStore,
  kBoardOptionStore,
};

// For a form that feeds a page of the graphical setup, and that no menu leads to.
inline constexpr Verdict kNotSearched[] = {{ENGINE_CHECK_SEARCH_FORM, 1}};

inline constexpr Option kAutoDisabledEnabled[] = {{SETUP_OPTION_AUTO, u"Auto"}, {0, u"Disabled"}, {1, u"Enabled"}};

// An action whose argument is a command of the graphical setup.
void PostToDesktop(const FormContext& context, const Item& item);

// The graphical setup picks each tab's icon by these title ids.
inline constexpr Text kFavoritesTitle = {2343, u"Favorites"};
inline constexpr Text kTweakerTitle = {2348, u"Tweaker"};
inline constexpr Text kSettingsTitle = {2349, u"Settings"};
inline constexpr Text kSystemInfoTitle = {2350, u"System Info."};
inline constexpr Text kBootTitle = {2351, u"Boot"};
inline constexpr Text kSaveAndExitTitle = {75, u"Save & Exit"};

inline constexpr Text kFanPageTitle = {2395, u"Fan Control"};

}  // namespace forms
