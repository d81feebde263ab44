// Whole-store operations. Records are only ever appended, so space comes back by copying the live variables into a
// scratch store and programming that over the old one.
#pragma once

#include <type_traits>

#include "nvram/store/record.h"
#include "nvram/store/scratch.h"

// Chooses variables by name and GUID, or by their head records; all of them by default. It refers to its predicate,
// which has to outlive it.
class VariableFilter {
 public:
  VariableFilter() = default;
  template <typename Predicate>
  VariableFilter(const Predicate& predicate)
      : predicate_(&predicate), call_([](const void* erased, NvarRecord head) -> bool {
          const Predicate& accepts = *static_cast<const Predicate*>(erased);
          if constexpr (std::is_invocable_r_v<bool, const Predicate&, NvarRecord>) {
            return accepts(head);
          } else {
            return accepts(head.Name(), head.VendorGuid());
          }
        }) {}

  bool Accepts(NvarRecord head) const { return !call_ || call_(predicate_, head); }

 private:
  const void* predicate_ = nullptr;
  bool (*call_)(const void*, NvarRecord) = nullptr;
};

// Writes the variable's current value into `target` as one head record. EFI_ALREADY_STARTED when `target` has it.
EFI_STATUS NvramCopyVariable(VariableName name, const EFI_GUID& guid, const NVRAM_STORE_DESCRIPTOR& source,
                             NVRAM_STORE_DESCRIPTOR& target);

// Copies the variables that `filter` accepts and `target` lacks.
EFI_STATUS NvramCopyStore(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target,
                          VariableFilter filter = {});

// Copies "BootOrder" and the options it names.
EFI_STATUS PreserveBootOptions(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target);

// Copies what a new store image inherits from the old one: the preserved variables and the boot options.
EFI_STATUS NvramCarryOver(const NVRAM_STORE_DESCRIPTOR& source, NVRAM_STORE_DESCRIPTOR& target);

// The image of `store` is a new copy that ReadAndSelect found unused: it inherits what `old` preserves, if there is an
// old store, and only then becomes current. A power cut before that leaves it unused, to be adopted again. When it
// cannot inherit all of it, `old` stays the store in use, in the flash and in the image of `store`, for the rest of the
// boot, and the new image stays as it is, to be tried again at the next start.
// `old` is an image of the same size.
EFI_STATUS NvramAdoptNewImage(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR* old);

// That outcome without trying: the copy that the new image was to replace, or `old` where the caller has it in memory,
// is the store in use again. It is reported once in a boot.
void NvramDeclineNewImage(NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR* old);

// Makes `rebuilt` a compacted copy of `store`.
EFI_STATUS NvramRebuildStore(const NVRAM_STORE_DESCRIPTOR& store, ScratchStore& rebuilt, VariableFilter filter = {});

// Replaces the contents of `target` by those of `source`. With a backup area a failure leaves the old contents.
EFI_STATUS NvramProgramStore(NVRAM_STORE_DESCRIPTOR& target, const NVRAM_STORE_DESCRIPTOR& source,
                             bool eraseBackup = false);

// The health check before a write. When the flash no longer holds what the image mirrors, reloads it, merges the old
// view back in and returns NVRAM_WARN_REPAIRED, or NVRAM_WARN_NEW_IMAGE if someone flashed a new store.
EFI_STATUS NvramRecoverStore(NVRAM_STORE_DESCRIPTOR& store);
