#include "lib/module.h"

// The entry point of every image, and the one function that a hosted module exports.
extern "C" [[gnu::visibility("default")]] EFI_STATUS EfiModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  BindModule(image, systemTable);
  const EFI_STATUS status = ModuleMain();
  if (IsError(status)) UnbindModule();
  return status;
}
