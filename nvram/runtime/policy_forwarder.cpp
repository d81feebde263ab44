#include "nvram/runtime/policy_forwarder.h"

#include <algorithm>

#include "lib/protocols.h"
#include "nvram/runtime/smm_channel.h"
#include "nvram/smm_messages.h"
#include "uefi/variable_policy.h"

namespace {

using PolicyMessage = SmmMessage<POLICY_SMM_MESSAGE>;

EFI_STATUS Forward(const PolicyMessage& message, POLICY_SMM_FUNCTION function, size_t bodySize = 0) {
  message.Fields = {.Function = function};
  return message.Send(bodySize, gNvramSmmVariablePolicyProtocolGuid);
}

EFI_STATUS IsEnabled(bool* enabled) {
  if (enabled == nullptr) return EFI_INVALID_PARAMETER;
  const PolicyMessage message;
  RETURN_IF_ERROR(Forward(message, POLICY_SMM_FN_IS_ENABLED));
  *enabled = message.Fields.Value != 0;
  return EFI_SUCCESS;
}

EFI_STATUS Register(const VARIABLE_POLICY_ENTRY* policy) {
  if (policy == nullptr) return EFI_INVALID_PARAMETER;
  const PolicyMessage message;
  return Forward(message, POLICY_SMM_FN_REGISTER, CopyBytes(message.Body, ByteView::At(policy, policy->Size)));
}

EFI_STATUS Dump(uint8_t* policies, uint32_t* size) {
  if (size == nullptr || (policies == nullptr && *size != 0)) return EFI_INVALID_PARAMETER;
  const PolicyMessage message;
  const EFI_STATUS status = Forward(message, POLICY_SMM_FN_DUMP, std::min<size_t>(*size, message.Body.size()));
  *size = static_cast<uint32_t>(message.Fields.Value);
  if (!IsError(status)) CopyMem(policies, message.Body.data(), *size);
  return status;
}

constexpr EDKII_VARIABLE_POLICY_PROTOCOL kForwarder = {
    .Revision = VARIABLE_POLICY_PROTOCOL_REVISION,
    .DisableVariablePolicy = [] { return Forward({}, POLICY_SMM_FN_DISABLE); },
    .IsVariablePolicyEnabled = IsEnabled,
    .RegisterVariablePolicy = Register,
    .DumpVariablePolicy = Dump,
    .LockVariablePolicy = [] { return Forward({}, POLICY_SMM_FN_LOCK); }};

}  // namespace

void NvramRtStartPolicyForwarder() { InstallProtocol(gEdkiiVariablePolicyProtocolGuid, &kForwarder); }
