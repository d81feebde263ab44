// Variable policies: rules on the size and attributes of variables, and on when they become read-only.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEdkiiVariablePolicyProtocolGuid = Guid("81D1675C-86F6-48DF-BD95-9A6E4F0925C3");

inline constexpr uint64_t VARIABLE_POLICY_PROTOCOL_REVISION = 0x20000;
inline constexpr uint32_t VARIABLE_POLICY_ENTRY_REVISION = 0x10000;

enum VARIABLE_POLICY_LOCK_TYPE : uint8_t {
  VARIABLE_POLICY_TYPE_NO_LOCK,
  VARIABLE_POLICY_TYPE_LOCK_NOW,
  VARIABLE_POLICY_TYPE_LOCK_ON_CREATE,
  VARIABLE_POLICY_TYPE_LOCK_ON_VAR_STATE,  // a VARIABLE_LOCK_ON_VAR_STATE_POLICY follows the entry
};

// The name ends the entry. In it '#' stands for a hexadecimal digit; without one the policy covers its whole namespace.
struct [[gnu::packed]] VARIABLE_POLICY_ENTRY {
  uint32_t Version;
  uint16_t Size;
  uint16_t OffsetToName;
  EFI_GUID Namespace;
  uint32_t MinSize;
  uint32_t MaxSize;
  uint32_t AttributesMustHave;
  uint32_t AttributesCantHave;
  VARIABLE_POLICY_LOCK_TYPE LockPolicyType;
  uint8_t Padding[3];
};
static_assert(sizeof(VARIABLE_POLICY_ENTRY) == 44);

// Locks while another variable, whose name follows, is the one byte Value.
struct [[gnu::packed]] VARIABLE_LOCK_ON_VAR_STATE_POLICY {
  EFI_GUID Namespace;
  uint8_t Value;
  uint8_t Padding;
};

struct EDKII_VARIABLE_POLICY_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*DisableVariablePolicy)();
  EFI_STATUS (*IsVariablePolicyEnabled)(bool* enabled);
  EFI_STATUS (*RegisterVariablePolicy)(const VARIABLE_POLICY_ENTRY* policy);
  EFI_STATUS (*DumpVariablePolicy)(uint8_t* policies, uint32_t* size);
  EFI_STATUS (*LockVariablePolicy)();
  void* Reserved[2];
};
