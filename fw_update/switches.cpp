#include "fw_update/switches.h"

#include "lib/hob.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "uefi/event_groups.h"

namespace {

constexpr char16_t kKeepDmiName[] = u"KeepDmi";
constexpr char16_t kNoIdName[] = u"NoId";

}  // namespace

uint8_t FwUpdateGetNoWrite() { return gUpdate.NoWrite; }
void FwUpdateSetNoWrite(uint8_t value) { gUpdate.NoWrite = value; }

EFI_STATUS FwUpdateSetKeepDmi(uint8_t value) {
  gUpdate.KeepDmi = value != 0;
  return WriteVariable(kKeepDmiName, gKeepDmiVariableGuid, VARIABLE_NV_BS_RT, BytesOf(value));
}

EFI_STATUS FwUpdateSetNoId(FW_ID_CHECK value) {
  if (value != FW_ID_CHECK::Whole)
    return WriteVariable(kNoIdName, gNoIdVariableGuid, VARIABLE_NV_BS_RT, BytesOf(value));
  RETURN_IF_ERROR(ReadVariable<FW_ID_CHECK>(kNoIdName, gNoIdVariableGuid).Status());
  return DeleteVariable(kNoIdName, gNoIdVariableGuid);
}

EFI_STATUS FwUpdateReadOptions(const WorkUnit&) {
  gUpdate.KeepDmi = ReadVariable<uint8_t>(kKeepDmiName, gKeepDmiVariableGuid).ValueOr(gUpdate.KeepDmi) != 0;
  gUpdate.NoId = ReadVariable<FW_ID_CHECK>(kNoIdName, gNoIdVariableGuid).ValueOr(gUpdate.NoId);
  gUpdate.BootMode = GetBootMode();
  return EFI_SUCCESS;
}

void FwUpdateRevokeNoId() {
  if (gUpdate.NoId == FW_ID_CHECK::Family || gUpdate.NoId == FW_ID_CHECK::None) {
    DeleteVariable(kNoIdName, gNoIdVariableGuid);
  }
}

bool FwUpdateCallBoardHook() {
  if (const auto* hook = FindProtocol<FW_UPDATE_BOARD_HOOK_PROTOCOL>(gFwUpdateBoardHookProtocolGuid)) hook->OnUpdate();
  return false;
}

void FwUpdateColdReset() { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

namespace {

// Drivers arm their wake sources when they hear that the boot is about to go on.
void FwUpdateShutdown() {
  SignalEventGroup(gEfiEventReadyToBootGuid);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void FwUpdatePowerOff() { FwUpdateShutdown(); }
