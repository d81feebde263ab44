// A seeded random run of keys, clicks and drags over every screen of the setup, in three themes and two resolutions,
// on the whole machine. It ends with no hang, no sanitizer report, no text cut off by its window or running into
// another after any step, and no growth of pool or windows between one stay in the setup and the next.
//
//   random_walk --events=100000 --seed=7
//   random_walk --events=100000 --seed=3 --theme=25 --screen=1920x1080
//   random_walk --events=20000 --seed=4 --theme=15 --screen=800x600 --language=ja-JP
//   random_walk --events=2000 --seed=5 --shot=/tmp/walk-5.png
//
// Without a theme and a screen it walks the looks below; given both, it walks that look alone, whichever it is.
// Arguments of the fuzzing engine's form (-max_total_time=300, folders) are accepted and left alone, so that the
// fuzz runner starts it as it starts the others. The same seed and count repeat the same run. Each look draws from its
// own generator, so that a run limited to one theme or one screen repeats those looks as the whole run walks them.
// A run that fails leaves the screen it failed on in --shot (by default screens/random_walk.png in the build), so that
// runs side by side each keep their own.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/walk_arguments.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/host/build_paths.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"
#include "tests/harness/machine.h"

namespace {

struct Arguments {
  uint64_t Events = 100'000;
  uint64_t Seed = 1;
  uint64_t Theme = 0;  // 0 for all
  uint64_t Width = 0;
  uint64_t Height = 0;
  std::string_view Language;  // as the platform names it; empty leaves the board's own
  std::string Shot;           // where a failed run leaves its screen
};

Arguments gArguments;

struct Look {
  uint32_t Theme;
  host::Resolution Screen;
};

constexpr Look kLooks[] = {{35, {1920, 1080}}, {25, {1920, 1080}}, {20, {1920, 1080}},
                           {35, {1024, 768}},  {25, {1024, 768}},  {20, {1024, 768}}};

// A text that only that screen shows.
struct Screen {
  const char* Name;
  std::u16string_view Marker;
};

constexpr Screen kScreens[] = {
    {"dashboard", u"Boot Sequence"},
    {"advanced", u"Tweaker"},
    {"fan page", u"Manual Control Settings"},
    {"update", u"Current Flash"},
    {"option search", u"Search Help"},
    {"general help", u"Select Screen"},
    {"SPD setup", u"Performance Index"},
    {"SPD information", u"SPD Information"},
    {"lighting", u"LED Effect"},
    {"language", u"Willkommen"},
    {"credits", u"Zlib License"},
};

struct Stroke {
  Key Pressed;
  Modifier Held = Modifier::None;
};

// The keys that lead from screen to screen, drawn far more often than the rest.
constexpr Stroke kHotKeys[] = {
    {Key::F1},
    {Key::F2},
    {Key::F3},
    {Key::F4},
    {Key::F5},
    {Key::F6},
    {Key::F7},
    {Key::F8},
    {Key::F9},
    {Key::F10},
    {Key::F11},
    {Key::F12},
    {static_cast<Key>(u'f'), Modifier::Alt},
    {Key::F8, Modifier::Alt},
    {Key::F6, Modifier::Ctrl},
    {Key::Escape},
    {Key::Enter},
    {Key::Up},
    {Key::Down},
    {Key::Left},
    {Key::Right},
    {Key::Tab},
};

constexpr Stroke kOtherKeys[] = {
    {Key::Home},
    {Key::End},
    {Key::PageUp},
    {Key::PageDown},
    {Key::Insert},
    {Key::Delete},
    {Key::Backspace},
    {Key::Space},
    {Key::Plus},
    {Key::Minus},
    {Key::Tab, Modifier::Shift},
    {Key::Up, Modifier::Shift},
    {Key::Down, Modifier::Shift},
    {Key::Escape},
};

constexpr std::u16string_view kTypedCharacters = u"0123456789abcdefxyz.:\\ ";

// The texts that lead into screens that lie deep (below, in each language) are what a click finds more often than the
// rest, and each has the keys that a person presses next. A row of a menu takes only the focus from a click, and the
// keys find the last rows surely.
struct WayIn {
  std::span<const Key> Then;
};
constexpr Key kEnter[] = {Key::Enter};
constexpr Key kLastRow[] = {Key::End, Key::Enter};
constexpr Key kRowAboveLast[] = {Key::End, Key::Up, Key::Enter};
// SPD Setup, SPD Info, System Info., Credits, Browse Languages.
constexpr WayIn kWaysIn[] = {{kEnter}, {kEnter}, {}, {kLastRow}, {kRowAboveLast}};

// What the run reads on the screen in the languages it may speak: the question on the way out, its answer, and the
// ways in, in their order above. A run may choose another language on its way, so every language is read everywhere.
struct Words {
  std::u16string_view DiscardAndExit;
  std::u16string_view Yes;
  std::u16string_view WaysIn[std::size(kWaysIn)];
};
constexpr Words kWords[] = {
    {u"Discard Changes and Exit",
     u"Yes",
     {u"SPD Setup", u"SPD Info", u"System Info.", u"Credits", u"Browse Languages"}},
    {u"Änderungen verwerfen und beenden",
     u"Ja",
     {u"SPD-Einrichtung", u"SPD-Info", u"Systeminfo", u"Danksagungen", u"Sprachen anzeigen"}},
    {u"変更を破棄して終了", u"はい", {u"SPD 設定", u"SPD 情報", u"システム情報", u"クレジット", u"言語の一覧"}},
};

// The way in that a text on the screen is, or null.
const WayIn* WayInOf(std::u16string_view text) {
  for (const Words& words : kWords) {
    const auto way = std::ranges::find(words.WaysIn, text);
    if (way != std::end(words.WaysIn)) return &kWaysIn[way - std::begin(words.WaysIn)];
  }
  return nullptr;
}

constexpr uint64_t kEventsThatReachEverything = 20'000;

// Every so many events the run leaves the setup and comes back, and measures what is left over. A short run comes back
// more often, so that each look still compares several stays with its first.
constexpr uint64_t kEventsBetweenVisits = 400;
constexpr uint64_t kFewestEventsBetweenVisits = 50;
constexpr uint64_t kVisitsInAShortLook = 4;
// What a cache may still take on after the first visits: fonts, images and lists that live for the boot.
constexpr size_t kCacheBytes = 512 * 1024;
constexpr size_t kCacheBlocks = 256;

GUI_TOOLKIT_PROTOCOL* Toolkit() { return FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid); }

size_t CountWindows(const GUI_WINDOW* window) {
  size_t count = 0;
  for (; window != nullptr; window = window->NextSibling) count += 1 + CountWindows(window->FirstChild);
  return count;
}

class Walk {
 public:
  Walk(const Look& look, std::mt19937_64& random, std::set<std::string>& reached)
      : look_(look), random_(random), reached_(reached), machine_(Options(look)) {
    std::ifstream file(host::BuildPath("stick/BRONTELLAPRIME.F5.zip"), std::ios::binary);
    machine_.Drive().Put(u"BRONTELLAPRIME.F5.zip", std::string(std::istreambuf_iterator<char>(file), {}));
    if (!gArguments.Language.empty()) SpeakIn(gArguments.Language);
    Enter();
  }

  // The stays in the setup that were measured against an earlier one.
  int Compared() const { return compared_; }

  void Run(uint64_t events) {
    const uint64_t between = std::clamp(events / kVisitsInAShortLook, kFewestEventsBetweenVisits, kEventsBetweenVisits);
    for (uint64_t i = 1; i <= events && !testing::Test::HasFailure(); ++i) {
      Step();
      Note();
      LookAtTheTexts();
      if (i % between == 0) Revisit();
    }
    if (!testing::Test::HasFailure()) return;
    machine_.Screenshot(gArguments.Shot);
    std::printf("the screen left behind is in %s\n", gArguments.Shot.c_str());
    std::printf("the events since the last visit, oldest first:\n");
    for (const std::string& line : recent_) std::printf("  %s\n", line.c_str());
  }

 private:
  static MachineOptions Options(const Look& look) {
    return {.Board = {.ThemeNumber = look.Theme}, .ScreenModes = {look.Screen}, .Volumes = {{}}};
  }

  // Kept in flash, so that it lasts through the restarts of the run, until the run chooses another language itself.
  void SpeakIn(std::string_view code) {
    const std::string terminated(code);
    const EFI_STATUS status = machine_.Call([&] {
      return WriteVariable(u"PlatformLang", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT,
                           ByteView::At(terminated.c_str(), terminated.size() + 1));
    });
    EXPECT_EQ(status, EFI_SUCCESS) << "the language " << terminated;
  }

  void Enter() {
    if (!machine_.IsRunning()) machine_.PowerCycle();
    machine_.EnterSetup();
    // Past the pause in which a change of mode would be dropped.
    machine_.Wait(150ms);
  }

  // After a restart, a power cut or a way out of the setup, back in.
  void BackIn() {
    if (!machine_.InSetup() || !machine_.IsRunning()) Enter();
  }

  // Half the time on a way into a deep screen when one is shown and no dialog holds the pointer, and else half the time
  // on something that is written on the screen, which is where the buttons are.
  host::Point ClickPoint() {
    const std::vector<host::ScreenText>& texts = machine_.Texts();
    std::vector<std::pair<const host::ScreenText*, const WayIn*>> waysIn;
    const bool modal = Toolkit()->WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_MODAL, 0).Raw != 0;
    for (const host::ScreenText& text : modal ? std::span<const host::ScreenText>() : texts) {
      if (const WayIn* way = WayInOf(text.Text)) waysIn.emplace_back(&text, way);
    }
    if (!waysIn.empty() && random_() % 2 == 0) {
      const auto [text, way] = waysIn[random_() % waysIn.size()];
      queued_.assign(way->Then.begin(), way->Then.end());
      return Within(text->Centre());
    }
    if (texts.empty() || random_() % 2 == 0) return AnyPoint();
    return Within(texts[random_() % texts.size()].Centre());
  }

  host::Point Within(host::Point point) const {
    return {std::clamp(point.X, 0, look_.Screen.Width - 1), std::clamp(point.Y, 0, look_.Screen.Height - 1)};
  }

  host::Point AnyPoint() {
    return {static_cast<int>(random_() % look_.Screen.Width), static_cast<int>(random_() % look_.Screen.Height)};
  }

  // What happened since the last visit, told when a check fails there.
  void Log(std::string line) { recent_.push_back(std::move(line)); }
  static std::string Name(const Stroke& stroke) {
    std::string name = std::to_string(static_cast<uint32_t>(stroke.Pressed));
    return static_cast<uint32_t>(stroke.Held) != 0 ? std::to_string(static_cast<uint32_t>(stroke.Held)) + "+" + name
                                                   : name;
  }
  static std::string Name(host::Point point) { return std::to_string(point.X) + "," + std::to_string(point.Y); }

  void Step() {
    BackIn();
    const uint32_t draw = random_() % 100;
    if (!queued_.empty()) {
      const Stroke stroke{queued_.front()};
      queued_.erase(queued_.begin());
      Log("key " + Name(stroke));
      machine_.Press(stroke.Pressed);
    } else if (draw < 50) {
      const Stroke& stroke = kHotKeys[random_() % std::size(kHotKeys)];
      Log("key " + Name(stroke));
      machine_.Press(stroke.Pressed, stroke.Held);
    } else if (draw < 60) {
      const Stroke& stroke = kOtherKeys[random_() % std::size(kOtherKeys)];
      Log("key " + Name(stroke));
      machine_.Press(stroke.Pressed, stroke.Held);
    } else if (draw < 65) {
      const char16_t character = kTypedCharacters[random_() % kTypedCharacters.size()];
      Log("type " + std::to_string(character));
      machine_.Press(character);
    } else if (draw < 88) {
      const host::Point at = ClickPoint();
      const Button button = random_() % 16 == 0 ? Button::Right : Button::Left;
      Log("click " + Name(at) + (button == Button::Right ? " right" : ""));
      machine_.Click(at, button);
    } else if (draw < 93) {
      const host::Point from = AnyPoint();
      const int reach = std::max(look_.Screen.Width, look_.Screen.Height) / 4;
      const host::Point to = {
          std::clamp(from.X + static_cast<int>(random_() % (2 * reach)) - reach, 0, look_.Screen.Width - 1),
          std::clamp(from.Y + static_cast<int>(random_() % (2 * reach)) - reach, 0, look_.Screen.Height - 1)};
      Log("drag " + Name(from) + " " + Name(to));
      machine_.Drag(from, to);
    } else if (draw < 97) {
      const host::Point at = AnyPoint();
      const int notches = static_cast<int>(random_() % 7) - 3;
      Log("scroll " + Name(at) + " " + std::to_string(notches));
      machine_.Move(at);
      machine_.Scroll(notches);
    } else {
      const host::Point at = ClickPoint();
      Log("double click " + Name(at));
      machine_.DoubleClick(at);
    }
  }

  void Note() {
    if (!machine_.InSetup()) return;
    for (const Screen& screen : kScreens) {
      if (!reached_.contains(screen.Name) && machine_.Shows(screen.Marker)) reached_.insert(screen.Name);
    }
  }

  void LookAtTheTexts() {
    if (!machine_.InSetup()) return;
    const testing::AssertionResult fit = machine_.TextsFit();
    if (fit) return;
    ADD_FAILURE() << fit.message() << "after " << (recent_.empty() ? "entering the setup" : recent_.back());
  }

  // Leaves the setup without saving, as a person does, and enters it again; between the two, all that a stay in the
  // setup took should be back but for the caches. A reset in between starts the count anew.
  void Revisit() {
    BackIn();
    const int boot = machine_.BootCount();
    // Escape closes whatever is open, and on a main screen asks whether to leave.
    for (int i = 0; i < 40 && machine_.InSetup() && machine_.BootCount() == boot; ++i) {
      const auto asked = [this](const Words& words) {
        return machine_.Shows(words.DiscardAndExit) && machine_.Shows(words.Yes);
      };
      if (const auto words = std::ranges::find_if(kWords, asked); words != std::end(kWords)) {
        machine_.Click(words->Yes);
      } else {
        machine_.Press(Key::Escape);
      }
    }
    if (machine_.InSetup() || machine_.BootCount() != boot) {
      visits_ = 0;
      recent_.clear();
      return;
    }
    const host::PoolUsage pool = machine_.Pool().Outstanding();
    Enter();
    const GUI_WINDOW* desktop =
        Toolkit()->WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_DESKTOP, 0).As<GUI_WINDOW*>();
    const size_t windows = CountWindows(desktop);
    if (boot != firstBoot_ || visits_ == 0) {
      firstBoot_ = boot;
      firstPool_ = pool;
      lastPool_ = pool;
      firstWindows_ = windows;
    } else {
      ++compared_;
    }
    ++visits_;
    // Checked against the last visit too, so that a failure tells the events in which the pool grew.
    EXPECT_LE(pool.Bytes, lastPool_.Bytes + kCacheBytes / 2) << "pool grew during the last few hundred events";
    lastPool_ = pool;
    EXPECT_LE(pool.Bytes, firstPool_.Bytes + kCacheBytes) << "pool grows from one stay in the setup to the next";
    EXPECT_LE(pool.Blocks, firstPool_.Blocks + kCacheBlocks) << "pool blocks grow from one stay to the next";
    // The screen that the setup opens on holds as many windows each time.
    EXPECT_LE(windows, firstWindows_ + 64) << "windows grow from one stay in the setup to the next";
    if (!testing::Test::HasFailure()) recent_.clear();
  }

  const Look look_;
  std::mt19937_64& random_;
  std::set<std::string>& reached_;
  Machine machine_;
  int firstBoot_ = 0;
  int visits_ = 0;
  host::PoolUsage firstPool_{};
  host::PoolUsage lastPool_{};
  size_t firstWindows_ = 0;
  int compared_ = 0;
  std::vector<std::string> recent_;
  std::vector<Key> queued_;  // keys that follow a way in
};

bool Chosen(const Look& look) {
  return (gArguments.Theme == 0 || look.Theme == gArguments.Theme) &&
         (gArguments.Width == 0 || (static_cast<uint64_t>(look.Screen.Width) == gArguments.Width &&
                                    static_cast<uint64_t>(look.Screen.Height) == gArguments.Height));
}

// The looks of the run, each with the number that seeds its generator. A look given whole that the list lacks is
// numbered after the list.
std::vector<std::pair<Look, size_t>> ChosenLooks() {
  std::vector<std::pair<Look, size_t>> looks;
  for (size_t index = 0; index < std::size(kLooks); ++index) {
    if (Chosen(kLooks[index])) looks.emplace_back(kLooks[index], index);
  }
  if (looks.empty() && gArguments.Theme != 0 && gArguments.Width != 0) {
    const host::Resolution screen = {static_cast<int>(gArguments.Width), static_cast<int>(gArguments.Height)};
    looks.emplace_back(Look{static_cast<uint32_t>(gArguments.Theme), screen}, std::size(kLooks));
  }
  return looks;
}

TEST(RandomWalk, OverEveryScreenInEveryLook) {
  std::set<std::string> reached;
  int compared = 0;
  const std::vector<std::pair<Look, size_t>> looks = ChosenLooks();
  ASSERT_FALSE(looks.empty()) << "no look has that theme and screen";
  const bool everyLook = looks.size() == std::size(kLooks);
  for (const auto& [look, index] : looks) {
    SCOPED_TRACE("theme " + std::to_string(look.Theme) + " at " + std::to_string(look.Screen.Width) + " " +
                 std::string(gArguments.Language));
    std::seed_seq seeds{static_cast<uint32_t>(gArguments.Seed), static_cast<uint32_t>(gArguments.Seed >> 32),
                        static_cast<uint32_t>(index)};
    std::mt19937_64 random(seeds);
    Walk walk(look, random, reached);
    // A look of the list takes its share of the whole run, so that it repeats what the whole run does there.
    walk.Run(index < std::size(kLooks) ? gArguments.Events / std::size(kLooks) : gArguments.Events);
    if (HasFailure()) return;
    compared += walk.Compared();
  }
  std::printf("%d stays in the setup measured against an earlier one\n", compared);
  // A short run of a single look may restart between each of its few visits; the whole run, or a long one, may not.
  if (everyLook || gArguments.Events >= kEventsThatReachEverything) {
    EXPECT_GT(compared, 0) << "no stay in the setup was measured against an earlier one";
  }
  // Only the whole run is bound to see every screen.
  if (!everyLook) return;
  for (const Screen& screen : kScreens) {
    if (reached.contains(screen.Name)) continue;
    // A short run may miss a screen that is deep down; a long one may not.
    if (gArguments.Events >= kEventsThatReachEverything) ADD_FAILURE() << "never reached the " << screen.Name;
    std::printf("never reached the %s\n", screen.Name);
  }
}

// As 1920x1080.
bool ReadScreen(std::string_view argument, uint64_t& width, uint64_t& height) {
  constexpr std::string_view kName = "--screen=";
  if (!argument.starts_with(kName)) return false;
  argument.remove_prefix(kName.size());
  const char* end = argument.data() + argument.size();
  const auto [x, widthError] = std::from_chars(argument.data(), end, width);
  if (widthError != std::errc{} || x == end || *x != 'x') return false;
  return std::from_chars(x + 1, end, height).ec == std::errc{};
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ReadWalkNumbers(argc, argv,
                  {{"--events=", &gArguments.Events}, {"--seed=", &gArguments.Seed}, {"--theme=", &gArguments.Theme}});
  gArguments.Shot = host::BuildPath("screens/random_walk.png");
  for (int i = 1; i < argc; ++i) {
    ReadScreen(argv[i], gArguments.Width, gArguments.Height);
    if (const std::string_view argument = argv[i]; argument.starts_with("--language=")) {
      gArguments.Language = argument.substr(std::string_view("--language=").size());
    } else if (argument.starts_with("--shot=")) {
      gArguments.Shot = argument.substr(std::string_view("--shot=").size());
    }
  }
  std::printf("random walk: %llu events from seed %llu\n", static_cast<unsigned long long>(gArguments.Events),
              static_cast<unsigned long long>(gArguments.Seed));
  const int failed = RUN_ALL_TESTS();
  if (failed == 0) std::printf("Done %llu events\n", static_cast<unsigned long long>(gArguments.Events));
  return failed;
}
