#include "platform/engine/forms/board_forms.h"

#include "protocol/gui_toolkit.h"

namespace forms {
namespace {

// The graphical setup appends the user's favorites after the page's one own control. They are all questions of other
// pages, which the option search names as their homes.
constexpr Item kFavorites[] = {Subtitle(u"Press Insert on any setting to add it here, or to remove it.")};
constexpr Form kForms[] = {{.Id = kEngineFavoritesFormId,
                            .Title = kFavoritesTitle,
                            .Items = kFavorites,
                            .IsTab = true,
                            .Verdicts = kNotSearched}};

constexpr QuestionName kDefaultFavorites[] = {
    {kFormTweaker, u"CPU Clock Ratio"},  {kFormTweaker, u"Memory Profile"}, {kFormTweaker, u"Memory Frequency"},
    {kFormTweaker, u"CPU Core Voltage"}, {kFormTweaker, u"SoC Voltage"},    {kFormBoot, u"Fast Boot"},
};

constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_SEARCH_KEYWORDS, .Pointer = u"Voltage\0Memory\0Clock\0Boot\0SATA\0USB\0"},
};

// The general help names these keys by the engine's strings.
constexpr Text kKeyCaptions[] = {{2698, u"Left Click"}, {2712, u"← →"}, {2714, u"↑ ↓"}, {2716, u"Enter"}};

constexpr const FormSet* kParts[] = {
    &kTweakerForms,
    &kMemoryForms,
    &kSettingsForms,
    &kHealthForms,
    &kSystemForms,
    &kBootForms,
    &kExitForms,
    // Behind the graphical setup's own pages.
    &kCardForms,
    &kFanForms,
    &kLightingForms,
    &kSpdInfoForms,
    &kDashboardForms,
    &kTranslations,
};

}  // namespace

void PostToDesktop(const FormContext& context, const Item& item) {
  if (context.Toolkit != nullptr) context.Toolkit->WndPostMessage(nullptr, item.Argument, 0, 0);
}

constinit const FormSet kBoardForms = {
    .Forms = kForms, .Answers = kAnswers, .Strings = kKeyCaptions, .Parts = kParts, .Favorites = kDefaultFavorites};

}  // namespace forms
