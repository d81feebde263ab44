// Loads, saves and backs up the user's preferences for the graphical setup.
#pragma once

#include <cstdint>

#include "record/ui_settings.h"
#include "uefi/base.h"

// The record in memory; null outside a run. Change it in place: the desktop notices and saves it a little later.
UI_SETTINGS_RECORD* UiSettings();

// From NVRAM, else from the backup, else from the engine's defaults.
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
