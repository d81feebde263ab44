// Loads, saves and backs up the user's preferences for the graphical setup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "record/ui_settings.h"
#include "uefi/base.h"

// The record in memory; null outside a run. Change it in place: the desktop notices and saves it a little later.
UI_SETTINGS_RECORD* UiSettings();

// From NVRAM, else from the backup, else from the engine's defaults. A stored record whose CRC does not match gives
// way to a backup whose CRC does.
EFI_STATUS UiSettingsLoad();
// Writes only what differs from the stored copy. Without a record in memory it first builds the default one.
EFI_STATUS UiSettingsSave(bool backup);
// Drops the record in memory.
void UiSettingsDiscard();

uint32_t UiSettingsCrc();

// Replaces the favorites with the engine's default ones.
EFI_STATUS UiSettingsFetchEngineBlock();

// Reads or writes the first `size` bytes of one slot (UI_BACKUP_SLOT_...) of the backup blob.
EFI_STATUS UiSettingsBackupAccess(uint64_t slot, bool write, uint64_t size, void* buffer);

// The drive-letter slots, the one seen longest ago first. Saved with the record; empty while there is none.
std::span<uint8_t> UiSettingsDriveOrder();

// Reads a variable of any size into a pool block, which the caller owns and frees. A block that `*buffer` already
// holds is used when it is big enough, and replaced when it is not; `*size` is its size in and the variable's out.
EFI_STATUS ReadVariableAlloc(const char16_t* name, const EFI_GUID& vendor, size_t* size, void** buffer,
                             uint32_t* attributes = nullptr);
