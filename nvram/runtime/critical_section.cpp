#include "nvram/runtime/critical_section.h"

#include "lib/hardware.h"
#include "lib/module.h"
#include "nvram/runtime/front_end.h"
#include "record/pcd_tokens.h"

namespace {

constexpr uint16_t kMasterMaskPort = 0x21;
constexpr uint16_t kSlaveMaskPort = 0xA1;
constexpr uint8_t kAllLinesMasked = 0xFF;

constexpr uint64_t kFchSmiControl = 0x29B;
constexpr uint8_t kSmiHeldOff = 0x80;
constexpr uint64_t kFchSmiSources = 0x2B2;
constexpr uint8_t kSmiSourceEnabled = 0x40;

constexpr uint64_t kHpetConfiguration = 0xFED00010;  // physical, as it is only used while boot services last
constexpr uint64_t kHpetEnabled = 0x1;

constexpr uint32_t kSignature = Signature("_CS_");

struct NVRAM_CRITICAL_SECTION {
  uint32_t Signature = kSignature;
  bool Entered = false;
  bool RestoreFch = false;  // SMIs were not already held off
  uint8_t SavedMasterMask = 0;
  uint8_t SavedSlaveMask = 0;
  uint8_t SavedSmiSources = 0;
  uint64_t SavedHpetConfiguration = 0;
};

constinit NVRAM_CRITICAL_SECTION gSection;
constinit uint64_t gFchBase = 0xFED80000;

constinit bool gStopsHpet = false;

void HoldOffSmis() {
  gSection.RestoreFch = !(MmioRead8(gFchBase + kFchSmiControl) & kSmiHeldOff);
  gSection.SavedSmiSources = MmioRead8(gFchBase + kFchSmiSources);
  if (gSection.SavedSmiSources & kSmiSourceEnabled) {
    MmioWrite8(gFchBase + kFchSmiSources, gSection.SavedSmiSources & ~kSmiSourceEnabled);
  }
  MmioModify8(gFchBase + kFchSmiControl, 0, kSmiHeldOff);
}

void RestoreSmis() {
  // Whoever held SMIs off before us is left to switch both bits back.
  if (!gSection.RestoreFch) return;
  if (gSection.SavedSmiSources & kSmiSourceEnabled) MmioModify8(gFchBase + kFchSmiSources, 0, kSmiSourceEnabled);
  MmioModify8(gFchBase + kFchSmiControl, kSmiHeldOff, 0);
}

void StopHpet() {
  const uint64_t configuration = MmioRead64(kHpetConfiguration);
  gSection.SavedHpetConfiguration = configuration;
  if (configuration & kHpetEnabled) MmioWrite64(kHpetConfiguration, configuration & ~kHpetEnabled);
}

void RestoreHpet() {
  if ((MmioRead64(kHpetConfiguration) ^ gSection.SavedHpetConfiguration) & kHpetEnabled) {
    MmioWrite64(kHpetConfiguration, gSection.SavedHpetConfiguration);
  }
}

}  // namespace

void CsInitialize() { gStopsHpet = PcdGet(PCD_STOP_HPET_IN_VARIABLE_CALLS); }

EFI_STATUS CsEnter() {
  if (gSection.Signature != kSignature) return EFI_INVALID_PARAMETER;
  if (gSection.Entered) return EFI_ACCESS_DENIED;

  gSection.SavedMasterMask = IoRead8(kMasterMaskPort);
  gSection.SavedSlaveMask = IoRead8(kSlaveMaskPort);
  IoWrite8(kMasterMaskPort, kAllLinesMasked);
  IoWrite8(kSlaveMaskPort, kAllLinesMasked);
  if (!gFrontEnd.WritesThroughSmm) HoldOffSmis();
  if (gStopsHpet) StopHpet();
  gSection.Entered = true;
  return EFI_SUCCESS;
}

EFI_STATUS CsLeave() {
  if (gSection.Signature != kSignature) return EFI_INVALID_PARAMETER;
  if (!gSection.Entered) return EFI_NOT_STARTED;

  gSection.Entered = false;
  if (!gFrontEnd.WritesThroughSmm) RestoreSmis();
  if (gStopsHpet) RestoreHpet();
  IoWrite8(kMasterMaskPort, gSection.SavedMasterMask);
  IoWrite8(kSlaveMaskPort, gSection.SavedSlaveMask);
  return EFI_SUCCESS;
}

void CsExitBootServicesNotify() { gStopsHpet = false; }

void CsConvertFchPointer() { ConvertAddress(gFchBase); }
