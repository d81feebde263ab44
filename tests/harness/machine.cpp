/*
 * Boots the hosted board for a test and turns what goes wrong in it into test failures. The
 * constructor installs a signal handler and then starts the machine; from there a callback arms
 * and disarms a processor-time limit as the firmware runs and stops. Picture checks go from a
 * cropped frame through the text layout check to a pixel comparison, whose result is a sentence
 * that is empty when the pictures agree. The outcome is handed back as an assertion result, so the
 * test decides how to react.
 */
#include "tests/harness/machine.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/host/build_paths.h"
#include "platform/host/devices/text_layout.h"
#include "platform/host/sanitizer.h"
#include "platform/host/unicode.h"

namespace {

// Of processor time, so that a loaded machine does not trip it.
constexpr time_t kSpinLimitSeconds = 120;

// Firmware that spins without letting virtual time pass can only be caught from a signal.
void OnSpinning(int /*signal*/) {
  // Written with plain write and left with _exit, since the signal can arrive in the middle of any
  // call, where buffered output or exit handlers could meet half-changed state.
  constexpr std::string_view kMessage = "the firmware is spinning here:\n";
  write(STDERR_FILENO, kMessage.data(), kMessage.size());
  host::sanitizer::PrintStack();
  _exit(EXIT_FAILURE);
}

std::string Describe(const ScreenArea& area) {
  return std::to_string(area.Left) + "," + std::to_string(area.Top) + " to " + std::to_string(area.Right) + "," +
         std::to_string(area.Bottom);
}

std::string Colour(uint32_t pixel) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", pixel);
  return text;
}

// Empty when the two are the same to the last pixel; else what a person needs to find the difference.
std::string Compare(const host::Picture& actual, const std::optional<host::Picture>& reference) {
  if (!reference) return "has no reference picture";
  if (reference->Width != actual.Width || reference->Height != actual.Height) {
    return "is " + std::to_string(actual.Width) + "x" + std::to_string(actual.Height) + ", its reference " +
           std::to_string(reference->Width) + "x" + std::to_string(reference->Height);
  }
  int differing = 0;
  // Starts inside out, so that the first differing pixel sets all four edges. Right and bottom are
  // exclusive: pixels at 3,4 and 7,2 give 3,2 to 8,5.
  ScreenArea around = {actual.Width, actual.Height, 0, 0};
  Point first{};
  for (int y = 0; y < actual.Height; ++y) {
    for (int x = 0; x < actual.Width; ++x) {
      if (actual.At(x, y) == reference->At(x, y)) continue;
      if (differing++ == 0) first = {x, y};
      around = {std::min(around.Left, x), std::min(around.Top, y), std::max(around.Right, x + 1),
                std::max(around.Bottom, y + 1)};
    }
  }
  if (differing == 0) return "";
  return "differs from its reference in " + std::to_string(differing) + " pixels, all within " + Describe(around) +
         " (the first at " + std::to_string(first.X) + "," + std::to_string(first.Y) + " is " +
         Colour(actual.At(first.X, first.Y)) + " where the reference has " + Colour(reference->At(first.X, first.Y)) +
         ")";
}

bool Save(const host::Picture& picture, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  return picture.Save(file);
}

// Holds as soon as the two overlap, so a text that crosses the area's edge counts too; areas that
// merely touch, as 0 to 10 and 10 to 20, do not.
bool Within(const ScreenArea& inner, const ScreenArea& outer) {
  return inner.Left < outer.Right && inner.Right > outer.Left && inner.Top < outer.Bottom && inner.Bottom > outer.Top;
}

}  // namespace

Machine::Machine(MachineOptions options) : Computer(std::move(options)) {
  // Before the start, since the boot already runs firmware, and the signal's default action would
  // end the process without a word on where it spun.
  std::signal(SIGVTALRM, OnSpinning);
  Start();
}

void Machine::Report(const std::string& problem) { ADD_FAILURE() << problem; }

void Machine::OnSetupLeft(EFI_STATUS status) {
  EXPECT_FALSE(IsError(status)) << "the setup failed: " << StatusName(status);
}

void Machine::OnRunning(bool running) {
  // A zero value disarms the timer, and a zero interval makes it fire once. Each call with running
  // set gives the full 120 seconds anew.
  const itimerval limit = {.it_interval = {}, .it_value = {.tv_sec = running ? kSpinLimitSeconds : 0, .tv_usec = 0}};
  setitimer(ITIMER_VIRTUAL, &limit, nullptr);
}

void Machine::Choose(std::u16string_view prompt, std::u16string_view option) {
  constexpr size_t kLongestSearch = 27;
  Press(u'f', Modifier::Alt);
  // The search keeps its last text.
  Press(Key::End);
  // As many as the longest text typed below, so that nothing of an earlier search made through
  // here is left in front of the new one.
  for (size_t i = 0; i < kLongestSearch; ++i) Press(Key::Backspace);
  // In small letters, so that only the hit reads as the prompt does.
  for (const char16_t character : prompt.substr(0, kLongestSearch)) Press(ToLower(character));
  DoubleClick(prompt);
  Click(option);
  Press(Key::Escape);
}

SETUP_DATA Machine::Setup() const {
  const Result<SETUP_DATA> setup = ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid);
  // The failure does not end the test, which goes on with a value-initialised record.
  if (!setup) ADD_FAILURE() << "there is no Setup variable";
  return setup.ValueOr({});
}

testing::AssertionResult Machine::LooksLike(const std::string& name) const {
  return LooksLike(name, {0, 0, Frame().Width, Frame().Height});
}

testing::AssertionResult Machine::LooksLike(const std::string& name, const ScreenArea& area) const {
  const host::Picture part = Frame().Crop(area);
  const std::string kept = host::BuildPath("screens/" + name + ".png");
  // Comes first, so that UPDATE_SCREENS cannot accept a picture whose texts do not fit.
  if (testing::AssertionResult fit = TextsFit(area); !fit) {
    Save(part, kept);
    return fit << "on " << name << ", which is in " << kept;
  }
  const std::string reference = host::SourcePath("tests/screens/" + name + ".png");
  const std::string difference = Compare(part, host::Picture::Load(reference));
  if (difference.empty()) return testing::AssertionSuccess();
  // Only a picture that shows a difference is rewritten, so the others keep their bytes.
  if (std::getenv("UPDATE_SCREENS") != nullptr)
    return testing::AssertionResult(Save(part, reference)) << "writing " << reference;
  Save(part, kept);
  return testing::AssertionFailure() << name << " " << difference << "; the screen is in " << kept
                                     << ", and UPDATE_SCREENS=1 accepts it";
}

testing::AssertionResult Machine::TextsFit() const { return TextsFit({0, 0, Frame().Width, Frame().Height}); }

testing::AssertionResult Machine::TextsFit(const ScreenArea& area) const {
  std::vector<host::ScreenText> inside;
  for (const host::ScreenText& text : Texts()) {
    if (Within(text.Letters, area)) inside.push_back(text);
  }
  // The layout is judged against the whole frame, as the letters keep the screen's coordinates and
  // not those of a crop.
  const std::vector<std::string> faults = host::TextLayoutFaults(inside, Frame(), Display().Pointer());
  if (faults.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  for (const std::string& fault : faults) failure << fault << "\n";
  return failure;
}

testing::AssertionResult Shows(const host::Computer& machine, std::u16string_view text) {
  return testing::AssertionResult(machine.Shows(text)) << "looked for \"" << host::ToUtf8(text) << "\" among:\n"
                                                       << machine.DescribeScreen();
}
