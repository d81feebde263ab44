// What reads cost with and without the name index, and what an update costs the flash.

#include <benchmark/benchmark.h>

#include <string>

#include "lib/variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/store/name_index.h"
#include "nvram/tests/bare_core.h"

namespace {

constexpr EFI_GUID kVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");

// Starts the core, stores the given number of variables of 32 bytes each and returns their names
// in the order of writing.
std::vector<std::u16string> Populate(BareCore& core, int64_t count) {
  core.Start();
  std::vector<std::u16string> names;
  const std::vector<uint8_t> value(32);
  for (int64_t i = 0; i < count; ++i) {
    // The number keeps names unique while the first letter cycles through the alphabet: 27 gives
    // "BVar27".
    const std::string name = static_cast<char>('A' + i % 26) + ("Var" + std::to_string(i));
    names.emplace_back(name.begin(), name.end());
    NvramSetVariableCore({names.back().c_str(), &kVendor, VARIABLE_NV_BS_RT, value.size(), value.data()});
  }
  return names;
}

void GetVariable(benchmark::State& state, bool indexed) {
  BareCore core;
  const std::vector<std::u16string> names = Populate(core, state.range());
  // Dropped only after the store is filled, so both variants read the same variables and differ in
  // the lookup alone.
  if (!indexed) NvramIndexDrop();
  if (indexed && state.range() == 1000) {
    state.SetLabel("target: several times faster than GetVariable/AfterExitBootServices/1000");
  }
  size_t next = 0;
  for (auto _ : state) {
    uint8_t value[32];
    // The call takes the buffer's size here and writes the data's size back, so it is set anew for
    // each read.
    size_t size = sizeof(value);
    if (IsError(NvramGetVariable(names[next++ % names.size()].c_str(), &kVendor, nullptr, &size, value))) {
      state.SkipWithError("a variable is missing");
    }
  }
}
BENCHMARK_CAPTURE(GetVariable, Indexed, true)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(GetVariable, AfterExitBootServices, false)->Arg(100)->Arg(1000);

void EnumerateAll(benchmark::State& state) {
  BareCore core;
  Populate(core, state.range());
  for (auto _ : state) {
    char16_t name[32] = {};
    EFI_GUID guid{};
    int64_t listed = 0;
    // Starts from an empty name, and each name found leads to the next. The size is reset because
    // the call overwrites it. Any status but success ends the walk, so an early failure shows as a
    // short count below.
    for (size_t size = sizeof(name); NvramGetNextVariableName(&size, name, &guid) == EFI_SUCCESS; size = sizeof(name)) {
      ++listed;
    }
    if (listed != state.range()) state.SkipWithError("a variable is missing");
  }
  if (state.range() == 1000) state.SetLabel("target: about 10 times EnumerateAll/100, growing linearly");
}
BENCHMARK(EnumerateAll)->Arg(100)->Arg(1000);

// Among 100 other variables, with the compactions that the updates bring about.
void UpdateVariable(benchmark::State& state) {
  BareCore core;
  Populate(core, 100);
  // Cleared after the other variables are written, so that only the updates count.
  core.BytesProgrammed = core.BytesErased = 0;
  std::vector<uint8_t> value(state.range());
  for (auto _ : state) {
    // No update repeats the value before it, even when the byte wraps from 255 to 0.
    ++value[0];
    if (IsError(NvramSetVariableCore({u"Changing", &kVendor, VARIABLE_NV_BS_RT, value.size(), value.data()}))) {
      state.SkipWithError("a write failed");
    }
  }
  const auto perUpdate = [](size_t bytes) {
    // The total is divided by the iterations: 5,000 bytes over 10 updates reports 500.
    return benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  };
  state.counters["programmed"] = perUpdate(core.BytesProgrammed);
  state.counters["erased"] = perUpdate(core.BytesErased);
  state.SetLabel("target: none named; the flash bytes per update are the figure");
}
BENCHMARK(UpdateVariable)->Arg(4)->Arg(549)->Arg(4096);

// One small write that goes onto the end of the store, as good as empty or with only a few KiB left: what a write
// costs must not grow with the room behind it.
void AppendRecord(benchmark::State& state) {
  constexpr size_t kFillerSize = 30000;
  constexpr size_t kBand = 4096;  // how far the free area may shrink before the store is loaded afresh
  const size_t free = static_cast<size_t>(state.range()) * 1024;
  const auto freeSize = [] { return gNvramState.NvStore->FreeSize(); };
  const auto set = [](const char16_t* name, const std::vector<uint8_t>& value) {
    return NvramSetVariableCore({name, &kVendor, VARIABLE_NV_BS_RT, value.size(), value.data()});
  };
  BareCore core;
  core.Start();
  // Large fillers go in while one more still leaves the target and the band. For 8 KiB that means
  // while more than 8,192 + 30,000 + 4,096 = 42,288 bytes are free.
  for (char16_t i = 0; freeSize() > free + kFillerSize + kBand; ++i) {
    set((u"Filler" + std::u16string(1, u'A' + i)).c_str(), std::vector<uint8_t>(kFillerSize));
  }
  // The last filler aims at half a band above the target: with 20,000 bytes free and 8,192 wanted
  // it holds 9,760. The condition keeps the unsigned subtraction from wrapping.
  if (freeSize() > free + kBand / 2) set(u"Filler", std::vector<uint8_t>(freeSize() - free - kBand / 2));
  if (freeSize() > free + kBand || freeSize() + kBand < free) state.SkipWithError("not filled as asked");
  const std::vector<uint8_t> prepared = BareCore::Flash;

  std::vector<uint8_t> value(4);
  for (auto _ : state) {
    // For 8 KiB this is reached below 4,096 free bytes. The band is added on the left so that
    // nothing is subtracted from an unsigned size.
    if (freeSize() + kBand < free) {
      state.PauseTiming();
      // The flash is put back before the core starts, since the start loads the store from it.
      // Both stay out of the timing.
      BareCore::Flash = prepared;
      core.Start();
      state.ResumeTiming();
    }
    ++value[0];
    if (IsError(set(u"Appended", value))) state.SkipWithError("a write failed");
  }
  if (state.range() == 140) state.SetLabel("target: at most 1.2 times AppendRecord/8");
}
BENCHMARK(AppendRecord)->Arg(8)->Arg(140);

}  // namespace
