// How long a firmware update takes to check an image, and to write one in which three blocks changed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>

#include "fw_update/tests/test_image.h"
#include "platform/board/nor_flash.h"
#include "platform/host/unattended_computer.h"

namespace {

// Runs the work once and returns the wall time in seconds. A steady clock is never set back, so
// the difference cannot be negative.
template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void VerifyAnImage(benchmark::State& state) {
  const host::UnattendedComputer computer({});
  const TestImage image;
  FW_UPDATE_PAGE page;
  Backend().GetMainPage(&page);  // from here on progress is published, as it is to the update page
  double summing = 0;
  double verifying = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The byte sum is taken again beside each check, with the benchmark's timer paused so that the
    // reported time leaves it out. DoNotOptimize keeps the compiler from dropping a sum that
    // nobody reads.
    summing += Seconds(
        [&] { benchmark::DoNotOptimize(std::accumulate(image.Bytes.begin(), image.Bytes.end(), uint64_t{0})); });
    state.ResumeTiming();
    FW_UPDATE_CONTEXT context = image.Context();
    verifying += Seconds([&] { RunJob(Backend().Verify, context); });
    if (IsError(context.LastStatus)) state.SkipWithError("the image was refused");
  }
  // Both totals cover the same iterations, so the count cancels out: 30 ms of checking against 10
  // ms of summing gives 3.
  state.counters["byte_sums"] = verifying / summing;
  state.SetLabel("target: at most 4 byte sums");
}
BENCHMARK(VerifyAnImage)->Unit(benchmark::kMillisecond);

void WriteThreeChangedBlocks(benchmark::State& state) {
  const host::UnattendedComputer computer({});
  NorFlash& flash = computer.Board().Get<NorFlash>();
  const TestImage image;
  image.FillSpareBlocks(1);
  FW_UPDATE_CONTEXT context = image.Context();
  RunJob(Backend().Verify, context);
  const ImageEditor running(flash.Bytes);
  for (auto _ : state) {
    // The image was filled with 1, so filling the flash's copy with 2 makes them differ again
    // before each write.
    running.FillSpareBlocks(2);
    // Cleared on each pass, so the figure reported below is the last write's alone.
    flash.Count = {};
    if (IsError(RunJob(Backend().Write, context))) state.SkipWithError("the write failed");
  }
  state.counters["erases"] = static_cast<double>(flash.Count.Erases);
  state.SetLabel("target: 3 erases");
}
BENCHMARK(WriteThreeChangedBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
