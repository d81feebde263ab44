// An index from names to head records, so that a lookup need not walk every store. It only ever speeds things up: when
// it cannot vouch for an answer, the caller searches the stores.
#pragma once

#include "nvram/store/record.h"

inline constexpr size_t kNvramIndexPoolSize = 0x10000;

// Switches the index on over `pool`, of kNvramIndexPoolSize bytes, and fills it.
void NvramIndexStart(uint8_t* pool);
// Switches it off for good, which spares converting its pointers for the operating system.
void NvramIndexDrop();
// After any store's image was replaced.
void NvramIndexRebuild();

struct IndexAnswer {
  NvarRecord Head;  // in the first store that holds the variable
  NvarRecord Last;
  bool Complete;  // without a record: whether the variable certainly does not exist
};

IndexAnswer NvramIndexLookup(VariableName name, const EFI_GUID& guid);

// `head` is a new variable in one of the listed stores.
void NvramIndexInsert(NvarRecord head);
// `head` now answers for its variable, which may be known already.
void NvramIndexUpdate(NvarRecord head);
// `head` answered for its variable and was deleted. A default may show through.
void NvramIndexOnDelete(NvarRecord head);
