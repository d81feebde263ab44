// Stores arbitrary variables of the ones that the CBS/AOD setup driver reads, and lets it bring the records in step.
// Whatever their sizes and contents, it must keep to their bytes.
//
// An input is a processor choice byte (family 19h or 1Ah), then chunks: a variable number byte, a u16 length and that
// many bytes.
#include <vector>

#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/processor.h"
#include "platform/host/unattended_computer.h"
#include "protocol/cbs_setup.h"
#include "record/cbs_records.h"
#include "record/setup_data.h"

namespace {

struct Name {
  const char16_t* Text;
  const EFI_GUID* Vendor;
};

constexpr Name kNames[] = {
    {kSetupVariableName, &gSetupVariableGuid},       {kAodVariableRpl, &gAodVariableGuid},
    {kAodCoreInfoVariable, &gAodVariableGuid},       {kX3dModeVariable, &gX3dModeVariableGuid},
    {kX3dModeChoiceVariable, &gX3dModeVariableGuid}, {kCbsVariableRpl, &gCbsVariableGuid},
};

// The build for both families is loaded; which mapper runs follows the processor's signature at each call. A reset
// would unload the drivers, which a fuzzer's coverage cannot follow, so the PHX build's own steps are left to the
// tests.
constexpr uint32_t kSignatures[] = {0x00A60F12, 0x00B40F40};
constexpr size_t kChunkHeader = 3;

host::UnattendedComputer& ComputerFor(uint8_t choice) {
  static host::UnattendedComputer computer({.Board = {.Threads = 32}});
  computer.Board().Get<Processor>().Signature = kSignatures[choice % std::size(kSignatures)];
  return computer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::UnattendedComputer& computer = ComputerFor(data[0]);
  std::vector<const Name*> written;
  computer.Call([&] {
    for (size_t at = 1; at + kChunkHeader <= size;) {
      const Name& name = kNames[data[at] % std::size(kNames)];
      const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - kChunkHeader);
      WriteVariable(name.Text, *name.Vendor, VARIABLE_NV_BS_RT, ByteView(data + at + kChunkHeader, length));
      written.push_back(&name);
      at += kChunkHeader + length;
    }
    if (const auto* cbs = FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid)) cbs->CbsSync();
    for (const Name* name : written) DeleteVariable(name->Text, *name->Vendor);
  });
  return 0;
}
