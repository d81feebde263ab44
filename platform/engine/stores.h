// The working copies of the variables that the forms edit.
#pragma once

#include "lib/variables.h"
#include "platform/engine/session.h"

namespace engine {

// The store index of a control that stores nothing.
inline constexpr uint32_t kNoStore = 0xFF;

// Empty for an index that is not in use.
extern constinit ENGINE_VARIABLE gWorkingCopies[kStoreCount];

EFI_STATUS OpenStores();
void CloseStores();
// Without a name, the store has no variable of its own. It is written with `attributes`.
EFI_STATUS AddStore(uint32_t index, const char16_t* name, const EFI_GUID& vendor, ByteView contents,
                    uint32_t attributes = VARIABLE_NV_BS_RT);
// ENGINE_ITEM_VARSTORE_TABLE.
ENGINE_OFFSET_TABLE* StoreTable();

std::span<uint8_t> StoreData(uint32_t store);
// As of the opening or the last save.
ByteView SavedStoreData(uint32_t store);

EFI_STATUS ReadValue(uint32_t store, size_t offset, size_t width, void* data);
// Tells the change journal first.
EFI_STATUS WriteValue(uint32_t store, size_t offset, size_t width, const void* data);
// 0 for a field outside its store.
uint64_t ReadField(Field field);
EFI_STATUS WriteField(Field field, uint64_t value);

// Replaces a whole store, question by question, so that the journal can name what changed.
void ReplaceStore(uint32_t store, ByteView contents);
EFI_STATUS LoadDefaults();
void RestorePreviousValues();
// Writes every changed store, and answers the first error. A store that cannot be written keeps its changes.
EFI_STATUS SaveStores();
// Makes the change journal list what is still unsaved, and only that: the changes that each store which could not be
// written keeps, from its stored value. After a save, everything else was stored. The graphical setup journals only
// while its loop runs.
void JournalUnsavedChanges();
// Appends, a line each, the prompts of the changed settings that the variable services refused to store at the last
// save. False when it names none: when what was refused is no question's, or a store failed for another reason. An
// empty buffer only asks.
bool ListRefusedSettings(std::span<char16_t> out);
// The same as the live part of a text.
void NameRefusedSettings(const FormContext& context, uint32_t argument, std::span<char16_t> out);

extern const BROWSER_DATA_PROTOCOL kBrowserData;

}  // namespace engine
