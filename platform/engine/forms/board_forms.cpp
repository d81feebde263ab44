#include "platform/engine/forms/board_forms.h"

namespace forms {
namespace {

// The graphical setup appends the user's favorites after the page's one own control.
constexpr Item kFavorites[] = {Subtitle(u"Press Insert on any setting to add it here, or to remove it.")};
constexpr Form kForms[] = {
    {.Id = kEngineFavoritesFormId, .Title = kFavoritesTitle, .Items = kFavorites, .IsTab = true}};

constexpr const FormSet* kParts[] = {&kTweakerForms, &kSettingsForms, &kSystemForms, &kBootForms,
                                     &kExitForms,    &kLightingForms, &kTranslations};

}  // namespace

constinit const FormSet kBoardForms = {.Forms = kForms, .Parts = kParts};

}  // namespace forms
