#include "nvram/policy/variable_policy.h"

#include "nvram/policy/var_check.h"
#include "nvram/services/read.h"
#include "nvram/services/request.h"

namespace {

constexpr char16_t kWildcard = u'#';

struct PolicyTable {
  uint8_t Bytes[kPolicyTableSize];  // the entries, one behind the other
  size_t Used;
  bool Disabled;
  bool Locked;
};

PolicyTable gTable;

// The name that fills `bytes` exactly; empty when none does.
VariableName ExactName(ByteView bytes) {
  const VariableName name = VariableName::Stored(bytes, sizeof(char16_t));
  return name.StoredSize() == bytes.size() ? name : VariableName();
}

// An entry and the parts that follow it.
struct Policy {
  VARIABLE_POLICY_ENTRY Entry;
  VariableName Name;  // empty for a whole namespace
  VARIABLE_LOCK_ON_VAR_STATE_POLICY Trigger;
  VariableName TriggerName;
};

Result<Policy> ParsePolicy(ByteView bytes) {
  constexpr Failure kInvalid = Fail(EFI_INVALID_PARAMETER);
  if (bytes.size() < sizeof(VARIABLE_POLICY_ENTRY)) return kInvalid;
  Policy policy = {.Entry = *bytes.Load<VARIABLE_POLICY_ENTRY>()};
  const VARIABLE_POLICY_ENTRY& entry = policy.Entry;
  if (entry.Version != VARIABLE_POLICY_ENTRY_REVISION || entry.OffsetToName < sizeof(entry) ||
      entry.OffsetToName > entry.Size || entry.Size > bytes.size() || entry.MaxSize == 0 ||
      entry.LockPolicyType > VARIABLE_POLICY_TYPE_LOCK_ON_VAR_STATE) {
    return kInvalid;
  }
  const ByteView name = bytes.first(entry.Size).subspan(entry.OffsetToName);
  policy.Name = ExactName(name);
  if (policy.Name.Empty() && !name.empty()) return kInvalid;

  const ByteView trigger = bytes.first(entry.OffsetToName).subspan(sizeof(entry));
  if (entry.LockPolicyType == VARIABLE_POLICY_TYPE_LOCK_ON_VAR_STATE) {
    policy.TriggerName = ExactName(trigger.From(sizeof(policy.Trigger)).ValueOr({}));
    if (policy.TriggerName.Empty()) return kInvalid;
    policy.Trigger = *trigger.Load<VARIABLE_LOCK_ON_VAR_STATE_POLICY>();
  } else if (!trigger.empty()) {
    return kInvalid;
  }
  return policy;
}

template <typename Visit>
void ForEachPolicy(const EFI_GUID& guid, Visit visit) {
  for (ByteView rest(gTable.Bytes, gTable.Used); const Result<Policy> policy = ParsePolicy(rest);) {
    if (policy->Entry.Namespace == guid) visit(*policy);
    rest = rest.subspan(policy->Entry.Size);
  }
}

// How loosely the pattern fits, by its number of wildcards; empty when it does not.
std::optional<size_t> Looseness(VariableName pattern, VariableName name) {
  if (pattern.Empty()) return SIZE_MAX;
  if (pattern.Length() != name.Length()) return std::nullopt;
  size_t wildcards = 0;
  for (size_t i = 0; i < name.Length(); ++i) {
    if (pattern[i] == name[i]) continue;
    if (pattern[i] != kWildcard || !IsHexDigit(name[i])) return std::nullopt;
    ++wildcards;
  }
  return wildcards;
}

std::optional<Policy> ClosestPolicy(VariableName name, const EFI_GUID& guid) {
  std::optional<Policy> closest;
  size_t best = 0;
  ForEachPolicy(guid, [&](const Policy& policy) {
    const std::optional<size_t> looseness = Looseness(policy.Name, name);
    if (!looseness || (closest && *looseness >= best)) return;
    closest = policy;
    best = *looseness;
  });
  return closest;
}

bool Locks(const Policy& policy, const SetVariableRequest& request) {
  switch (policy.Entry.LockPolicyType) {
    case VARIABLE_POLICY_TYPE_LOCK_NOW: return true;
    case VARIABLE_POLICY_TYPE_LOCK_ON_CREATE: return static_cast<bool>(NvramFindVariable(request.Name, *request.Guid));
    case VARIABLE_POLICY_TYPE_LOCK_ON_VAR_STATE: {
      const FoundVariable state = NvramFindVariable(policy.TriggerName, policy.Trigger.Namespace);
      return state && SameBytes(state.Data(), BytesOf(policy.Trigger.Value));
    }
    default: return false;
  }
}

// A new entry is laid out behind the last one, and only then looked at.
Result<MutableByteView> RoomForEntry(size_t size) {
  if (gTable.Locked) return Fail(EFI_WRITE_PROTECTED);
  if (size > sizeof(gTable.Bytes) - gTable.Used) return Fail(EFI_OUT_OF_RESOURCES);
  return MutableByteView(gTable.Bytes + gTable.Used, size);
}

EFI_STATUS Admit(ByteView entry) {
  const Policy policy = TRY(ParsePolicy(entry));
  bool known = false;
  ForEachPolicy(policy.Entry.Namespace, [&](const Policy& other) { known |= other.Name == policy.Name; });
  if (known) return EFI_ALREADY_STARTED;
  gTable.Used += policy.Entry.Size;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS InitVariablePolicyLib() {
  ZeroMem(&gTable, sizeof(gTable));
  return VarCheckLibRegisterSetVariableCheckHandler(ValidateSetVariable);
}

EFI_STATUS DisableVariablePolicy() {
  if (gTable.Locked) return EFI_WRITE_PROTECTED;
  return std::exchange(gTable.Disabled, true) ? EFI_ALREADY_STARTED : EFI_SUCCESS;
}

EFI_STATUS IsVariablePolicyEnabled(bool* enabled) {
  if (enabled == nullptr) return EFI_INVALID_PARAMETER;
  *enabled = !gTable.Disabled;
  return EFI_SUCCESS;
}

EFI_STATUS RegisterVariablePolicy(const VARIABLE_POLICY_ENTRY* policy) {
  if (policy == nullptr) return EFI_INVALID_PARAMETER;
  const MutableByteView entry = TRY(RoomForEntry(policy->Size));
  CopyMem(entry.data(), policy, entry.size());
  return Admit(entry);
}

EFI_STATUS RegisterLockNowPolicy(const char16_t* name, const EFI_GUID& guid) {
  const VariableName text = name;
  const MutableByteView entry = TRY(RoomForEntry(sizeof(VARIABLE_POLICY_ENTRY) + text.Ucs2Size()));
  entry.Store(0, VARIABLE_POLICY_ENTRY{.Version = VARIABLE_POLICY_ENTRY_REVISION,
                                       .Size = static_cast<uint16_t>(entry.size()),
                                       .OffsetToName = sizeof(VARIABLE_POLICY_ENTRY),
                                       .Namespace = guid,
                                       .MaxSize = UINT32_MAX,
                                       .LockPolicyType = VARIABLE_POLICY_TYPE_LOCK_NOW});
  text.CopyTo(entry.data() + sizeof(VARIABLE_POLICY_ENTRY));
  return Admit(entry);
}

EFI_STATUS DumpVariablePolicy(uint8_t* policies, uint32_t* size) {
  if (size == nullptr || (policies == nullptr && *size != 0)) return EFI_INVALID_PARAMETER;
  if (std::exchange(*size, gTable.Used) < gTable.Used) return EFI_BUFFER_TOO_SMALL;
  CopyMem(policies, gTable.Bytes, gTable.Used);
  return EFI_SUCCESS;
}

EFI_STATUS LockVariablePolicy() { return std::exchange(gTable.Locked, true) ? EFI_WRITE_PROTECTED : EFI_SUCCESS; }

EFI_STATUS ValidateSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                               const void* data) {
  const std::optional<Policy> policy = gTable.Disabled ? std::nullopt : ClosestPolicy(name, *guid);
  if (!policy) return EFI_SUCCESS;

  const SetVariableRequest request = {name, guid, attributes, dataSize, data};
  const VARIABLE_POLICY_ENTRY& entry = policy->Entry;
  const bool fits = dataSize >= entry.MinSize && dataSize <= entry.MaxSize &&
                    (attributes & entry.AttributesMustHave) == entry.AttributesMustHave &&
                    !request.Has(entry.AttributesCantHave);
  if (request.IsWrite() && !fits) return EFI_INVALID_PARAMETER;
  return Locks(*policy, request) ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
}
