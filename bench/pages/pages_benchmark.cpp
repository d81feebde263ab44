// How quickly the setup's screens answer at 1920 x 1080: processor time from a key to the finished frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <deque>

#include "gui/controls/files/file_browser.h"
#include "gui/controls/tabs/tab_page.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/fans/fan_chart.h"
#include "gui/pages/update/tests/zip_maker.h"
#include "gui/tests/gui_fixture.h"
#include "gui/tests/running_setup.h"
#include "lib/protocols.h"
#include "platform/engine/engine_control.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"
#include "tests/harness/machine.h"
#include "uefi/file_system.h"

namespace {

constexpr double kMebibyte = 1 << 20;
// Longer than the pause in which a change of mode is dropped.
constexpr auto kModePause = 150ms;

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
void Time(benchmark::State& state, Work work) {
  const double start = ProcessorSeconds();
  work();
  state.SetIterationTime(ProcessorSeconds() - start);
}

void EnterAdvancedMode(Machine& machine) {
  machine.EnterSetup();
  machine.Wait(kModePause);
  FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid)
      ->WndPostMessage(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, 1, 0);
  machine.Wait(kModePause);
}

// Through the whole of the longest tab, so that steps which scroll count too.
void MoveARow(benchmark::State& state) {
  Machine machine;
  EnterAdvancedMode(machine);
  machine.Press(Key::Right);
  for ([[maybe_unused]] auto _ : state) Time(state, [&] { machine.Press(Key::Down); });
  state.SetLabel("target: at most 4 ms");
}
BENCHMARK(MoveARow)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

void ChangePage(benchmark::State& state) {
  constexpr int kTabs = 6;
  Machine machine;
  EnterAdvancedMode(machine);
  // The first round fills the glyph caches.
  for (int i = 0; i < kTabs; ++i) machine.Press(Key::Right);
  const auto before = machine.Pool().Outstanding();
  for ([[maybe_unused]] auto _ : state) Time(state, [&] { machine.Press(Key::Right); });
  state.counters["pool growth, bytes"] =
      static_cast<double>(machine.Pool().Outstanding().Bytes) - static_cast<double>(before.Bytes);
  state.counters["peak pool, MiB"] = static_cast<double>(machine.Pool().PeakBytes()) / kMebibyte;
  state.SetLabel("target: at most 16 ms, no growth, a peak of at most 96 MiB");
}
BENCHMARK(ChangePage)->UseManualTime()->Iterations(1002)->Unit(benchmark::kMillisecond);

void ChangeMode(benchmark::State& state) {
  Machine machine;
  EnterAdvancedMode(machine);
  for ([[maybe_unused]] auto _ : state) {
    Time(state, [&] { machine.Press(Key::F2); });
    machine.Wait(kModePause);
  }
  state.SetLabel("target: at most 16 ms");
}
BENCHMARK(ChangeMode)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void EnterSetup(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    Machine machine;
    Time(state, [&] { machine.EnterSetup(); });
  }
  state.SetLabel("target: at most 250 ms");
}
BENCHMARK(EnterSetup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Five tabs of 200 questions each.
class ThousandQuestions {
 public:
  ThousandQuestions() {
    constexpr forms::Field kField = {ENGINE_STORE_SETUP, offsetof(SETUP_DATA, Reserved5), 1};
    for (size_t tab = 0; tab < std::size(items_); ++tab) {
      for (int i = 0; i < 200; ++i) {
        const std::string prompt = "Rail " + std::to_string(prompts_.size()) + " Voltage Offset";
        items_[tab].push_back(forms::CheckBox(prompts_.emplace_back(prompt.begin(), prompt.end()).c_str(), kField));
      }
      forms_.push_back(
          {.Id = static_cast<uint16_t>(0x3000 + tab), .Title = u"Rails", .Items = items_[tab], .IsTab = true});
    }
    set_.Forms = forms_;
  }

  const forms::FormSet* Set() const { return &set_; }

 private:
  std::deque<std::u16string> prompts_;
  std::vector<forms::Item> items_[5];
  std::vector<forms::Form> forms_;
  forms::FormSet set_;
};

// Typing and deleting the last character, which leaves some 270 and all 1,000 questions matching.
void SearchAThousandQuestions(benchmark::State& state) {
  const ThousandQuestions questions;
  Machine machine;
  FindProtocol<SETUP_ENGINE_CONTROL_PROTOCOL>(gSetupEngineControlProtocolGuid)->UseForms(questions.Set());
  EnterAdvancedMode(machine);
  machine.Press(u'f', Modifier::Alt);
  machine.Type(u"offset ");
  if (!machine.Shows(u"256 found")) state.SkipWithError("the search did not run");
  bool typed = false;
  for ([[maybe_unused]] auto _ : state) {
    typed = !typed;
    Time(state, [&] { typed ? machine.Press(u'7') : machine.Press(Key::Backspace); });
  }
  state.SetLabel("target: at most 16 ms");
}
BENCHMARK(SearchAThousandQuestions)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// A point of a fan's curve held and moved up and down by a few pixels: each step moves the point, writes nothing yet,
// and repaints the chart.
void DragAFanPoint(benchmark::State& state) {
  EasySetup setup;
  setup.Press(Key::F6);
  setup.Click(u"Normal");
  setup.Click(u"Manual");
  const Point handle = setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 3);
  setup.Move(handle);
  setup.ButtonDown();
  int step = 0;
  for ([[maybe_unused]] auto _ : state) {
    step = (step + 1) % 8;
    Time(state, [&] { setup.Move({handle.X, handle.Y - 4 * (step < 4 ? step : 8 - step)}); });
  }
  setup.Move({handle.X, handle.Y - 40});
  if (setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 3).Y >= handle.Y) state.SkipWithError("the point did not follow");
  setup.ButtonUp();
  state.SetLabel("target: at most 8 ms");
}
BENCHMARK(DragAFanPoint)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The file dialog over a stick with 5,000 files in one folder, from the call until it waits for the user. With a
// filter it opens each file to read its size.
void OpenAFileDialog(benchmark::State& state, GUI_FILE_FILTER filter) {
  constexpr int kFiles = 5000;
  GuiDesktop gui({.Machine = {.Volumes = {{}}}});
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "image" + std::to_string(i) + ".bin";
    gui.Drive().Put(std::u16string(name.begin(), name.end()), "x");
  }
  char16_t path[FILE_BROWSER_PATH_SIZE] = {};
  for ([[maybe_unused]] auto _ : state) {
    Time(state, [&] { gui.Begin([&] { gui->CtlSelectFileDialog(path, std::size(path), u"Open", 0, filter); }); });
    if (gui.Find(GUI_WND_BROWSER_FILES) == nullptr) state.SkipWithError("the dialog did not open");
    gui.Press(Key::Escape);
  }
}

void FileDialogWithoutAFilter(benchmark::State& state) { OpenAFileDialog(state, nullptr); }
BENCHMARK(FileDialogWithoutAFilter)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void FileDialogWithTheSizeFilter(benchmark::State& state) {
  // As the update page's: the sizes that the board's flash service takes.
  OpenAFileDialog(state,
                  [](const EFI_FILE_INFO* file) { return file->FileSize >= 64 * KiB && file->FileSize <= 65 * MiB; });
  state.SetLabel("target: at most 2 times FileDialogWithoutAFilter");
}
BENCHMARK(FileDialogWithTheSizeFilter)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The update page from the choice of an archive whose entries all name one member, until it has refused the archive.
// Fifty entries should cost about what one does, whether the member is larger than any image or of an image's size
// with a wrong checksum. A note that is no image keeps the archive itself above the smallest size that is listed.
void ChooseAnArchive(benchmark::State& state, size_t memberSize, bool damaged, const char* target) {
  const auto entries = static_cast<size_t>(state.range(0));
  ZipMaker zip;
  zip.Repeat(zip.Add("bios.bin", std::vector<uint8_t>(memberSize), damaged), entries - 1);
  std::vector<uint8_t> note(32 * KiB);
  for (size_t i = 0; i < note.size(); ++i) note[i] = static_cast<uint8_t>(i * 2654435761U >> 13);
  zip.Add("readme.txt", note);
  const std::vector<uint8_t> archive = zip.Finish();

  RunningSetup setup({.Screen = {1920, 1080}, .Machine = {.Volumes = {{}}}});
  setup.Drive().Put(u"bios.zip", archive);
  setup.Enter();
  setup.Press(Key::F8);
  setup.Press(Key::Enter);
  const GUI_RECT next = setup.Find(GUI_WND_TAB_NEXT)->Rect;
  for ([[maybe_unused]] auto _ : state) {
    setup.Click(u"bios.zip");
    setup.Click({next.Centre().X, next.Centre().Y});
    Time(state, [&] {
      setup.Click(u"Yes");
      setup.WaitFor(u"Invalid BIOS Image");
    });
    setup.Press(Key::Enter);
  }
  state.counters["archive, KiB"] = static_cast<double>(archive.size()) / KiB;
  if (entries > 1) state.SetLabel(target);
}

void ArchiveWithALargeMember(benchmark::State& state) {
  ChooseAnArchive(state, 77 * MiB, false, "target: at most 2 times ArchiveWithALargeMember/1");
}
BENCHMARK(ArchiveWithALargeMember)->Arg(1)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void ArchiveWithADamagedMember(benchmark::State& state) {
  ChooseAnArchive(state, 64 * MiB, true, "target: at most 2 times ArchiveWithADamagedMember/1");
}
BENCHMARK(ArchiveWithADamagedMember)->Arg(1)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
