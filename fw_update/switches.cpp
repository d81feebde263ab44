#include "fw_update/switches.h"

#include "lib/hob.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "uefi/event_groups.h"

namespace {

constexpr char16_t kKeepDmiName[] = u"KeepDmi";
constexpr char16_t kNoIdName[] = u"NoId";

// Each of them waives a safety check of the next update, so they are stored for boot services only, and the variable
// services take them only until ReadyToBoot. A copy in another form they delete when they start.
EFI_STATUS WriteSwitch(const char16_t* name, const EFI_GUID& vendor, uint8_t value) {
  return WriteVariable(name, vendor, VARIABLE_NV_BS, BytesOf(value));
}

template <typename T>
T ReadSwitch(const char16_t* name, const EFI_GUID& vendor, T fallback) {
  return ReadVariable<T>(name, vendor).ValueOr(fallback);
}

}  // namespace

uint8_t FwUpdateGetNoWrite() { return gUpdate.NoWrite; }
void FwUpdateSetNoWrite(uint8_t value) { gUpdate.NoWrite = value; }

EFI_STATUS FwUpdateSetKeepDmi(uint8_t value) {
  gUpdate.KeepDmi = value != 0;
  return WriteSwitch(kKeepDmiName, gKeepDmiVariableGuid, value);
}

EFI_STATUS FwUpdateSetNoId(FW_ID_CHECK value) {
  if (value != FW_ID_CHECK::Whole) return WriteSwitch(kNoIdName, gNoIdVariableGuid, std::to_underlying(value));
  RETURN_IF_ERROR(ReadVariable<FW_ID_CHECK>(kNoIdName, gNoIdVariableGuid).Status());
  return DeleteVariable(kNoIdName, gNoIdVariableGuid);
}

EFI_STATUS FwUpdateReadOptions(const WorkUnit&) {
  gUpdate.KeepDmi = ReadSwitch<uint8_t>(kKeepDmiName, gKeepDmiVariableGuid, gUpdate.KeepDmi) != 0;
  gUpdate.NoId = ReadSwitch<FW_ID_CHECK>(kNoIdName, gNoIdVariableGuid, gUpdate.NoId);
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
