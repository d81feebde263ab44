#include "platform/engine/flash_service.h"

#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/fw_update.h"
#include "record/fw_image.h"

namespace engine {
namespace {

using enum FLASH_JOB_STATE;

constexpr uint64_t kSmallestFile = 64 * KiB;
constexpr uint64_t kLargestFile = 65 * MiB;
// The page draws between polls.
constexpr size_t kUnitsPerPoll = 16;
constexpr uint32_t kWholeProgress = 100 * 100;

// There is one at a time.
struct Job {
  FLASH_JOB Handle;
  FLASH_JOB_STATE State;
  const FW_UPDATE_JOB* Stage;  // the driver's job that is under way
  FLASH_JOB_STATE AfterStage;
  FW_UPDATE_CONTEXT Context;
  void* SaveBuffer;
};

constinit Job gJob = {};
constinit FLASH_JOB gLastHandle = 0;

const FW_UPDATE_BACKEND_PROTOCOL* Backend() {
  return FindProtocol<FW_UPDATE_BACKEND_PROTOCOL>(gFwUpdateBackendProtocolGuid);
}

bool IsCurrent(FLASH_JOB job) { return job != 0 && job == gJob.Handle; }
uint32_t EngineString(uint16_t id) { return kEngineOwnStringBit | id; }

EFI_STATUS Describe(FLASH_IMAGE image, TextRef* title, TextRef* lines, uint32_t* lineCount, void* detail,
                    TextRef* actions, uint32_t* actionCount) {
  const FW_UPDATE_BACKEND_PROTOCOL* backend = Backend();
  if (backend == nullptr) return EFI_NOT_FOUND;
  FW_UPDATE_PAGE page;
  RETURN_IF_ERROR(image == FLASH_IMAGE::Current ? backend->GetMainPage(&page) : backend->GetFilePage(&page));

  *title = EngineString(page.TitleId);
  ZeroMem(detail, kFlashInfoDetailSize);
  const uint32_t lineRoom = std::exchange(*lineCount, 0);
  for (const uint16_t line : std::span(page.Lines, page.LineCount)) {
    if (line != 0 && *lineCount < lineRoom) lines[(*lineCount)++] = EngineString(line);
  }
  const uint32_t actionRoom = std::exchange(*actionCount, 0);
  for (const FW_UPDATE_BUTTON& button : std::span(page.Buttons, page.ButtonCount)) {
    if (*actionCount < actionRoom) actions[(*actionCount)++] = EngineString(button.StringId);
  }
  return EFI_SUCCESS;
}

void BeginStage(const FW_UPDATE_JOB& stage, FLASH_JOB_STATE during, FLASH_JOB_STATE after) {
  gJob.Stage = &stage;
  gJob.AfterStage = after;
  gJob.State = IsError(stage.Prepare(&gJob.Context)) ? Failed : during;
}

void EndJob(FLASH_JOB job) {
  if (!IsCurrent(job)) return;
  FreePool(gJob.SaveBuffer);
  gJob = {};
}

// Null without the driver.
const FW_UPDATE_BACKEND_PROTOCOL* BeginJob() {
  EndJob(gJob.Handle);
  const FW_UPDATE_BACKEND_PROTOCOL* backend = Backend();
  if (backend != nullptr) gJob.Handle = ++gLastHandle;
  return backend;
}

FLASH_JOB StartUpdate(void* image, size_t size) {
  if (const FW_UPDATE_BACKEND_PROTOCOL* backend = BeginJob()) {
    gJob.Context = {.ImageBuffer = image, .ImageSize = size};
    BeginStage(backend->Verify, Verifying, Verified);
  }
  return gJob.Handle;
}

// Without memory for the copy the driver fails the job, and says so.
FLASH_JOB StartSave() {
  if (const FW_UPDATE_BACKEND_PROTOCOL* backend = BeginJob()) {
    gJob.Context.ImageBuffer = gJob.SaveBuffer = AllocateZeroPool(FW_IMAGE_SIZE);
    BeginStage(backend->Save, Working, SaveDataReady);
  }
  return gJob.Handle;
}

void RunUnit() {
  FW_UPDATE_CONTEXT& context = gJob.Context;
  if (IsError(gJob.Stage->Step(&context))) {
    gJob.State = Failed;
  } else if (context.CurrentUnit == context.TotalUnits) {
    gJob.State = IsError(gJob.Stage->Finish(&context)) ? Failed : gJob.AfterStage;
  }
}

FLASH_JOB_STATE Poll(FLASH_JOB job) {
  if (!IsCurrent(job)) return Failed;
  if (gJob.State == Verified) {
    Backend()->CallBoardHook();
    BeginStage(Backend()->Write, Working, Finished);
  }
  for (size_t i = 0; i < kUnitsPerPoll && (gJob.State == Verifying || gJob.State == Working); ++i) RunUnit();
  return gJob.State;
}

uint32_t GetProgress(FLASH_JOB job) {
  const FW_UPDATE_CONTEXT& context = gJob.Context;
  return IsCurrent(job) && context.TotalUnits != 0 ? uint64_t{context.CurrentUnit} * kWholeProgress / context.TotalUnits
                                                   : 0;
}

uint32_t GetMessage(FLASH_JOB job) {
  return EngineString(IsCurrent(job) ? gJob.Context.MessageId : uint16_t{FW_STR_ERROR_MESSAGE});
}

size_t GetSavedImage(FLASH_JOB job, const void** image) {
  const bool ready = IsCurrent(job) && gJob.State == SaveDataReady;
  *image = ready ? gJob.SaveBuffer : nullptr;
  return ready ? gJob.Context.ImageSize : 0;
}

// The page has counted down already, so the driver's waiting units run without a pause.
void Reboot(bool /*applyCapsule*/) {
  if (const FW_UPDATE_BACKEND_PROTOCOL* backend = BeginJob()) {
    BeginStage(backend->Reboot, Working, Finished);
    while (gJob.State == Working) RunUnit();
  }
}

void SetKeepDmi(bool keep) {
  if (const FW_UPDATE_BACKEND_PROTOCOL* backend = Backend()) backend->SetKeepDmi(keep);
}

}  // namespace

// This board has one flash, one way to write it, and no early phase that could go on with a file after a restart.
constinit const ENGINE_FLASH_SERVICE kFlashService = {
    .Describe = Describe,
    .StartUpdate = StartUpdate,
    .StartSave = StartSave,
    .EndJob = EndJob,
    .Reboot = Reboot,
    .Poll = Poll,
    .GetProgress = GetProgress,
    .GetMessage = GetMessage,
    .GetSavedImage = GetSavedImage,
    .Reserved9 = {},
    .GetVerifyResult = [](FLASH_JOB job) -> uint8_t { return IsCurrent(job) && gJob.State == Verified; },
    .SetMode = [](FLASH_JOB, bool, bool) {},
    .HasBackupFlash = [] { return false; },
    .SetUpdateBackup = [](bool) {},
    .ContinuesAfterRestart = [] { return false; },
    .RememberPath = [](const char16_t*, size_t) {},
    .SetKeepDmi = SetKeepDmi,
    .NameFile = [](const char16_t*) {},
    .ReportNoFile = [] {},
};

uint64_t KeepsDmi(const forms::FormContext& /*context*/, uint64_t /*argument*/) {
  return ReadVariable<uint8_t>(u"KeepDmi", gKeepDmiVariableGuid).ValueOr(1);
}

uint64_t CheckUpdateFileSize(const forms::FormContext& /*context*/, uint64_t size) {
  return size >= kSmallestFile && size <= kLargestFile ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
}

}  // namespace engine
