/*
 * Boots a hosted machine with an extra module and expects that module to succeed and no file to
 * stay open on its drive, once without a folder and once with one; the console's text explains a
 * failure.
 */
#include "platform/host/hardware.h"
#include "platform/host/unicode.h"
#include "tests/harness/machine.h"
#include "tests/harness/scratch_folder.h"

namespace {

void ExpectConformance(const VolumeOptions& stick) {
  const Machine machine({.Extra = {"Conformance"}, .Volumes = {stick}});
  std::string console;
  for (const std::u16string& line : machine.Devices().Console.Lines()) console += host::ToUtf8(line);
  EXPECT_EQ(machine.ModuleStatus("Conformance"), EFI_SUCCESS) << console;
  EXPECT_EQ(machine.Drive().OpenFiles(), 0U);
}

TEST(Conformance, HoldsOnTheHostedCore) { ExpectConformance({}); }

TEST(Conformance, HoldsWithAStickOverAFolder) {
  const ScratchFolder folder;
  ExpectConformance({.Folder = folder.Path});
}

}  // namespace
