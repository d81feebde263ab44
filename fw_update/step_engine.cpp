#include "fw_update/step_engine.h"

#include "fw_update/strings.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

EFI_STATUS FwUpdatePublishProgress(FW_UPDATE_CONTEXT& context, EFI_STATUS status, uint16_t ownStringId) {
  char16_t text[std::size(FW_UPDATE_CONTEXT{}.Message)];
  FwUpdateGetString(gOwnStrings, ownStringId, text);
  if (IsError(status)) {
    context.MessageId = FW_STR_ERROR_MESSAGE;
    StrCopy(context.Message, text);
  } else {
    context.MessageId = FW_STR_PROGRESS_MESSAGE;
    const uint64_t percent = context.TotalUnits != 0 ? uint64_t{context.CurrentUnit} * 100 / context.TotalUnits : 0;
    Print(context.Message, u"%s %d %%", text, percent);
  }
  FwUpdateSetString(gEngineStrings, context.MessageId, context.Message);
  return context.LastStatus = status;
}

}  // namespace

EFI_STATUS StepEngine::CountUnits(FW_UPDATE_CONTEXT* context) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  if (OnPrepare != nullptr) OnPrepare();
  context->TotalUnits = 0;
  context->CurrentUnit = 0;
  for (size_t i = 0; i < Steps.size(); ++i) EndUnits[i] = context->TotalUnits += Steps[i].Count(*context);
  return FwUpdatePublishProgress(*context, EFI_SUCCESS, OkStringId);
}

EFI_STATUS StepEngine::RunUnit(FW_UPDATE_CONTEXT* context) const {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  size_t index = 0;
  while (index < Steps.size() && context->CurrentUnit >= EndUnits[index]) ++index;
  if (index == Steps.size()) return FwUpdatePublishProgress(*context, EFI_NOT_FOUND, FailStringId);

  const FW_UPDATE_STEP& step = Steps[index];
  const uint32_t firstUnit = index > 0 ? EndUnits[index - 1] : 0;
  const EFI_STATUS status =
      step.Work != nullptr ? step.Work({context->CurrentUnit - firstUnit, *context}) : EFI_SUCCESS;
  if (IsError(status)) {
    if (OnFailure != nullptr) OnFailure();
    return FwUpdatePublishProgress(*context, status, step.FailStringId != 0 ? step.FailStringId : FailStringId);
  }
  ++context->CurrentUnit;
  return FwUpdatePublishProgress(*context, status, OkStringId);
}

EFI_STATUS StepEngine::Finish(FW_UPDATE_CONTEXT* context) const {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  for (const FW_UPDATE_STEP& step : Steps) {
    if (const EFI_STATUS status = step.Finish(*context); IsError(status)) {
      return FwUpdatePublishProgress(*context, status, step.FailStringId != 0 ? step.FailStringId : FailStringId);
    }
  }
  return FwUpdatePublishProgress(*context, EFI_SUCCESS, OkStringId);
}
