// The firmware's own variables as the write filters and the drivers' start see them (nvram/policy/firmware_variables.h
// has the table): who may write each one and until when, and what becomes of a copy stored in another form. Besides,
// the variables that the variable drivers keep for themselves: the high half of the monotonic counter, and whatever
// lies under the GUID of the hand-over to SMM. Only the drivers write those, past the filters.
#pragma once

#include "nvram/services/request.h"
#include "nvram/store/keep_lists.h"

// Holds every caller but the variable drivers and SMM code that calls through EFI_SMM_VARIABLE_PROTOCOL to the table:
// the table's attributes and size, and its phase. A write that leaves the variable as it is succeeds in every phase.
EFI_STATUS NvramFilterFirmwareVariables(const SetVariableRequest& request);

// Brings every stored copy of a table entry into the table's form, or deletes it, as the entry says. Before anybody
// reads them, when the first driver starts; a move of the passwords that a power cut interrupted is finished here too.
void NvramSettleFirmwareVariables();

// Deletes what the writable stores hold of a variable, signed or not, as no outside caller could.
EFI_STATUS NvramRemoveVariable(VariableName name, const EFI_GUID& guid);

// Deletes every variable under the GUID of the hand-over. When the first driver starts, all of them are someone else's.
void NvramClearPrivateVariables();

// Counts the stored high half on by one and answers the new value, which no boot has had before. A counter that
// someone else stored, signed or with other attributes, is replaced, and counts on from the value it held. Neither
// a lock nor a policy holds the step back.
EFI_STATUS NvramAdvanceHighCount(uint32_t* high);
