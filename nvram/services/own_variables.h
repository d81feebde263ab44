// The variables that the variable drivers keep for themselves: the high half of the monotonic counter, and whatever
// lies under the GUID of the hand-over to SMM. Only the drivers write them, past the filters; what another caller
// stored under their names on an earlier firmware is cleared away when the first driver starts.
#pragma once

#include "nvram/services/request.h"
#include "nvram/store/keep_lists.h"

// Refuses every outside write of them.
EFI_STATUS NvramFilterOwnVariables(const SetVariableRequest& request);

// Deletes what the writable stores hold of a variable, signed or not, as no outside caller could.
EFI_STATUS NvramRemoveVariable(VariableName name, const EFI_GUID& guid);

// Deletes every variable under the GUID of the hand-over. When the first driver starts, all of them are someone else's.
void NvramClearPrivateVariables();

// Counts the stored high half on by one and answers the new value, which no boot has had before. A counter that
// someone else stored, signed or with other attributes, is replaced, and counts on from the value it held.
EFI_STATUS NvramAdvanceHighCount(uint32_t* high);
