// Runs a table of steps one unit at a time, and tells the setup engine how far it has come.
#pragma once

#include "fw_update/update_state.h"

inline uint32_t FwUpdateCountOne(FW_UPDATE_CONTEXT&) { return 1; }
// No step has anything to clean up yet.
inline EFI_STATUS FwUpdateStepNop(FW_UPDATE_CONTEXT&) { return EFI_SUCCESS; }

struct FW_UPDATE_STEP {
  EFI_STATUS (*Work)(const WorkUnit& unit) = nullptr;  // null: the units only pass
  uint32_t (*Count)(FW_UPDATE_CONTEXT& context) = FwUpdateCountOne;
  EFI_STATUS (*Finish)(FW_UPDATE_CONTEXT& context) = FwUpdateStepNop;
  uint16_t FailStringId = 0;  // in place of the job's
};

struct StepEngine {
  static constexpr size_t kMaxSteps = 24;

  // Lays the steps' units end to end; each job's prepare slot.
  EFI_STATUS CountUnits(FW_UPDATE_CONTEXT* context);
  // Runs the current unit; each job's step slot. EFI_NOT_FOUND when no unit is left.
  EFI_STATUS RunUnit(FW_UPDATE_CONTEXT* context) const;
  EFI_STATUS Finish(FW_UPDATE_CONTEXT* context) const;

  std::span<const FW_UPDATE_STEP> Steps;
  uint16_t OkStringId;
  uint16_t FailStringId;
  void (*OnPrepare)() = nullptr;
  void (*OnFailure)() = nullptr;
  uint32_t EndUnits[kMaxSteps] = {};  // where each step's units end, as last prepared
};
