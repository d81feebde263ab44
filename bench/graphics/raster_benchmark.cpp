// Full-frame operations, each beside what it should keep up with: pixman's OVER for blending, and memcpy for copying
// and filling. The aim is at most 1.5 times the yardstick.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/fill.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// Random alpha too, so that neither side can skip opaque or transparent runs.
struct Frame {
  explicit Frame(uint32_t seed) { std::ranges::generate(Pixels, std::mt19937(seed)); }

  pixman_image_t* ForPixman() {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, Pixels.data(), kWidth * sizeof(GUI_COLOUR));
  }

  std::vector<GUI_COLOUR> Pixels = std::vector<GUI_COLOUR>(size_t{kWidth} * kHeight);
  GUI_BITMAP Bitmap = {kWidth, kHeight, Pixels.data()};
};

// The label names the yardstick, whose figure the report sets beside this one.
template <typename Operation>
void Measure(benchmark::State& state, const char* label, Operation operation) {
  state.SetLabel(label);
  Frame target(1);
  Frame source(2);
  for ([[maybe_unused]] auto iteration : state) {
    operation(target, source);
    benchmark::DoNotOptimize(target.Pixels.data());
    benchmark::ClobberMemory();
  }
}

void Blit(benchmark::State& state, GUI_BLIT_MODE mode) {
  const char* label =
      mode == GUI_BLIT_BLEND ? "target: at most 1.5 times PixmanOver" : "target: at most 1.5 times Memcpy";
  Measure(state, label,
          [mode](Frame& to, Frame& from) { GfxBlit(&to.Bitmap, &from.Bitmap, 0, 0, 0, 0, 0, 0, mode, nullptr); });
}

void PixmanOver(benchmark::State& state) {
  Measure(state, "", [](Frame& to, Frame& from) {
    pixman_image_t* target = to.ForPixman();
    pixman_image_t* source = from.ForPixman();
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(source);
    pixman_image_unref(target);
  });
}

void OpaqueFill(benchmark::State& state) {
  Measure(state, "target: at most 1.5 times Memcpy",
          [](Frame& to, Frame&) { GfxFillRect(&to.Bitmap, nullptr, 0xFF123456); });
}

void Memcpy(benchmark::State& state) {
  Measure(state, "", [](Frame& to, Frame& from) {
    std::memcpy(to.Pixels.data(), from.Pixels.data(), to.Pixels.size() * sizeof(GUI_COLOUR));
  });
}

BENCHMARK_CAPTURE(Blit, Blend, GUI_BLIT_BLEND)->Unit(benchmark::kMicrosecond);
BENCHMARK(PixmanOver)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Blit, Copy, GUI_BLIT_COPY)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpaqueFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
