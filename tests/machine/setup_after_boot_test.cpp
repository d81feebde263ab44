// The setup entered again after ReadyToBoot, as when a boot option gives control back to the firmware. By then the
// variable services keep some variables closed, such as the passwords and the secure-boot settings. What may still be
// written is saved, and the settings that could not be are named.

#include <gmock/gmock.h>

#include <ranges>

#include "lib/protocols.h"
#include "lib/variables.h"
#include "nvram/auth/secure_boot.h"
#include "protocol/gui_toolkit.h"
#include "protocol/setup_services.h"
#include "record/gui_message_ids.h"
#include "tests/harness/machine.h"
#include "tests/machine/boot_steps.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::u16string_view kRefused = u"These settings could not be saved:";

void EnterAfterReadyToBoot(Machine& machine) {
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  machine.EnterSetup();
  machine.Wait(150ms);
}

// F10 and Yes: true when the setup saved and restarted the board.
bool SaveAndExit(Machine& machine) {
  const int boots = machine.BootCount();
  machine.Press(Key::F10);
  machine.WaitFor(u"Yes");
  machine.Press(Key::Enter);
  return machine.WaitUntil([&] { return machine.BootCount() > boots; }, 2s);
}

Bytes StoredPasswords() {
  const Result<PoolBytes> value = ReadVariableBytes(kPasswordVariableName, gPasswordVariableGuid);
  return value ? Bytes(value->Bytes().begin(), value->Bytes().end()) : Bytes{};
}

uint8_t StoredSecureBootWanted() {
  return ReadVariable<SECURE_BOOT_SETUP>(kSecureBootSetupName, gSetupFormSetGuid).ValueOr({}).SecureBootWanted;
}

// The lines under the first line of the text that begins with it.
std::vector<std::u16string> LinesUnder(const Machine& machine, std::u16string_view first) {
  std::vector<std::u16string> lines;
  for (const host::ScreenText& text : machine.Texts()) {
    if (!text.Text.starts_with(first)) continue;
    for (size_t start = text.Text.find(u'\n'); start != std::u16string::npos;) {
      const size_t end = text.Text.find(u'\n', start + 1);
      lines.push_back(text.Text.substr(start + 1, end == std::u16string::npos ? end : end - start - 1));
      start = end;
    }
  }
  return lines;
}

// The prompts in the change list of the exit prompt on the screen.
std::vector<std::u16string> ChangesListed(const Machine& machine) {
  const std::vector<host::ScreenText>& texts = machine.Texts();
  const auto title = std::ranges::find(texts | std::views::reverse, u"Are you sure?", &host::ScreenText::Text);
  auto text = title.base();
  std::vector<std::u16string> prompts;
  for (; text != texts.end() && !text->Text.contains(u"Last Modified"); ++text) {
    std::u16string_view prompt = text->Text;
    if (prompt.starts_with(u" ")) continue;
    while (prompt.ends_with(u' ')) prompt.remove_suffix(1);
    prompts.emplace_back(prompt);
  }
  return prompts;
}

// SMT, which may still be stored, and the secure-boot choice and a password, which may not: the save fails.
void SaveThreeChanges(Machine& machine) {
  EnterAfterReadyToBoot(machine);
  machine.Choose(u"SMT Mode", u"Disabled");
  machine.Choose(u"Enforce Secure Boot", u"Enabled");
  TypeAdministratorPassword(machine, u"abc");
  EXPECT_FALSE(SaveAndExit(machine));
}

TEST(SetupAfterReadyToBoot, ASaveWithoutAChangeAndAChangedSettingSucceed) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a changed setting" : "no change");
    Machine machine;
    EnterAfterReadyToBoot(machine);
    if (changed) machine.Choose(u"SMT Mode", u"Disabled");
    EXPECT_TRUE(SaveAndExit(machine));
    EXPECT_FALSE(machine.Shows(u"Error"));
    EXPECT_EQ(machine.Setup().SmtControl, changed ? 0 : SETUP_OPTION_AUTO);
  }
}

// Of three changes, the one that may still be stored is, and the box names the other two and only them.
TEST(SetupAfterReadyToBoot, TheFailureBoxNamesOnlyTheRefusedSettings) {
  for (const host::Resolution mode : {host::Resolution{1920, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(testing::Message() << mode.Width << "x" << mode.Height);
    Machine machine({.ScreenModes = {mode}});
    const Bytes passwords = StoredPasswords();
    SaveThreeChanges(machine);

    machine.WaitFor(kRefused);
    EXPECT_THAT(LinesUnder(machine, kRefused),
                testing::UnorderedElementsAre(u"Administrator Password", u"Enforce Secure Boot"));
    EXPECT_TRUE(machine.TextsFit());
    EXPECT_EQ(machine.Setup().SmtControl, 0);
    EXPECT_EQ(StoredSecureBootWanted(), 0);
    EXPECT_EQ(StoredPasswords(), passwords);
  }
}

// After a save that stored some of the changes, the change list of the exit prompt holds only the refused ones.
TEST(SetupAfterReadyToBoot, OnlyTheRefusedSettingsStayUnsaved) {
  Machine machine;
  SaveThreeChanges(machine);
  machine.WaitFor(kRefused);
  machine.Press(Key::Enter);
  machine.Wait(50ms);

  machine.Press(Key::F10);
  machine.WaitFor(u"Yes");
  EXPECT_THAT(ChangesListed(machine), testing::UnorderedElementsAre(u"Administrator Password", u"Enforce Secure Boot"));
}

// Without the SMM driver the variable services store nothing after ReadyToBoot, and still the setup opens and names
// what it could not save.
TEST(SetupAfterReadyToBoot, OpensWithoutTheSmmDriver) {
  Machine machine({.Skip = {"NvramSmmDriver"}});
  EnterAfterReadyToBoot(machine);
  machine.Choose(u"SMT Mode", u"Disabled");
  EXPECT_FALSE(SaveAndExit(machine));

  machine.WaitFor(kRefused);
  EXPECT_THAT(LinesUnder(machine, kRefused), testing::ElementsAre(u"SMT Mode"));
  EXPECT_EQ(machine.Setup().SmtControl, SETUP_OPTION_AUTO);
}

}  // namespace
