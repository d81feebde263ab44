// The Settings tab: the board's devices, and the looks of setup itself.
#include "platform/engine/forms/board_forms.h"

namespace forms {
namespace {

constexpr Option kGraphicsModes[] = {
    {SETUP_IGPU_AUTO, u"Auto"}, {SETUP_IGPU_FORCED, u"Forced"}, {SETUP_IGPU_DISABLED, u"Disabled"}};
constexpr Option kSataModes[] = {{SETUP_SATA_RAID_OFF, u"AHCI"}, {SETUP_SATA_RAID_ON, u"RAID"}};
constexpr Option kMouseSpeeds[] = {{2, u"Slow"}, {0, u"Normal"}, {8, u"Fast"}};

constexpr Item kSettings[] = {
    Submenu(u"IO Ports", kFormIoPorts).Help(u"Graphics and storage controllers."),
    Submenu(u"Appearance", kFormAppearance).Help(u"How this utility looks and feels."),
};

constexpr Item kIoPorts[] = {
    OneOf(u"Integrated Graphics", SETUP_FIELD(IntegratedGraphics), kGraphicsModes)
        .Help(u"Auto switches the processor's graphics off when a graphics card is fitted."),
    Submenu(u"SATA Configuration", kFormSata).Help(u"The chipset's SATA ports."),
};

constexpr Item kSata[] = {
    CheckBox(u"Chipset SATA Ports", SETUP_FIELD(SataPorts)).Help(u"Powers the four SATA ports."),
    OneOf(u"SATA Mode", SETUP_FIELD(SataRaid), kSataModes)
        .GrayedIf(SETUP_FIELD(SataPorts) == SETUP_OFF)
        .Help(u"An installed operating system may no longer start after this is changed."),
};

constexpr Item kAppearance[] = {
    OneOf(u"Mouse Speed", SETUP_FIELD(MouseSpeed), kMouseSpeeds)
        .Answering(ENGINE_CHECK_UI_SETTING_KIND, ENGINE_UI_SETTING_MOUSE_SPEED)
        .Help(u"How far the pointer moves in this utility."),
};

constexpr Form kForms[] = {
    {.Id = kFormSettings, .Title = kSettingsTitle, .Items = kSettings, .IsTab = true},
    {.Id = kFormIoPorts, .Title = u"IO Ports", .Items = kIoPorts},
    {.Id = kFormSata, .Title = u"SATA Configuration", .Items = kSata},
    {.Id = kFormAppearance, .Title = u"Appearance", .Items = kAppearance},
};

uint64_t MouseSpeed(const FormContext& context, uint64_t /*argument*/) { return context.Setup().MouseSpeed; }

constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_MOUSE_SPEED, .Compute = MouseSpeed},
};

}  // namespace

constinit const FormSet kSettingsForms = {.Forms = kForms, .Answers = kAnswers};

}  // namespace forms
