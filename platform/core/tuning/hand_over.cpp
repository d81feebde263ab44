// What the early boot phase leaves for the tuning driver: its five HOBs, the way to the board controller and the
// memory PMICs' passwords. For setup it
// also notes which profiles the modules have.
#include "lib/variables.h"
#include "platform/core/hob_builder.h"
#include "platform/core/tuning/board_window.h"
#include "platform/core/tuning/memory_kit.h"
#include "record/memory_capabilities.h"
#include "record/pcd_tokens.h"

namespace {

// The PMIC makers' factory settings. A board with other modules sets the token to theirs.
constexpr PMIC_PASSWORD kDefaultPmicPasswords[] = {{0x5C, 0x2E}, {0x3B, 0xE1}, PMIC_PASSWORD_END};

template <typename Record>
Result<Record*> Append(const EFI_GUID& name) {
  return TRY(AppendGuidHob(name, sizeof(Record))).As<Record>();
}

}  // namespace

EFI_STATUS ModuleMain() {
  auto* state = TRY(Append<TUNE_STATE_HOB>(gTuneStateHobGuid));
  auto* timings = TRY(Append<TUNE_OC_TIMING_BLOCK>(gTuneDataHob1Guid));
  TRY(Append<TUNE_OC_EXTRA_BLOCK>(gTuneDataHob2Guid));
  auto* timingsInUse = TRY(Append<TUNE_OC_TIMING_SET>(gTuneDataHob3Guid));
  TRY(Append<TUNE_OC_EXTRA_CURRENT_BLOCK>(gTuneDataHob4Guid));
  DescribeMemoryKit(*state, *timings, *timingsInUse);
  state->Cpu.Variant = TUNE_CPU_UNKNOWN;  // the driver describes the processor itself
  RETURN_IF_ERROR(InstallBoardWindow());

  MEMORY_CAPABILITIES capabilities{};
  capabilities.HasPrimaryProfiles = 1;
  WriteVariable(kMemoryCapabilitiesVariableName, gSetupVariableGuid, VARIABLE_BS, BytesOf(capabilities));

  if (PcdGet(PCD_PMIC_PASSWORDS) != nullptr) return EFI_SUCCESS;
  return PcdSetBytes(PCD_PMIC_PASSWORDS, BytesOf(kDefaultPmicPasswords));
}
