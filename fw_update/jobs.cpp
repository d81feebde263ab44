#include "fw_update/jobs.h"

#include <algorithm>

#include "fw_update/pages.h"
#include "fw_update/strings.h"
#include "fw_update/switches.h"
#include "fw_update/verify/carry_over.h"
#include "fw_update/verify/checks.h"
#include "fw_update/verify/signed_update.h"
#include "fw_update/write/flash_writer.h"
#include "fw_update/write/passwords.h"
#include "lib/protocols.h"
#include "protocol/flash_access.h"

constinit UpdateState gUpdate;

namespace {

// The caller's pace makes a delay of them, in which the message can be read.
constexpr uint32_t kRebootWaitUnits = 200;

// An image of another size is refused long before these units run; the limit only keeps the total from wrapping.
uint32_t FwUpdateCountImageChunks(FW_UPDATE_CONTEXT& context) {
  return std::min<uint64_t>(context.ImageSize, UINT32_MAX) / kChunkSize;
}

uint32_t FwUpdateClearNewImageRefs(FW_UPDATE_CONTEXT&) {
  gUpdate.NewImage.reset();
  return 1;
}

uint32_t FwUpdateClearFlashRefs(FW_UPDATE_CONTEXT&) {
  gUpdate.Running.reset();
  return 1;
}

uint32_t FwUpdateResetByteSum(FW_UPDATE_CONTEXT&) {
  gUpdate.ByteSum = 0;
  return 1;
}

uint32_t FwUpdateCountRebootWait(FW_UPDATE_CONTEXT&) { return kRebootWaitUnits; }

// The work of a step that needs both scans behind it.
template <auto Step>
EFI_STATUS OnImages(const WorkUnit& unit) {
  if (!gUpdate.NewImage || !gUpdate.Running) return EFI_UNSUPPORTED;
  const ImagePair images = {*gUpdate.NewImage, *gUpdate.Running};
  if constexpr (requires { Step(images); }) {
    return Step(images);
  } else {
    return Step(images, unit.Index);
  }
}

EFI_STATUS DescribeImage(const ImagePair&) {
  FwUpdateWriteFileInfoStrings();
  return EFI_SUCCESS;
}

EFI_STATUS AcceptImage(const ImagePair& images) {
  gUpdate.VerifiedImage = images.New.Bytes.InPlace(kWholeImage).data();
  return EFI_SUCCESS;
}

constexpr FW_UPDATE_STEP kVerifySteps[] = {
    {.Work = FwUpdateReadOptions},
    {.Work = FwUpdateScanNewImage, .Count = FwUpdateClearNewImageRefs},
    // Not the file's fault: the flash has lost its records, as a write cut short in the identity block leaves it.
    {.Work = FwUpdateScanCurrentFlash, .Count = FwUpdateClearFlashRefs, .FailStringId = STR_FLASH_UNREADABLE},
    {.Work = OnImages<FwUpdateCheckBiosId>, .FailStringId = STR_WRONG_BOARD},
    {.Work = OnImages<FwUpdateCheckToolVersion>, .FailStringId = STR_TOOL_OUTDATED},
    {.Work = OnImages<FwUpdateCheckImageVersion>, .FailStringId = STR_IMAGE_OUTDATED},
    {.Work = OnImages<FwUpdateCheckRegionSums>},
    {.Work = OnImages<FwUpdateSignedPrepare>},
    {.Work = OnImages<FwUpdateSignedCheckState>},
    {.Work = OnImages<FwUpdateSignedLoadChunk>, .Count = FwUpdateCountImageChunks},
    {.Work = OnImages<FwUpdateSignedSetUpdateType>},
    {.Work = OnImages<FwUpdateSignedFinish>},
    {.Work = OnImages<FwUpdateAddByteSum>, .Count = FwUpdateResetByteSum},
    {.Work = OnImages<FwUpdatePreserveFiles>, .FailStringId = STR_TOOL_OUTDATED},
    {.Work = OnImages<FwUpdateCheckOemId>, .FailStringId = STR_WRONG_OEM},
    {.Work = OnImages<FwUpdateCopyRegionType7>, .FailStringId = STR_TOOL_OUTDATED},
    {.Work = OnImages<FwUpdateCopyRegionType10>, .FailStringId = STR_TOOL_OUTDATED},
    {.FailStringId = STR_WRONG_SIZE},
    {.Work = OnImages<FwUpdateValidateImage>},
    {.Work = OnImages<FwUpdateBuildBlockLists>},
    {.Work = OnImages<FwUpdateSkipLockedRegion>, .FailStringId = STR_SETTINGS_IN_THE_WAY},
    {.Work = OnImages<FwUpdateApplyNoWritePolicy>},
    {.Work = OnImages<DescribeImage>},
    {.Work = OnImages<AcceptImage>},
};
static_assert(std::size(kVerifySteps) <= StepEngine::kMaxSteps);

constexpr FW_UPDATE_STEP kWriteSteps[] = {
    {},
    {.Work = FwUpdateLockPowerButton},
    {.Work = FwUpdateSaveEngineSetup},
    {.Work = FwUpdateWriteUnitSmm, .Count = FwUpdateCountSmmWrite},
    {.Work = FwUpdateWriteUnitSpi, .Count = FwUpdateCountSpiWrite},
    {.Work = FwUpdateRestoreEngineSetup},
    {},
};

uint32_t FwUpdateCountSetImageSize(FW_UPDATE_CONTEXT& context) {
  context.ImageSize = FW_IMAGE_SIZE;
  return 1;
}

// Where each chunk of the running firmware is read from.
constinit FW_UPDATE_BLOCK gReadList[kChunksPerImage] = {};

// Without a buffer there is nowhere to read into.
EFI_STATUS FwUpdateBuildReadList(const WorkUnit& unit) {
  for (uint32_t n = 0; n < kChunksPerImage; ++n) {
    gReadList[n] = {.Action = FW_BLOCK_ACTION::Write, .Address = FW_IMAGE_WINDOW + uint64_t{n} * kChunkSize};
  }
  return unit.Context.ImageBuffer != nullptr ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS FwUpdateReadChunk(const WorkUnit& unit) {
  const FW_UPDATE_BLOCK& block = gReadList[unit.Index];
  if (block.Action != FW_BLOCK_ACTION::Write) return EFI_NOT_READY;
  return TRY(LocateProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid))
      ->Read(block.Address, kChunkSize, static_cast<uint8_t*>(unit.Context.ImageBuffer) + unit.Index * kChunkSize);
}

constexpr FW_UPDATE_STEP kSaveSteps[] = {
    {.Work = FwUpdateScanCurrentFlash, .Count = FwUpdateClearFlashRefs},
    {.Count = FwUpdateCountSetImageSize},
    {.Work = FwUpdateBuildReadList},
    {.Work = FwUpdateReadChunk, .Count = FwUpdateCountImageChunks},
};

EFI_STATUS Reset(const WorkUnit&) {
  FwUpdateColdReset();
  return EFI_DEVICE_ERROR;
}

constexpr FW_UPDATE_STEP kRebootSteps[] = {
    {.Count = FwUpdateCountRebootWait},
    {.Work = Reset},
};

}  // namespace

constinit StepEngine gVerifyJob = {.Steps = kVerifySteps,
                                   .OkStringId = STR_VERIFYING_FILE,
                                   .FailStringId = STR_INVALID_IMAGE,
                                   .OnPrepare = [] { gUpdate = {}; },
                                   .OnFailure = FwUpdateRevokeNoId};
constinit StepEngine gWriteJob = {.Steps = kWriteSteps, .OkStringId = STR_UPDATING, .FailStringId = STR_UPDATE_FAILED};
constinit StepEngine gSaveJob = {.Steps = kSaveSteps, .OkStringId = STR_SAVING, .FailStringId = STR_SAVE_FAILED};
constinit StepEngine gRebootJob = {.Steps = kRebootSteps, .OkStringId = STR_RESETTING, .FailStringId = STR_RESETTING};

EFI_STATUS FwUpdateVerifyPrepare(FW_UPDATE_CONTEXT* context) { return gVerifyJob.CountUnits(context); }
EFI_STATUS FwUpdateVerifyStep(FW_UPDATE_CONTEXT* context) { return gVerifyJob.RunUnit(context); }
EFI_STATUS FwUpdateVerifyFinish(FW_UPDATE_CONTEXT* context) { return gVerifyJob.Finish(context); }
EFI_STATUS FwUpdateWritePrepare(FW_UPDATE_CONTEXT* context) { return gWriteJob.CountUnits(context); }
EFI_STATUS FwUpdateWriteStep(FW_UPDATE_CONTEXT* context) { return gWriteJob.RunUnit(context); }
EFI_STATUS FwUpdateWriteFinish(FW_UPDATE_CONTEXT* context) { return gWriteJob.Finish(context); }
EFI_STATUS FwUpdateSavePrepare(FW_UPDATE_CONTEXT* context) { return gSaveJob.CountUnits(context); }
EFI_STATUS FwUpdateSaveStep(FW_UPDATE_CONTEXT* context) { return gSaveJob.RunUnit(context); }
EFI_STATUS FwUpdateSaveFinish(FW_UPDATE_CONTEXT* context) { return gSaveJob.Finish(context); }
EFI_STATUS FwUpdateRebootPrepare(FW_UPDATE_CONTEXT* context) { return gRebootJob.CountUnits(context); }
EFI_STATUS FwUpdateRebootStep(FW_UPDATE_CONTEXT* context) { return gRebootJob.RunUnit(context); }
EFI_STATUS FwUpdateRebootFinish(FW_UPDATE_CONTEXT* context) { return gRebootJob.Finish(context); }
