#include "nvram/smm/smi_handler.h"

#include "lib/smm.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/policy/var_check.h"
#include "nvram/policy/variable_policy.h"
#include "nvram/services/own_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/smm/front_end.h"
#include "nvram/smm/runtime_copy.h"
#include "nvram/smm_messages.h"
#include "nvram/store/name_index.h"
#include "protocol/smm_services.h"

namespace {

constexpr Failure kBadMessage = Fail(EFI_INVALID_PARAMETER);

constinit const SMM_BUFFER_VALIDATION_PROTOCOL* gValidation = nullptr;

template <typename Fields>
struct Request {
  Fields Head;           // our copy
  Fields& Reply;         // the sender's: only ever written
  MutableByteView Body;  // the sender's
};

template <typename Fields>
Result<Request<Fields>> Open(MutableByteView payload) {
  if (payload.size() < sizeof(Fields)) return kBadMessage;
  Fields& fields = *reinterpret_cast<Fields*>(payload.data());
  return Request<Fields>{.Head = fields, .Reply = fields, .Body = payload.subspan(sizeof(Fields))};
}

// The name at the start of `body`, where exactly `dataSize` bytes have to follow it.
Result<SmramCopy> CopyName(ByteView body, uint64_t nameSize, uint64_t dataSize = 0) {
  if (nameSize > body.size() || dataSize != body.size() - nameSize) return kBadMessage;
  if (nameSize == 0 || nameSize % sizeof(char16_t) != 0) return kBadMessage;
  SmramCopy name = TRY(SmramCopy::Of(body.first(nameSize)));
  if (name.Text()[nameSize / sizeof(char16_t) - 1] != u'\0') return kBadMessage;
  return name;
}

EFI_STATUS NvramSmiGetVariable(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_VARIABLE_MESSAGE>(payload));
  const SmramCopy name = TRY(CopyName(body, head.NameSize, head.DataSize));
  uint32_t attributes = 0;
  size_t size = head.DataSize;
  const EFI_STATUS status = NvramGetVariable(name.Text(), &head.Guid, &attributes, &size, body.data() + head.NameSize);
  reply.Attributes = attributes;
  reply.DataSize = size;
  return status;
}

EFI_STATUS NvramSmiGetNextVariableName(MutableByteView payload) {
  auto [head, reply, body] = TRY(Open<NVRAM_SMM_NAME_MESSAGE>(payload));
  if (head.NameSize != body.size()) return kBadMessage;
  const SmramCopy name = TRY(SmramCopy::Of(body));
  size_t size = body.size();
  const EFI_STATUS status = NvramGetNextVariableName(&size, name.Text(), &head.Guid);
  if (!IsError(status)) {
    CopyBytes(body, name.Bytes().first(size));
    reply.Guid = head.Guid;
  }
  reply.NameSize = size;
  return status;
}

EFI_STATUS NvramSmiSetVariable(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_VARIABLE_MESSAGE>(payload));
  const SmramCopy name = TRY(CopyName(body, head.NameSize, head.DataSize));
  const SmramCopy data = TRY(SmramCopy::Of(body.subspan(head.NameSize)));
  return NvramSmmSetVariable(name.Text(), &head.Guid, static_cast<uint32_t>(head.Attributes), head.DataSize,
                             data.Bytes().data());
}

EFI_STATUS NvramSmiQueryVariableInfo(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_QUERY_MESSAGE>(payload));
  if (!body.empty()) return kBadMessage;
  return NvramQueryVariableInfo(static_cast<uint32_t>(head.Attributes), &reply.MaximumStorage, &reply.RemainingStorage,
                                &reply.MaximumVariableSize);
}

EFI_STATUS NvramSmiLockVariable(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_NAME_MESSAGE>(payload));
  const SmramCopy name = TRY(CopyName(body, head.NameSize));
  return NvramRequestVariableLock(name.Text(), &head.Guid);
}

EFI_STATUS NvramSmiExitBootServices(MutableByteView payload) {
  if (payload.size() != sizeof(NVRAM_SMM_FUNCTION)) return kBadMessage;
  NvramEnterBootPhase(NvramBootPhase::PastExitBootServices);
  NvramIndexDrop();
  return EFI_SUCCESS;
}

EFI_STATUS NvramSmiReadyToBootSignal(MutableByteView payload) {
  if (payload.size() != sizeof(NVRAM_SMM_FUNCTION)) return kBadMessage;
  NvramEnterBootPhase(NvramBootPhase::PastReadyToBoot);  // it can only make writes more careful
  return std::exchange(gSmmFrontEnd.BootSignalled, true) ? EFI_ALREADY_STARTED : EFI_SUCCESS;
}

EFI_STATUS NvramSmiPropertySet(MutableByteView payload) {
  if (gSmmFrontEnd.ReadyToLock) return EFI_ACCESS_DENIED;
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_PROPERTY_MESSAGE>(payload));
  const SmramCopy name = TRY(CopyName(body, head.NameSize));
  return VarCheckLibVariablePropertySet(name.Text(), &head.Guid, &head.Property);
}

EFI_STATUS NvramSmiPropertyGet(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_PROPERTY_MESSAGE>(payload));
  const SmramCopy name = TRY(CopyName(body, head.NameSize));
  return VarCheckLibVariablePropertyGet(name.Text(), &head.Guid, &reply.Property);
}

EFI_STATUS NvramSmiAdvanceHighCount(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_COUNT_MESSAGE>(payload));
  if (!body.empty()) return kBadMessage;
  uint32_t high = 0;
  const EFI_STATUS status = NvramAdvanceHighCount(&high);
  NvramSmmSyncRuntimeCopy();
  reply.HighCount = high;
  return status;
}

EFI_STATUS NvramSmiPreBootPhase(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<NVRAM_SMM_PHASE_MESSAGE>(payload));
  if (!body.empty()) return kBadMessage;
  const auto phase = static_cast<PreBootPhase>(head.Phase);
  // The early phase is where every boot starts, so nobody announces it.
  if (phase != PreBootPhase::Final && phase != PreBootPhase::Over) return EFI_INVALID_PARAMETER;
  if (phase == PreBootPhase::Over) NvramEnterBootPhase(NvramBootPhase::PastReadyToBoot);
  SecureBootEnterPhase(phase, NvramSmmProtocolSetVariable);
  return EFI_SUCCESS;
}

EFI_STATUS DispatchVariableRequest(MutableByteView payload) {
  // clang-format off
  switch (*payload.Load<uint64_t>()) {
    case NVRAM_SMM_FN_GET_VARIABLE:           return NvramSmiGetVariable(payload);
    case NVRAM_SMM_FN_GET_NEXT_VARIABLE_NAME: return NvramSmiGetNextVariableName(payload);
    case NVRAM_SMM_FN_SET_VARIABLE:           return NvramSmiSetVariable(payload);
    case NVRAM_SMM_FN_QUERY_VARIABLE_INFO:    return NvramSmiQueryVariableInfo(payload);
    case NVRAM_SMM_FN_LOCK_VARIABLE:          return NvramSmiLockVariable(payload);
    case NVRAM_SMM_FN_EXIT_BOOT_SERVICES:     return NvramSmiExitBootServices(payload);
    case NVRAM_SMM_FN_READY_TO_BOOT_SIGNAL:   return NvramSmiReadyToBootSignal(payload);
    case NVRAM_SMM_FN_PROPERTY_SET:           return NvramSmiPropertySet(payload);
    case NVRAM_SMM_FN_PROPERTY_GET:           return NvramSmiPropertyGet(payload);
    case NVRAM_SMM_FN_ADVANCE_HIGH_COUNT:     return NvramSmiAdvanceHighCount(payload);
    case NVRAM_SMM_FN_PRE_BOOT_PHASE:         return NvramSmiPreBootPhase(payload);
    default:                                  return kBadMessage;
  }
  // clang-format on
}

EFI_STATUS ReportPolicyEnabled(POLICY_SMM_MESSAGE& reply) {
  bool enabled = false;
  const EFI_STATUS status = IsVariablePolicyEnabled(&enabled);
  reply.Value = enabled ? 1 : 0;
  return status;
}

EFI_STATUS RegisterPolicy(ByteView body) {
  const SmramCopy copy = TRY(SmramCopy::Of(body));
  const auto entry = copy.Bytes().As<VARIABLE_POLICY_ENTRY>();
  if (!entry || (*entry)->Size != body.size()) return kBadMessage;
  return RegisterVariablePolicy(*entry);
}

EFI_STATUS DumpPolicies(POLICY_SMM_MESSAGE& reply, MutableByteView body) {
  auto size = static_cast<uint32_t>(body.size());
  const EFI_STATUS status = DumpVariablePolicy(body.data(), &size);
  reply.Value = size;
  return status;
}

EFI_STATUS DispatchPolicyRequest(MutableByteView payload) {
  const auto [head, reply, body] = TRY(Open<POLICY_SMM_MESSAGE>(payload));
  // clang-format off
  switch (head.Function) {
    case POLICY_SMM_FN_DISABLE:    return DisableVariablePolicy();
    case POLICY_SMM_FN_IS_ENABLED: return ReportPolicyEnabled(reply);
    case POLICY_SMM_FN_REGISTER:   return RegisterPolicy(body);
    case POLICY_SMM_FN_DUMP:       return DumpPolicies(reply, body);
    case POLICY_SMM_FN_LOCK:       return LockVariablePolicy();
    default:                       return kBadMessage;
  }
  // clang-format on
}

// A buffer that cannot safely take a status gets none, and the SMM core is never told of a failure.
EFI_STATUS Serve(void* buffer, const size_t* bufferSize, EFI_STATUS (*dispatch)(MutableByteView)) {
  if (gValidation == nullptr || buffer == nullptr || bufferSize == nullptr) return EFI_SUCCESS;
  const MutableByteView whole = MutableByteView::At(buffer, *bufferSize);
  if (IsError(gValidation->ValidateMemoryBuffer(whole.data(), whole.size()))) return EFI_SUCCESS;

  const size_t padding = AlignUp(AddressOf(buffer), sizeof(uint64_t)) - AddressOf(buffer);
  if (!whole.Holds(padding, sizeof(EFI_STATUS))) return EFI_SUCCESS;
  const MutableByteView payload = whole.subspan(padding);
  payload.Store(0, dispatch(payload));
  return EFI_SUCCESS;
}

}  // namespace

void NvramSmiInitialize() {
  gValidation = FindSmmProtocol<SMM_BUFFER_VALIDATION_PROTOCOL>(gSmmBufferValidationProtocolGuid);
}

EFI_STATUS NvramSmiHandler(EFI_HANDLE, const void*, void* buffer, size_t* bufferSize) {
  return Serve(buffer, bufferSize, DispatchVariableRequest);
}

EFI_STATUS NvramPolicySmiHandler(EFI_HANDLE, const void*, void* buffer, size_t* bufferSize) {
  return Serve(buffer, bufferSize, DispatchPolicyRequest);
}
