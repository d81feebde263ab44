// How long the update page's archive step takes when many directory entries name one member: it should cost about what
// one entry does, whether the member is too large to be an image or has an image's size and a wrong checksum.
#include <benchmark/benchmark.h>

#include <string>

#include "gui/pages/update/tests/zip_maker.h"
#include "gui/pages/update/zip_archive.h"
#include "platform/host/unattended_computer.h"

namespace {

// What the board's flash service accepts.
bool HasAnImagesSize(uint64_t size) { return size >= 64 * KiB && size <= 65 * MiB; }

std::vector<uint8_t> ArchiveNamingOneMember(size_t memberSize, bool damaged, size_t entries) {
  const std::vector<uint8_t> member(memberSize);
  ZipMaker zip;
  zip.Repeat(zip.Add("bios.bin", member, damaged), entries - 1);
  return zip.Finish();
}

void Measure(benchmark::State& state, size_t memberSize, bool damaged, const char* target) {
  static const host::UnattendedComputer computer({.Only = {"none"}});
  const size_t entries = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t> archive = ArchiveNamingOneMember(memberSize, damaged, entries);
  for ([[maybe_unused]] auto _ : state) {
    if (ExtractFirstZipEntry(archive, HasAnImagesSize)) state.SkipWithError("a member came out");
  }
  state.counters["archive, KiB"] = static_cast<double>(archive.size()) / KiB;
  if (entries > 1) state.SetLabel(target);
}

// Larger than any image, so that no entry is taken.
void ArchiveWithALargeMember(benchmark::State& state) {
  Measure(state, 77 * MiB, false, "target: at most 2 times ArchiveWithALargeMember/1");
}
BENCHMARK(ArchiveWithALargeMember)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// Of an image's size, and unpacked only to fail its checksum.
void ArchiveWithADamagedMember(benchmark::State& state) {
  Measure(state, 64 * MiB, true, "target: at most 2 times ArchiveWithADamagedMember/1");
}
BENCHMARK(ArchiveWithADamagedMember)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
