// The settings behind the RGB lighting page. No menu leads to this form: the page reads and writes its questions.
#include "platform/board/rgb_lighting.h"
#include "platform/engine/forms/board_forms.h"

namespace forms {
namespace {

struct [[gnu::packed]] LIGHTING_DATA {
  uint32_t Color;
  uint8_t Effect;
};

constexpr uint32_t kLightingStore = kStoreCount - 1;
constexpr uint32_t kFactoryColor = 0x00A0FF;

constexpr Store kStores[] = {
    {kLightingStore, u"RgbLighting", Guid("7D3E91B5-6C0A-4E27-9F84-D15B20A8C6E3"), sizeof(LIGHTING_DATA)}};

// The page takes an option's position for its value.
constexpr Option kEffects[] = {
    {RGB_EFFECT_STATIC, u"Static"},     {RGB_EFFECT_PULSE, u"Pulse"},
    {RGB_EFFECT_FLASH, u"Flash"},       {RGB_EFFECT_DOUBLE_FLASH, u"Double Flash"},
    {RGB_EFFECT_CYCLE, u"Color Cycle"}, {RGB_EFFECT_WAVE, u"Wave"},
    {RGB_EFFECT_OFF, u"Off"},
};

constexpr Item kLighting[] = {
    Number(u"LED Color", STORE_FIELD(kLightingStore, LIGHTING_DATA, Color), 0, RGB_COLOR_MASK).Default(kFactoryColor),
    OneOf(u"LED Effect", STORE_FIELD(kLightingStore, LIGHTING_DATA, Effect), kEffects).Default(RGB_EFFECT_STATIC),
};

constexpr Form kForms[] = {
    {.Id = kLightingFormId, .Title = u"RGB Lighting", .Items = kLighting, .Verdicts = kNotSearched}};

}  // namespace

constinit const FormSet kLightingForms = {.Forms = kForms, .Stores = kStores};

}  // namespace forms
