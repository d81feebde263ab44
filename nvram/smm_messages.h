// The messages from the runtime driver to the SMM driver. Each starts with its function code, which the handler
// replaces by the status. Names are UCS-2, follow the head, and count their terminator.
#pragma once

#include "uefi/smm.h"
#include "uefi/variable_protocols.h"

using NVRAM_SMM_COMM_HEADER = EFI_SMM_COMMUNICATE_HEADER;

// Sent under gNvramSmmCommGuid. No status has both top bits set, so an unanswered message can be told.
enum NVRAM_SMM_FUNCTION : uint64_t {
  NVRAM_SMM_FN_GET_VARIABLE = 0xC000000000000000,  // NVRAM_SMM_VARIABLE_MESSAGE
  NVRAM_SMM_FN_GET_NEXT_VARIABLE_NAME,             // NVRAM_SMM_NAME_MESSAGE
  NVRAM_SMM_FN_SET_VARIABLE,                       // NVRAM_SMM_VARIABLE_MESSAGE
  NVRAM_SMM_FN_QUERY_VARIABLE_INFO,                // NVRAM_SMM_QUERY_MESSAGE
  NVRAM_SMM_FN_LOCK_VARIABLE,                      // NVRAM_SMM_NAME_MESSAGE
  NVRAM_SMM_FN_EXIT_BOOT_SERVICES,                 // the code alone
  NVRAM_SMM_FN_READY_TO_BOOT_SIGNAL,               // the code alone
  NVRAM_SMM_FN_PROPERTY_SET,                       // NVRAM_SMM_PROPERTY_MESSAGE
  NVRAM_SMM_FN_PROPERTY_GET,                       // NVRAM_SMM_PROPERTY_MESSAGE
  NVRAM_SMM_FN_ADVANCE_HIGH_COUNT,                 // NVRAM_SMM_COUNT_MESSAGE
  NVRAM_SMM_FN_PRE_BOOT_PHASE,                     // NVRAM_SMM_PHASE_MESSAGE
};

// The data follows the name.
struct NVRAM_SMM_VARIABLE_MESSAGE {
  uint64_t Function;
  EFI_GUID Guid;
  uint64_t Attributes;
  uint64_t NameSize;
  uint64_t DataSize;
};
static_assert(sizeof(NVRAM_SMM_VARIABLE_MESSAGE) == 48);

struct NVRAM_SMM_NAME_MESSAGE {
  uint64_t Function;
  uint64_t NameSize;  // for an enumeration, the room for the next name
  EFI_GUID Guid;
};
static_assert(sizeof(NVRAM_SMM_NAME_MESSAGE) == 32);

struct NVRAM_SMM_QUERY_MESSAGE {
  uint64_t Function;
  uint64_t Attributes;
  uint64_t MaximumStorage;
  uint64_t RemainingStorage;
  uint64_t MaximumVariableSize;
};
static_assert(sizeof(NVRAM_SMM_QUERY_MESSAGE) == 40);

struct NVRAM_SMM_PROPERTY_MESSAGE {
  uint64_t Function;
  EFI_GUID Guid;
  uint64_t NameSize;
  VAR_CHECK_VARIABLE_PROPERTY Property;
};
static_assert(sizeof(NVRAM_SMM_PROPERTY_MESSAGE) == 56);

// Only the SMM driver writes the monotonic counter, so the runtime driver asks it to count on.
struct NVRAM_SMM_COUNT_MESSAGE {
  uint64_t Function;
  uint64_t HighCount;  // the answer
};
static_assert(sizeof(NVRAM_SMM_COUNT_MESSAGE) == 16);

// "AuthVarPreBootPhase" is the drivers' own, so the runtime driver hands on the phase that it was told of. A phase
// only moves on: one that the SMM driver has passed already changes nothing.
struct NVRAM_SMM_PHASE_MESSAGE {
  uint64_t Function;
  uint64_t Phase;  // PreBootPhase
};
static_assert(sizeof(NVRAM_SMM_PHASE_MESSAGE) == 16);

// Names the policy protocol inside SMM, and the messages that forward calls to it.
inline constexpr EFI_GUID gNvramSmmVariablePolicyProtocolGuid = Guid("5640E7E6-C937-4952-BA87-956B514231ED");

enum POLICY_SMM_FUNCTION : uint64_t {
  POLICY_SMM_FN_DISABLE = 0xC000000000000000,
  POLICY_SMM_FN_IS_ENABLED,  // answers in Value
  POLICY_SMM_FN_REGISTER,    // the entry follows
  POLICY_SMM_FN_DUMP,        // room for the entries follows; answers their size in Value
  POLICY_SMM_FN_LOCK,
};

struct POLICY_SMM_MESSAGE {
  uint64_t Function;
  uint64_t Value;
};
