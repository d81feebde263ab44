#include "tests/harness/machine.h"

#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/host/build_paths.h"
#include "platform/host/sanitizer.h"
#include "platform/host/unicode.h"

namespace {

constexpr int kWidestReference = 480;
// Leaves room for another release of the font rasteriser, and none for a missing word.
constexpr int kChannelTolerance = 24;
// Of processor time, so that a loaded machine does not trip it.
constexpr time_t kSpinLimitSeconds = 120;

// Firmware that spins without letting virtual time pass can only be caught from a signal.
void OnSpinning(int /*signal*/) {
  constexpr std::string_view kMessage = "the firmware is spinning here:\n";
  write(STDERR_FILENO, kMessage.data(), kMessage.size());
  host::sanitizer::PrintStack();
  _exit(EXIT_FAILURE);
}

bool Differ(uint32_t a, uint32_t b) {
  for (; (a | b) != 0; a >>= 8, b >>= 8) {
    if (std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF)) > kChannelTolerance) return true;
  }
  return false;
}

std::string Compare(const host::Picture& actual, const std::optional<host::Picture>& reference) {
  if (!reference) return "is missing";
  if (reference->Width != actual.Width || reference->Height != actual.Height) return "has another size";
  int differing = 0;
  for (int y = 0; y < actual.Height; ++y) {
    for (int x = 0; x < actual.Width; ++x) differing += Differ(actual.At(x, y), reference->At(x, y)) ? 1 : 0;
  }
  return differing != 0 ? "differs in " + std::to_string(differing) + " pixels" : "";
}

bool Save(const host::Picture& picture, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  return picture.Save(file);
}

}  // namespace

Machine::Machine(MachineOptions options) : Computer(std::move(options)) {
  std::signal(SIGVTALRM, OnSpinning);
  Start();
}

void Machine::Report(const std::string& problem) { ADD_FAILURE() << problem; }

void Machine::OnSetupLeft(EFI_STATUS status) {
  EXPECT_FALSE(IsError(status)) << "the setup failed: " << StatusName(status);
}

void Machine::OnRunning(bool running) {
  const itimerval limit = {.it_interval = {}, .it_value = {.tv_sec = running ? kSpinLimitSeconds : 0, .tv_usec = 0}};
  setitimer(ITIMER_VIRTUAL, &limit, nullptr);
}

void Machine::Choose(std::u16string_view prompt, std::u16string_view option) {
  constexpr size_t kLongestSearch = 27;
  Press(u'f', Modifier::Alt);
  // The search keeps its last text.
  Press(Key::End);
  for (size_t i = 0; i < kLongestSearch; ++i) Press(Key::Backspace);
  // In small letters, so that only the hit reads as the prompt does.
  for (const char16_t character : prompt.substr(0, kLongestSearch)) Press(ToLower(character));
  DoubleClick(prompt);
  Click(option);
  Press(Key::Escape);
}

SETUP_DATA Machine::Setup() const {
  const Result<SETUP_DATA> setup = ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid);
  if (!setup) ADD_FAILURE() << "there is no Setup variable";
  return setup.ValueOr({});
}

testing::AssertionResult Machine::LooksLike(const std::string& name) const {
  return LooksLike(name, {0, 0, Frame().Width, Frame().Height});
}

testing::AssertionResult Machine::LooksLike(const std::string& name, const ScreenArea& area) const {
  const host::Picture part = Frame().Crop(area);
  const host::Picture actual = part.Shrink((part.Width + kWidestReference - 1) / kWidestReference);
  const std::string reference = host::SourcePath("tests/screens/" + name + ".png");
  if (std::getenv("UPDATE_SCREENS") != nullptr) {
    return testing::AssertionResult(Save(actual, reference)) << "writing " << reference;
  }
  const std::string difference = Compare(actual, host::Picture::Load(reference));
  if (difference.empty()) return testing::AssertionSuccess();
  const std::string kept = host::BuildPath("screens/" + name + ".png");
  Save(part, kept);
  return testing::AssertionFailure() << reference << " " << difference << "; the screen is in " << kept
                                     << ", and UPDATE_SCREENS=1 accepts it";
}

testing::AssertionResult Shows(const host::Computer& machine, std::u16string_view text) {
  return testing::AssertionResult(machine.Shows(text)) << "looked for \"" << host::ToUtf8(text) << "\" among:\n"
                                                       << machine.DescribeScreen();
}
