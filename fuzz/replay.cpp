// Stands in for libFuzzer in the test build: runs a fuzz target over its seed folders, and over a few fixed mutations
// of each seed, so that the target keeps working and what it once found stays found.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Input = std::vector<uint8_t>;

constexpr int kMutationsPerSeed = 16;
constexpr size_t kBlankSeedSize = 256;

void Replay(const Input& seed) {
  LLVMFuzzerTestOneInput(seed.data(), seed.size());
  std::mt19937 random(seed.size());
  for (int round = 0; round < kMutationsPerSeed && !seed.empty(); ++round) {
    const size_t length = round % 4 == 0 ? 1 + random() % seed.size() : seed.size();
    Input input(seed.data(), seed.data() + length);
    for (int change = 0; change <= round; ++change) input[random() % length] = static_cast<uint8_t>(random());
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  Replay(Input(kBlankSeedSize));
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      std::fprintf(stderr, "%s\n", entry.path().c_str());
      std::ifstream file(entry.path(), std::ios::binary);
      Replay(Input(std::istreambuf_iterator<char>(file), {}));
    }
  }
}
