// The Boot tab: the boot order, and who may enter setup.
#include <algorithm>

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/defaults.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/engine/forms/board_options.h"
#include "platform/engine/forms/boot_devices.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"

namespace forms {
namespace {

constexpr Option kVisibleOptions[] = {{kBootOptions[0].Number, kBootOptions[0].Name},
                                      {kBootOptions[1].Number, kBootOptions[1].Name},
                                      {kBootOptions[2].Number, kBootOptions[2].Name}};
constexpr Option kFastBootModes[] = {
    {SETUP_FAST_BOOT_OFF, u"Disabled"}, {SETUP_FAST_BOOT_ON, u"Enabled"}, {SETUP_FAST_BOOT_ULTRA, u"Ultra Fast"}};

constexpr Field OrderEntry(size_t position) {
  return {ENGINE_STORE_BOOT_ORDER, static_cast<uint16_t>(position * sizeof(uint16_t)), sizeof(uint16_t)};
}

bool IsInOrder(const FormContext& context, uint8_t number) {
  for (size_t position = 0; position < std::size(kBootOptions); ++position) {
    if (context.Read(OrderEntry(position)) == number) return true;
  }
  return false;
}

// The option that was displaced takes the former place of the one that was chosen.
void SwapPriorities(const FormContext& context, const Item& item) {
  for (size_t position = 0; position < std::size(kBootOptions); ++position) {
    const Field entry = OrderEntry(position);
    if (entry.Offset == item.Storage.Offset || context.Read(entry) != context.Read(item.Storage)) continue;
    for (const BootOption& option : kBootOptions) {
      if (!IsInOrder(context, option.Number)) context.Write(entry, option.Number);
    }
  }
}

constexpr Item Priority(Text prompt, size_t position) {
  return OneOf(prompt, OrderEntry(position), kVisibleOptions)
      .OnChange(SwapPriorities)
      .Help(u"The devices are tried in this order.");
}

// The dialogs for this belong to the easy-mode screen.
void ChangePassword(const FormContext& context, const Item& item) {
  const GUI_TOOLKIT_PROTOCOL* toolkit = context.Toolkit;
  if (toolkit == nullptr) return;
  const uint32_t command =
      item.Argument == ENGINE_PASSWORD_USER ? GUI_CMD_USER_PASSWORD : GUI_CMD_ADMINISTRATOR_PASSWORD;
  const GUI_RESULT screen = toolkit->WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_EASY_SCREEN, 0);
  if (screen != 0) toolkit->WndSendMessage(screen.As<GUI_WINDOW*>(), GUI_MSG_NOTIFY_CLICKED, command, 0);
}

// A stored form of all zeros is no password. The row beside the one that changes it says which it is.
void PasswordState(const FormContext& context, uint32_t kind, std::span<char16_t> out) {
  const Field field = PasswordField(kind);
  const std::span<const uint8_t> stored = context.StoreData(field.Store).subspan(field.Offset, field.Width);
  const bool installed = std::ranges::any_of(stored, [](uint8_t byte) { return byte != 0; });
  const char16_t* state = installed ? u"Installed" : u"Not Installed";
  StrCopy(out, context.Translated != nullptr ? context.Translated(state) : state);
}

constexpr Option kNumLockStates[] = {{1, u"On"}, {0, u"Off"}};

constexpr Item kBoot[] = {
    Subtitle(u"Boot Option Priorities"),
    Priority(u"Boot Option #1", 0),
    Priority(u"Boot Option #2", 1),
    Priority(u"Boot Option #3", 2),
    Gap(),
    OneOf(u"Fast Boot", SETUP_FIELD(FastBoot), kFastBootModes).Help(u"Starts only the devices needed for booting."),
    OneOf(u"Bootup NumLock State", BOARD_OPTION(NumLock), kNumLockStates)
        .Default(1)
        .Help(u"Whether the numeric keypad types digits after the start."),
    Gap(),
    Reading(u"Administrator Password Status", PasswordState, ENGINE_PASSWORD_ADMINISTRATOR),
    Reading(u"User Password Status", PasswordState, ENGINE_PASSWORD_USER),
    Password(u"Administrator Password", ENGINE_PASSWORD_ADMINISTRATOR, ChangePassword)
        .Help(u"Once set, it is asked for on entering setup."),
    Password(u"User Password", ENGINE_PASSWORD_USER, ChangePassword).Help(u"A second password that opens setup."),
    Gap(),
    Submenu(u"Secure Boot", kFormSecureBoot).Help(u"Whether only signed operating systems may start."),
};

bool IsFlagSet(const char16_t* name) { return ReadVariable<uint8_t>(name, gEfiGlobalVariableGuid).ValueOr(0) == 1; }

// The mode names are the standard's own, and stay as they are in every language.
void SystemMode(const FormContext& /*context*/, uint32_t /*argument*/, std::span<char16_t> out) {
  StrCopy(out, IsFlagSet(u"AuditMode")      ? u"Audit"
               : IsFlagSet(u"SetupMode")    ? u"Setup"
               : IsFlagSet(u"DeployedMode") ? u"Deployed"
                                            : u"User");
}

void SecureBootState(const FormContext& context, uint32_t /*argument*/, std::span<char16_t> out) {
  const char16_t* state = IsFlagSet(u"SecureBoot") ? u"Active" : u"Not Active";
  StrCopy(out, context.Translated != nullptr ? context.Translated(state) : state);
}

constexpr Item kSecureBoot[] = {
    Info(u"System Mode", Live(SystemMode)),
    Info(u"Secure Boot Status", Live(SecureBootState)),
    Gap(),
    CheckBox(u"Enforce Secure Boot", Field{kSecureBootStore, 0, 1})
        .Help(u"Takes effect at the next start, once a platform key is enrolled."),
};

constexpr Form kForms[] = {
    {.Id = kFormBoot, .Title = kBootTitle, .Items = kBoot, .IsTab = true},
    {.Id = kFormSecureBoot, .Title = u"Secure Boot", .Items = kSecureBoot},
};

}  // namespace

constinit const FormSet kBootForms = {.Forms = kForms, .BootOptions = kBootOptions};

}  // namespace forms
