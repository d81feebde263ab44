#include "tests/harness/machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/host/build_paths.h"
#include "platform/host/devices/text_layout.h"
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

// A frame's size and a hash of every pixel: one pixel's change, or a shift by one, gives another.
std::string Fingerprint(const host::Picture& picture) {
  uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
  for (const uint32_t pixel : picture.Pixels) {
    for (const int shift : {16, 8, 0}) hash = (hash ^ (pixel >> shift & 0xFF)) * 0x100000001B3;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%dx%d %016llx", picture.Width, picture.Height,
                static_cast<unsigned long long>(hash));
  return text;
}

// The fingerprints, one a line after the reference's name, sorted by name. The tests run side by side, so the file is
// locked while it is read and rewritten.
class Fingerprints {
 public:
  Fingerprints() : file_(host::SourcePath("tests/screens/frames.txt")) {
    descriptor_ = open(file_.c_str(), O_RDWR | O_CREAT, 0644);
    if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
    std::ifstream lines(file_);
    for (std::string line; std::getline(lines, line);) {
      const size_t blank = line.find(' ');
      if (blank != std::string::npos) prints_[line.substr(0, blank)] = line.substr(blank + 1);
    }
  }
  Fingerprints(const Fingerprints&) = delete;
  Fingerprints& operator=(const Fingerprints&) = delete;
  ~Fingerprints() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  std::string Of(const std::string& name) const {
    const auto found = prints_.find(name);
    return found != prints_.end() ? found->second : "";
  }

  bool Record(const std::string& name, const std::string& print) {
    if (Of(name) == print) return true;
    prints_[name] = print;
    std::ostringstream text;
    for (const auto& [each, itsPrint] : prints_) text << each << ' ' << itsPrint << '\n';
    std::ofstream(file_, std::ios::trunc) << text.str();
    return descriptor_ >= 0;
  }

 private:
  std::string file_;
  int descriptor_ = -1;
  std::map<std::string, std::string> prints_;
};

bool Within(const ScreenArea& inner, const ScreenArea& outer) {
  return inner.Left < outer.Right && inner.Right > outer.Left && inner.Top < outer.Bottom && inner.Bottom > outer.Top;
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
  const std::string kept = host::BuildPath("screens/" + name + ".png");
  if (testing::AssertionResult fit = TextsFit(area); !fit) {
    Save(part, kept);
    return fit << "on " << name << ", which is in " << kept;
  }
  const host::Picture preview = part.Shrink((part.Width + kWidestReference - 1) / kWidestReference);
  const std::string picture = host::SourcePath("tests/screens/" + name + ".png");
  const std::string print = Fingerprint(part);
  Fingerprints prints;
  if (std::getenv("UPDATE_SCREENS") != nullptr) {
    // The picture is only rewritten when it shows a difference, so that a change that moves a pixel leaves it alone.
    const bool kept = Compare(preview, host::Picture::Load(picture)).empty() || Save(preview, picture);
    return testing::AssertionResult(kept && prints.Record(name, print)) << "writing " << picture;
  }
  if (prints.Of(name) == print) return testing::AssertionSuccess();
  Save(part, kept);
  const std::string difference = Compare(preview, host::Picture::Load(picture));
  return testing::AssertionFailure() << name << " is not the frame on record (" << print << " against "
                                     << (prints.Of(name).empty() ? "none" : prints.Of(name)) << "); its picture "
                                     << (difference.empty() ? "shows no difference at its size" : difference)
                                     << "; the screen is in " << kept << ", and UPDATE_SCREENS=1 accepts it";
}

testing::AssertionResult Machine::TextsFit() const { return TextsFit({0, 0, Frame().Width, Frame().Height}); }

testing::AssertionResult Machine::TextsFit(const ScreenArea& area) const {
  std::vector<host::ScreenText> inside;
  for (const host::ScreenText& text : Texts()) {
    if (Within(text.Letters, area)) inside.push_back(text);
  }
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
