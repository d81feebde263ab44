// SETUP_HOOK_PROTOCOL: where the setup engine lets the board take part in entering setup, saving and booting.
#include "lib/protocols.h"
#include "protocol/setup_engine.h"
#include "setup_services/boot_lists.h"
#include "setup_services/engine_link.h"
#include "setup_services/protocols.h"
#include "setup_services/working_copies.h"

namespace {

constexpr uint32_t kPmTimerPort = 0x808;
constexpr uint32_t kPmTimerBits = 32;

// A numeric question's row changes colour at each of these two values.
struct SETUP_QUESTION_RANGE {
  uint32_t Key;  // the question's prompt
  uint32_t Minimum;
  uint32_t Maximum;
};

constexpr SETUP_QUESTION_RANGE kQuestionRanges[] = {
    {0x396, 152400, 165400}, {0x398, 206199, 256199}, {0x39A, 330000, 360000}, {0x3B1, 120400, 140400},
    {0x3B5, 700, 900},       {0x3A7, 360000, 390000}, {0x3A9, 550000, 600000}, {0x3AF, 1300000, 1400000},
    {0x3B7, 500, 700},       {0x3B9, 500, 700},       {0x3BB, 500, 700},       {0x3BD, 500, 700},
    {0x3C7, 1000, 1500},     {0x3C9, 1000, 1500},     {0x335, 76800, 105400},  {0x336, 76800, 105400},
    {0x338, 165500, 180500}, {0x339, 270000, 280000}, {0x337, 76000, 80000},   {0x33A, 76800, 105400},
    {0x33B, 76800, 105400},  {0x33C, 76800, 105400},
};

constinit const uint32_t* gEnginePageCount = nullptr;

uint32_t SetupSvcOnSetupEnter() {
  SetupSvcClearBootDeviceList();
  SetupSvcBindEngineData();
  if (SetupSvcLoadBrowserVariables() != EFI_SUCCESS) return SETUP_HOOK_FAILED;
  if (gEnginePageCount == nullptr) {
    if (const auto* engine = FindProtocol<ENGINE_DATA_PROTOCOL>(gEngineDataProtocolGuid))
      gEnginePageCount = engine->PageCount;
  }
  SetupSvcBuildBootDeviceList();
  SetupSvcBuildBootNowList();
  return SETUP_HOOK_SUCCESS;
}

bool SetupSvcGetTimerPort(uint32_t* port, uint32_t* width) {
  *port = kPmTimerPort;
  *width = kPmTimerBits;
  return true;
}

uint32_t SetupSvcGetEngineWord() { return gEnginePageCount != nullptr ? *gEnginePageCount : 0; }

EFI_STATUS SetupSvcGetQuestionRange(uint64_t key, uint64_t* firstWord, uint64_t* minimum, uint64_t* maximum) {
  for (const SETUP_QUESTION_RANGE& range : kQuestionRanges) {
    if (range.Key != key) continue;
    if (firstWord != nullptr) *firstWord = 0;
    if (minimum != nullptr) *minimum = range.Minimum;
    if (maximum != nullptr) *maximum = range.Maximum;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// The hooks that this board has no use for.
uint32_t SetupSvcHookStubSuccess() { return SETUP_HOOK_SUCCESS; }
uint32_t SetupSvcHookStubThree() { return SETUP_HOOK_FAILED; }
uint32_t SetupSvcHookStubFour() { return SETUP_HOOK_NOT_AVAILABLE; }
bool SetupSvcHookStubFalse() { return false; }
void SetupSvcHookStubNoop() {}
EFI_STATUS SetupSvcHookUnsupported() { return EFI_UNSUPPORTED; }

}  // namespace

constinit const SETUP_HOOK_PROTOCOL kSetupHooks = {
    .OnSetupEnter = SetupSvcOnSetupEnter,
    .ApplyToBrowser = SetupSvcApplyToBrowser,
    .SaveVariables = SetupSvcSaveVariables,
    .Failing3 = {SetupSvcHookStubThree, SetupSvcHookStubThree, SetupSvcHookStubThree, SetupSvcHookStubThree},
    .Succeeding7 = {SetupSvcHookStubSuccess, SetupSvcHookStubSuccess},
    .RefreshVariables = SetupSvcRefreshVariables,
    .GetBootDeviceList = SetupSvcGetBootDeviceList,
    .SetBootDeviceList = SetupSvcSetBootDeviceList,
    .GetBootNowList = SetupSvcGetBootNowList,
    .BootNow = SetupSvcBootNow,
    .Succeeding14 = SetupSvcHookStubSuccess,
    .Failing15 = {SetupSvcHookStubThree, SetupSvcHookStubThree, SetupSvcHookStubThree},
    .GetTimerPort = SetupSvcGetTimerPort,
    .AlwaysFalse = SetupSvcHookStubFalse,
    .DoNothing = SetupSvcHookStubNoop,
    .GetEngineWord = SetupSvcGetEngineWord,
    .Failing22 = {SetupSvcHookStubThree, SetupSvcHookStubThree},
    .NotAvailable24 = SetupSvcHookStubFour,
    .Unsupported25 = {SetupSvcHookUnsupported, SetupSvcHookUnsupported, SetupSvcHookUnsupported},
    .GetQuestionRange = SetupSvcGetQuestionRange,
};
