// The journal of changed settings behind the exit summary, the "Last Modified" list and undo. The setup engine calls
// these routines through its hook table, each time before it changes a store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine.h"

// In place of a variable store's index.
inline constexpr uint32_t JOURNAL_INDEX_SYSTEM_TIME = 0xFFFF0000;
inline constexpr uint32_t JOURNAL_INDEX_POINTER_VALUE = 0xFFFF0001;

// EFI_NOT_READY when the change needed no new entry.
EFI_STATUS JournalSettingChange(uint32_t store, uint32_t offset, size_t width, const void* data);
EFI_STATUS JournalTimeChange(const EFI_TIME* time);
// Records a page's whole settings block as one entry.
EFI_STATUS JournalPointerChange(uint32_t formId, size_t width, const void* oldValue, const void* newValue);

EFI_STATUS JournalUndoLast();
// With `keepBuffers` the entries' memory is not released until their slots are used again.
EFI_STATUS JournalClear(bool keepBuffers);
// Calls nest; changes are journalled while the answer is above 0.
int64_t JournalEnable(bool on);

// One line for each entry, oldest first. `size` counts bytes. Without a buffer, one is allocated that the caller frees.
EFI_STATUS JournalRenderText(char16_t** text, size_t* size, size_t lineLimit);
