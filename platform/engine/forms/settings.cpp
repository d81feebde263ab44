// The Settings tab: the board's devices, and the looks of setup itself.
#include "lib/bytes.h"
#include "platform/engine/defaults.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/board_options.h"
#include "platform/engine/forms/boot_devices.h"
#include "record/gui_message_ids.h"

namespace forms {
namespace {

// Lays out the Settings tab and its sub-pages as constant tables, with very little code that runs.
// Each page is an array of items, kForms gives each array its form id, and submenu rows open a
// page by that same id. Rows are bound to fields of several stores, and the conditions that hide
// or gray a row read such fields too, so a change in one row can alter others. Three small
// functions do what tables cannot: a visibility test on two fields, the default asset tag, and the
// answer to the mouse speed query. Everything leaves through kSettingsForms.
constexpr Item kSettings[] = {
    Submenu(u"Platform Power", kFormPlatformPower).Help(u"When the machine wakes, and what stays powered."),
    Submenu(u"IO Ports", kFormIoPorts).Help(u"Graphics and storage controllers."),
    Submenu(u"Miscellaneous", kFormMiscellaneous).Help(u"Lighting in sleep, and legacy memory."),
    Submenu(u"PC Health", kFormHealth).Help(u"Voltages, temperatures and fan speeds as they are now."),
    Submenu(u"Appearance", kFormAppearance).Help(u"How this utility looks and feels."),
    Gap(),
    Action(kFanPageTitle, PostToDesktop, GUI_CMD_OPEN_FAN_PAGE).Help(u"Shapes the curve of each fan."),
    Action(u"RGB Lighting", PostToDesktop, GUI_CMD_OPEN_RGB_PAGE).Help(u"The colour and effect of the board's LEDs."),
};

// ---- Power ----

constexpr Option kPowerLossActions[] = {{0, u"Always Off"}, {1, u"Always On"}, {2, u"Last State"}};

// Deep Sleep grays both ways of waking the machine, but does not clear them. The hour and minute
// rows look at WakeOnAlarm alone, so they stay in view as long as the alarm is ticked, even while
// its own row is grayed.
constexpr Item kPlatformPower[] = {
    OneOf(u"After Power Loss", BOARD_OPTION(AfterPowerLoss), kPowerLossActions)
        .Help(u"What the machine does when mains power returns."),
    CheckBox(u"Deep Sleep", BOARD_OPTION(DeepSleep)).Help(u"Draws the least power when off; only the button wakes it."),
    CheckBox(u"Wake on LAN", BOARD_OPTION(WakeOnLan))
        .Default(1)
        .GrayedIf(BOARD_OPTION(DeepSleep) != 0)
        .Help(u"Lets a packet from the network start the machine."),
    CheckBox(u"Resume by Alarm", BOARD_OPTION(WakeOnAlarm))
        .GrayedIf(BOARD_OPTION(DeepSleep) != 0)
        .Help(u"Starts the machine every day at a set time."),
    Number(u"Wake-Up Hour", BOARD_OPTION(WakeUpHour), 0, 23)
        .HiddenIf(BOARD_OPTION(WakeOnAlarm) == 0)
        .Help(u"By the system clock."),
    Number(u"Wake-Up Minute", BOARD_OPTION(WakeUpMinute), 0, 59)
        .HiddenIf(BOARD_OPTION(WakeOnAlarm) == 0)
        .Help(u"By the system clock."),
};

// ---- Ports ----

constexpr Option kGraphicsModes[] = {
    {SETUP_IGPU_AUTO, u"Auto"}, {SETUP_IGPU_FORCED, u"Forced"}, {SETUP_IGPU_DISABLED, u"Disabled"}};
// The size row below depends on SETUP_UMA_SPECIFIED: with the other two modes
// HasNoFixedFrameBuffer hides it.
constexpr Option kUmaModes[] = {
    {SETUP_UMA_AUTO, u"Auto"}, {SETUP_UMA_SPECIFIED, u"Specified"}, {SETUP_UMA_GAMING, u"Game Optimized"}};
// Sizes are stored in megabytes, so 8192 is 8 GB. Auto is UINT32_MAX and not 0, which means that
// the field must keep all 32 bits.
constexpr Option kUmaSizes[] = {{UINT32_MAX, u"Auto"}, {512, u"512 MB"}, {1024, u"1 GB"},
                                {2048, u"2 GB"},       {4096, u"4 GB"},  {8192, u"8 GB"}};

// Needs a function because it joins two fields, where the other conditions compare one field with
// a constant. The size is shown only with forced graphics and a specified UMA mode. Forced with
// UMA mode Auto makes the second test true and hides it.
bool HasNoFixedFrameBuffer(const FormContext& context) {
  // The graphics mode is tested as well as the UMA mode, since UmaMode may still hold Specified
  // while the graphics are on Auto. Without the first test the size would then show although the
  // UMA Mode row above it is hidden.
  return context.Setup().IntegratedGraphics != SETUP_IGPU_FORCED || context.Setup().UmaMode != SETUP_UMA_SPECIFIED;
}

// The rows mix two stores: graphics and memory share go to the "Setup" fields, while audio and LAN
// go to the board's own options, whose store is declared further down.
constexpr Item kIoPorts[] = {
    OneOf(u"Integrated Graphics", SETUP_FIELD(IntegratedGraphics), kGraphicsModes)
        .Help(u"Auto switches the processor's graphics off when a graphics card is fitted."),
    OneOf(u"UMA Mode", SETUP_FIELD(UmaMode), kUmaModes)
        .HiddenIf(SETUP_FIELD(IntegratedGraphics) != SETUP_IGPU_FORCED)
        .Help(u"How the integrated graphics' share of memory is chosen."),
    OneOf(u"UMA Frame Buffer Size", SETUP_FIELD(UmaFrameBufferSize), kUmaSizes)
        .HiddenIf(HasNoFixedFrameBuffer)
        .Help(u"Memory that is kept for the integrated graphics."),
    CheckBox(u"HD Audio Controller", BOARD_OPTION(Audio)).Default(1).Help(u"The board's own sound."),
    CheckBox(u"Onboard LAN Controller", BOARD_OPTION(Lan)).Default(1).Help(u"The board's own network port."),
    Gap(),
    Submenu(u"USB Configuration", kFormUsb).Help(u"USB devices before the operating system has started."),
    Submenu(u"SATA Configuration", kFormSata).Help(u"The chipset's SATA ports."),
    Submenu(u"Network Stack Configuration", kFormNetworkStack).Help(u"Starting from the network."),
};

// The first bytes of "UsbSupport" and of "NetworkStackVar".
struct USB_OPTIONS {
  // The order of the members is the layout of the variable: LegacySupport is byte 0, XhciHandOff
  // byte 1 and MassStorage byte 2. A member put in between would make the later rows read and
  // write the wrong byte.
  uint8_t LegacySupport;
  uint8_t XhciHandOff;
  uint8_t MassStorage;
};
struct NETWORK_OPTIONS {
  // Bound to the variable by position in the same way: the main switch is byte 0, and the two
  // protocols are bytes 1 and 2.
  uint8_t Enabled;
  uint8_t Ipv4Boot;
  uint8_t Ipv6Boot;
};

constexpr Item kUsb[] = {
    CheckBox(u"Legacy USB Support", STORE_FIELD(kUsbStore, USB_OPTIONS, LegacySupport))
        .Default(1)
        .Help(u"Lets old operating systems use a USB keyboard."),
    CheckBox(u"XHCI Hand-Off", STORE_FIELD(kUsbStore, USB_OPTIONS, XhciHandOff))
        .Default(1)
        .Help(u"Hands the controller over to an operating system that does not ask for it."),
    CheckBox(u"USB Mass Storage Support", STORE_FIELD(kUsbStore, USB_OPTIONS, MassStorage))
        .Default(1)
        .Help(u"Offers USB drives for booting."),
};

// Named because three rows need it: the first edits it, and the two PXE rows are hidden while it
// is 0.
constexpr Field kNetworkStack = STORE_FIELD(kNetworkStore, NETWORK_OPTIONS, Enabled);
constexpr Text kPxeHelp = u"Looks for a boot server with this protocol.";

constexpr Item kNetwork[] = {
    CheckBox(u"Network Stack", kNetworkStack).Help(u"Loads the firmware's network drivers, which slows the start."),
    CheckBox(u"IPv4 PXE Support", STORE_FIELD(kNetworkStore, NETWORK_OPTIONS, Ipv4Boot))
        .HiddenIf(kNetworkStack == 0)
        .Help(kPxeHelp),
    CheckBox(u"IPv6 PXE Support", STORE_FIELD(kNetworkStore, NETWORK_OPTIONS, Ipv6Boot))
        .HiddenIf(kNetworkStack == 0)
        .Help(kPxeHelp),
};

constexpr Option kSataModes[] = {{SETUP_SATA_RAID_OFF, u"AHCI"}, {SETUP_SATA_RAID_ON, u"RAID"}};

// With the ports off, the mode stays visible but grayed, while the way to the device list
// disappears.
constexpr Item kSata[] = {
    CheckBox(u"Chipset SATA Ports", SETUP_FIELD(SataPorts)).Help(u"Powers the four SATA ports."),
    OneOf(u"SATA Mode", SETUP_FIELD(SataRaid), kSataModes)
        .GrayedIf(SETUP_FIELD(SataPorts) == SETUP_OFF)
        .Help(u"An installed operating system may no longer start after this is changed."),
    Submenu(u"SATA Devices", kFormSataDevices)
        .HiddenIf(SETUP_FIELD(SataPorts) == SETUP_OFF)
        .Help(u"What is connected to each port."),
};

// The first two rows take their names from kHardDisks, which therefore needs at least two entries.
// The last two are fixed texts and do not follow that table.
constexpr Item kSataDevices[] = {
    Info(u"SATA Port 0", kHardDisks[0].Name),
    Info(u"SATA Port 1", kHardDisks[1].Name),
    Info(u"SATA Port 2", u"Not Present"),
    Info(u"SATA Port 3", u"Not Present"),
};

// ---- The rest ----

constexpr Option kLegacyRegionModes[] = {{SETUP_LEGACY_REGION_PROTECTED, u"Protected"},
                                         {SETUP_LEGACY_REGION_WRITABLE, u"Writable"}};

constexpr Item kMiscellaneous[] = {
    CheckBox(u"LEDs in Sleep", SETUP_FIELD(LedInSleep)).Help(u"Keeps the lighting on while the machine sleeps."),
    OneOf(u"Legacy BIOS Region", SETUP_FIELD(LegacyRegion), kLegacyRegionModes)
        .Help(u"Whether the memory from E0000h to FFFFFh can be written after the start."),
};

// The values are codes and do not rise with the speed: Normal is 0, Slow is 2. MouseSpeed hands
// them out unchanged, so whoever asks must use the same codes.
constexpr Option kMouseSpeeds[] = {{2, u"Slow"}, {0, u"Normal"}, {8, u"Fast"}};

constexpr Item kAppearance[] = {
    OneOf(u"Mouse Speed", SETUP_FIELD(MouseSpeed), kMouseSpeeds)
        .Answering(ENGINE_CHECK_UI_SETTING_KIND, ENGINE_UI_SETTING_MOUSE_SPEED)
        .Help(u"How far the pointer moves in this utility."),
};

// Only the first form is a tab. The others are reached through submenu rows with the same id, some
// over several steps: Settings, IO Ports, SATA Configuration, SATA Devices. A form whose id no row
// names would have no way in from these pages.
constexpr Form kForms[] = {
    {.Id = kFormSettings, .Title = kSettingsTitle, .Items = kSettings, .IsTab = true},
    {.Id = kFormPlatformPower, .Title = u"Platform Power", .Items = kPlatformPower},
    {.Id = kFormIoPorts, .Title = u"IO Ports", .Items = kIoPorts},
    {.Id = kFormUsb, .Title = u"USB Configuration", .Items = kUsb},
    {.Id = kFormSata, .Title = u"SATA Configuration", .Items = kSata},
    {.Id = kFormSataDevices, .Title = u"SATA Devices", .Items = kSataDevices},
    {.Id = kFormNetworkStack, .Title = u"Network Stack Configuration", .Items = kNetwork},
    {.Id = kFormMiscellaneous, .Title = u"Miscellaneous", .Items = kMiscellaneous},
    {.Id = kFormAppearance, .Title = u"Appearance", .Items = kAppearance},
};

// The asset tag is a text, so no item's default can give it.
void FillBoardOptionDefaults(std::span<uint8_t> data) {
  // The slice covers just the tag's place in the data. If the data is too short to contain it,
  // there is no slice and the tag is left out, with nothing written.
  const auto tag =
      MutableByteView(data).Slice(offsetof(BOARD_OPTION_DATA, AssetTag), sizeof(BOARD_OPTION_DATA::AssetTag));
  // size() counts characters but the copy counts bytes, hence the factor: a tag of 5 characters
  // takes 10 bytes.
  if (tag) CopyBytes(*tag, ByteView::At(kFactoryAssetTag.data(), kFactoryAssetTag.size() * sizeof(char16_t)));
}

// The store's size comes from the same struct that gives the tag its offset, so a new member in
// BOARD_OPTION_DATA changes both together.
constexpr Store kStores[] = {{kBoardOptionStore, u"BoardOptions", Guid("3F6B8C14-27D9-4A53-B0E8-9C41D7A2650F"),
                              sizeof(BOARD_OPTION_DATA), FillBoardOptionDefaults}};

// Reads the setting when the question is asked, because a constant in kAnswers could not follow a
// change made by the user.
uint64_t MouseSpeed(const FormContext& context, uint64_t /*argument*/) { return context.Setup().MouseSpeed; }

constexpr Answer kAnswers[] = {
    {.Number = ENGINE_QUERY_MOUSE_SPEED, .Compute = MouseSpeed},
};

}  // namespace

// constinit makes the build fail if a table stops being a constant expression, so the set is
// complete before any code runs.
constinit const FormSet kSettingsForms = {.Forms = kForms, .Stores = kStores, .Answers = kAnswers};

}  // namespace forms
