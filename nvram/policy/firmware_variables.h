// The variables that the firmware itself stores, by name and vendor: the form each is stored in, and until when in the
// boot anybody but the variable drivers may write or delete it. None of them is ever an authenticated variable. The
// write filters hold every caller to this table, and the start of the runtime driver brings every stored copy into
// the form given here. docs/nvram.md shows the same table.
#pragma once

#include <span>
#include <string_view>

#include "nvram/store/boot_phase.h"
#include "nvram/store/variable_name.h"

// Until when a caller other than the variable drivers (and SMM code calling through EFI_SMM_VARIABLE_PROTOCOL) may
// write or delete the variable. The services cannot tell one caller from another, so a phase binds them all.
enum class NvramWritable : uint8_t {
  UntilReadyToBoot,       // rights and secrets: boot options run from then on
  UntilExitBootServices,  // the owner's choices that only the firmware may give
  Always,                 // open, but only in the table's form
  Never,                  // only the variable drivers write it
};

// What becomes, at the start, of a stored copy that is not in the table's form (other attributes, signed, or for a
// variable with a size rule, another size).
enum class NvramOtherForm : uint8_t {
  StoreAgain,              // its contents are stored again in the table's form
  StoreAgainUnlessSigned,  // so, but a signed copy is deleted, and its default applies
  Delete,                  // deleted: without it the firmware does what it does by default
  OwnersStart,             // left to the driver that owns it, which replaces it when it starts
};

struct NvramFirmwareVariable {
  std::u16string_view Name;  // empty for every name under the vendor
  const EFI_GUID* Vendor;
  uint32_t Attributes;  // the only form it may be written in; never an authenticated one
  NvramWritable Until;
  NvramOtherForm OtherForm;
  uint32_t Size = 0;               // for a record that drivers read at fixed offsets: the only size it may have
  bool DeleteAlwaysOpen = false;   // a delete only brings the firmware's default back
  std::u16string_view Spare = {};  // where the contents wait while the variable is stored again

  bool MayBeChangedIn(NvramBootPhase phase) const;
};

// The entry for a variable, or null when the firmware does not store it.
const NvramFirmwareVariable* NvramFindFirmwareVariable(VariableName name, const EFI_GUID& vendor);

// Every entry, in the order of docs/nvram.md.
std::span<const NvramFirmwareVariable> NvramFirmwareVariables();
