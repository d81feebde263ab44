#include "nvram/services/setup_record.h"

#include "record/setup_data.h"

EFI_STATUS NvramFilterSetupSize(const SetVariableRequest& request) {
  if (!request.Names(kSetupVariableName, gSetupVariableGuid) || !request.IsWrite()) return EFI_UNSUPPORTED;
  // An append could only make it longer than the record.
  const bool wholeRecord = request.DataSize == sizeof(SETUP_DATA) && !request.Has(EFI_VARIABLE_APPEND_WRITE);
  return wholeRecord ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
}
