#include "cpu_config/cbs/x3d.h"

#include "cpu_config/cbs/driver.h"
#include "lib/hardware.h"
#include "lib/hob.h"
#include "lib/variables.h"
#include "record/cbs_records.h"

namespace {

// The system management network, behind an index and a data register of the root complex.
constexpr uint32_t kSmnIndex = PciAddress(0, 0, 0, 0xB8);
constexpr uint32_t kSmnData = PciAddress(0, 0, 0, 0xBC);
constexpr uint32_t kSmnDiePresence = 0x5D3BC;
constexpr uint32_t kDiePresentBits[] = {1U << 22, 1U << 23};
constexpr unsigned kCcdShift = 25;

// What a mode variable that is not stored reads as.
constexpr uint8_t kNotStored = 0xFF;
// The core information's CCD mask, the record's narrower one, and the present cores that a core mask can name.
constexpr size_t kCcdMaskBits = 8 * sizeof(AOD_CORE_INFO::CcdMask);
constexpr uint32_t kAodCcdMask = 0xFF;
constexpr size_t kCoreMaskBits = 8;

struct X3dProbe {
  uint32_t Signature;
  uint32_t Register;
  uint32_t StackedCacheBits;
};
constexpr X3dProbe kProbes[] = {
    {CBS_SIGNATURE_FAMILY19_MODEL6X, 0x30081CE0, 0x07800000},
    {CBS_SIGNATURE_FAMILY1A_MODEL4X, 0x304A0064, 0x1C000000},
};

// The board controller's index and data ports, and its register that the mode choice clears.
constexpr uint16_t kBoardIndexPort = 0xA68;
constexpr uint16_t kBoardDataPort = 0xA69;
constexpr uint8_t kBoardModeRegister = 0x5F;

uint32_t SmnRead(uint32_t address) {
  PciWrite32(kSmnIndex, address);
  return PciRead32(kSmnData);
}

Result<uint8_t> ReadModeVariable(const char16_t* name, uint32_t* attributes) {
  return ReadVariable<uint8_t>(name, gX3dModeVariableGuid, attributes);
}

void WriteModeVariable(const char16_t* name, uint32_t attributes, uint8_t value) {
  WriteVariable(name, gX3dModeVariableGuid, attributes, BytesOf(value));
}

}  // namespace

Result<AOD_CORE_INFO> AodReadCoreInfo() {
  if (Result<AOD_CORE_INFO> info = ReadVariable<AOD_CORE_INFO>(kAodCoreInfoVariable, gAodVariableGuid)) return info;
  const ByteView hob = TRY(FindGuidHob(gAodVariableGuid));
  AOD_CORE_INFO info{};
  if (hob.size() < sizeof info) return Fail(EFI_NOT_FOUND);
  CopyBytes(MutableBytesOf(info), hob);
  return info;
}

namespace {

size_t CcdLimit(const AOD_CORE_INFO& info) {
  return info.CcdCount < AOD_CORE_INFO_CCDS ? info.CcdCount : AOD_CORE_INFO_CCDS;
}
size_t CoreLimit(const AOD_CORE_INFO& info) {
  return info.CoresPerCcd < AOD_CORE_INFO_CORES ? info.CoresPerCcd : AOD_CORE_INFO_CORES;
}
bool IsPresent(const AOD_CORE_INFO& info, size_t ccd) { return ccd < kCcdMaskBits && (info.CcdMask >> ccd & 1) != 0; }

// Only the first present CCD's cores run.
void KeepFirstCcd(AOD_CORE_INFO& info) {
  bool first = true;
  for (size_t ccd = 0; ccd < AOD_CORE_INFO_CCDS; ++ccd) {
    if (!IsPresent(info, ccd)) continue;
    if (!std::exchange(first, false)) {
      for (AOD_CORE_STATE& core : info.Cores[ccd]) {
        if (core != AOD_CORE_ABSENT) core = AOD_CORE_OFF;
      }
    }
  }
}

void RunAllCores(AOD_CORE_INFO& info) {
  for (size_t ccd = 0; ccd < AOD_CORE_INFO_CCDS; ++ccd) {
    if (!IsPresent(info, ccd)) continue;
    for (AOD_CORE_STATE& core : info.Cores[ccd]) {
      if (core != AOD_CORE_ABSENT) core = AOD_CORE_ON;
    }
  }
}

// A mask has a bit for each of the first eight present cores; the seventh CCD's mask is the last before the mode
// switch, so later CCDs get none.
void CopyCoreMasks(const AOD_CORE_INFO& info, AodRecord& aod) {
  aod.Set(AodField::CoresPerCcd, info.CoresPerCcd);
  aod.Set(AodField::CcdMask, info.CcdMask & kAodCcdMask);
  aod.Set(AodField::CcdCount, info.CcdCount);
  aod.Set(AodField::CoresDisabled, 0);
  const uint32_t presence = aod.Get(AodField::CcdMask);
  for (size_t ccd = 0; ccd < CcdLimit(info) && ccd < AOD_CORE_MASK_COUNT; ++ccd) {
    if ((presence >> ccd & 1) == 0) continue;
    aod.Set(AodField::CoreMasks, 0, ccd);
    uint32_t mask = 0;
    for (size_t core = 0, present = 0; core < CoreLimit(info); ++core) {
      if (info.Cores[ccd][core] == AOD_CORE_ABSENT) continue;
      if (info.Cores[ccd][core] == AOD_CORE_OFF && present < kCoreMaskBits) {
        mask |= 1U << present;
        aod.Set(AodField::CoresDisabled, 1);
      }
      ++present;
    }
    aod.Set(AodField::CoreMasks, mask, ccd);
  }
}

// As the masks would carry the map: some core runs when none is off, or one of the CCDs that get a mask keeps a present
// core that is not off or that its mask cannot name.
bool LeavesACoreRunning(const AOD_CORE_INFO& info) {
  bool anyOff = false;
  for (size_t ccd = 0; ccd < CcdLimit(info) && ccd < AOD_CORE_MASK_COUNT; ++ccd) {
    if ((info.CcdMask & kAodCcdMask) >> ccd & 1) {
      for (size_t core = 0, present = 0; core < CoreLimit(info); ++core) {
        const AOD_CORE_STATE state = info.Cores[ccd][core];
        if (state == AOD_CORE_ABSENT) continue;
        if (state != AOD_CORE_OFF || present >= kCoreMaskBits) return true;
        anyOff = true;
        ++present;
      }
    }
  }
  return !anyOff;
}

}  // namespace

bool CbsDetectX3dCcd(uint32_t signature) {
  const X3dProbe* probe = nullptr;
  for (const X3dProbe& candidate : kProbes) {
    if (candidate.Signature == signature) probe = &candidate;
  }
  if (probe == nullptr) return false;
  const uint32_t presence = SmnRead(kSmnDiePresence);
  for (uint32_t ccd = 0; ccd < std::size(kDiePresentBits); ++ccd) {
    if ((presence & kDiePresentBits[ccd]) == 0) continue;
    if ((SmnRead(ccd << kCcdShift | probe->Register) & probe->StackedCacheBits) != 0) return true;
  }
  return false;
}

void AodApplyX3dCoreMode(AodRecord& aod) {
  uint32_t modeAttributes = VARIABLE_NV_BS_RT;
  uint32_t choiceAttributes = VARIABLE_NV_BS_RT;
  const Result<uint8_t> mode = ReadModeVariable(kX3dModeVariable, &modeAttributes);
  Result<uint8_t> choice = Fail(EFI_NOT_FOUND);
  if (!mode) choice = ReadModeVariable(kX3dModeChoiceVariable, &choiceAttributes);
  if (!mode && !choice) return;
  const uint8_t k = mode.ValueOr(kNotStored);
  const uint8_t v = choice.ValueOr(kNotStored);

  Result<AOD_CORE_INFO> info = AodReadCoreInfo();
  if (!info) return;

  // The switch goes into the variable that was read; the map, changed for the new mode, must still run a core.
  const bool byMode = k != kNotStored;
  uint8_t written = 0;
  if (aod.Is(AodField::CoreMode, kCoreModeFirstCcd)) {
    if (k == kCoreModeAllCcds) {
      written = kCoreModeFirstCcd;
    } else if (k == kNotStored && v == (X3D_CHOICE_PENDING | X3D_CHOICE_V_CACHE)) {
      written = X3D_CHOICE_V_CACHE;
    } else {
      return;
    }
    KeepFirstCcd(*info);
  } else if (aod.Is(AodField::CoreMode, kCoreModeAllCcds)) {
    const uint8_t tested = v & X3D_CHOICE_TEST_MASK;
    if (k == kCoreModeFirstCcd) {
      written = kCoreModeAllCcds;
    } else if (k == kNotStored && tested >= X3D_CHOICE_PENDING &&
               tested <= (X3D_CHOICE_PENDING | SETUP_CORE_MODE_PERFORMANCE)) {
      written = v & ~X3D_CHOICE_PENDING;
    } else {
      return;
    }
    RunAllCores(*info);
  } else {
    return;
  }
  if (!LeavesACoreRunning(*info)) return;
  WriteModeVariable(byMode ? kX3dModeVariable : kX3dModeChoiceVariable, byMode ? modeAttributes : choiceAttributes,
                    written);
  CopyCoreMasks(*info, aod);
}

void CbsApplyModeChoice(const SETUP_DATA& setup, AodRecord& aod) {
  uint32_t attributes = VARIABLE_NV_BS_RT;
  const Result<uint8_t> stored = ReadModeVariable(kX3dModeChoiceVariable, &attributes);
  if (!stored) return;
  uint8_t v = *stored;
  IoWrite8(kBoardIndexPort, kBoardModeRegister);
  IoWrite8(kBoardDataPort, 0);

  const bool isVCache = (v & X3D_CHOICE_MASK) == X3D_CHOICE_V_CACHE;
  const bool manualTuning = setup.BaseClock != 0 || setup.ClockGenOption == 0 || setup.CpuFrequency != 0 ||
                            setup.CoreFrequency[0] != 0 || setup.CoreFrequency[1] != 0 || setup.CoreFrequency[2] != 0 ||
                            setup.CoreFrequency[3] != 0 || setup.CpuVoltage != 0;
  if (manualTuning) {
    if (isVCache) aod.Set(AodField::CoreMode, kCoreModeAllCcds);
    v = isVCache ? X3D_CHOICE_PENDING : 0;
    WriteModeVariable(kX3dModeChoiceVariable, attributes, v);
    WriteModeVariable(kX3dSwitchControlVariable, VARIABLE_NV_BS_RT, X3D_SWITCH_CONTROL_ALL);
    return;
  }
  const uint8_t m = setup.CoreMode;
  if (v == X3D_CHOICE_RESET) {
    v = 0;
  } else if (m <= SETUP_CORE_MODE_PERFORMANCE) {
    v = isVCache ? X3D_CHOICE_PENDING + m : m;
  } else if (m == SETUP_CORE_MODE_V_CACHE) {
    v = isVCache ? X3D_CHOICE_V_CACHE : X3D_CHOICE_PENDING | X3D_CHOICE_V_CACHE;
  } else {
    v = m;
  }
  WriteModeVariable(kX3dModeChoiceVariable, attributes, v);
  WriteModeVariable(kX3dSwitchControlVariable, VARIABLE_NV_BS_RT, X3D_SWITCH_CONTROL_ALL);
  aod.Set(AodField::CoreMode, m == SETUP_CORE_MODE_V_CACHE ? kCoreModeFirstCcd : kCoreModeAllCcds);
}
