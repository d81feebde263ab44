// The graphical setup's own preferences, as they are kept in NVRAM and in the backup blob.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gUiSettingsVariableGuid = Guid("46FE2754-75ED-40DB-A395-032D70994457");
inline constexpr char16_t kUiSettingsVariable[] = u"UiSettings";
inline constexpr char16_t kUiSettingsCrcVariable[] = u"UiSettingsCrc";
// Which drive letters were seen most recently, so that a full set gives up the one whose volume has been away longest.
inline constexpr char16_t kUiDriveOrderVariable[] = u"UiDriveOrder";

inline constexpr uint32_t UI_SETTINGS_MAGIC = 0x19641204;
inline constexpr uint32_t UI_SETTINGS_ADVANCED_MODE = 0x1;  // the advanced-mode screen was the last one shown

inline constexpr size_t FAVORITES_SLOTS = 64;
inline constexpr size_t DRIVE_LETTER_SLOTS = 26;
inline constexpr size_t SEARCH_HISTORY_LENGTH = 80;
inline constexpr size_t QUICK_ACCESS_SLOTS = 15;

// The backup blob is divided into slots.
inline constexpr uint64_t UI_BACKUP_SLOT_SIZE = 1024;
inline constexpr uint64_t UI_BACKUP_SLOT_SETTINGS = 0;
inline constexpr uint64_t UI_BACKUP_SLOT_FANS = 1;

struct UI_SETTINGS_RECORD {
  struct SPD_VALUE {
    uint32_t Key;
    uint32_t Value;
  };

  uint32_t Magic;
  uint32_t Flags;
  uint32_t Reserved;
  uint32_t FanSwitches;                           // bit n belongs to fan n of the fan page
  uint32_t Favorites[FAVORITES_SLOTS];            // form id << 16 | question value id; 0 is empty
  uint32_t DriveLetters[DRIVE_LETTER_SLOTS];      // the key of the drive that has letter 'A' + i
  char16_t SearchHistory[SEARCH_HISTORY_LENGTH];  // strings, ended by an empty one
  uint32_t ScreenWidth;                           // 0 when none was chosen
  uint32_t ScreenHeight;
  SPD_VALUE SpdValues[2];
  uint32_t QuickAccessOrder[QUICK_ACCESS_SLOTS];  // question keys, ended by 0 when there are fewer
};
static_assert(offsetof(UI_SETTINGS_RECORD, Flags) == 4);
static_assert(offsetof(UI_SETTINGS_RECORD, FanSwitches) == 12);
static_assert(offsetof(UI_SETTINGS_RECORD, Favorites) == 16);
static_assert(offsetof(UI_SETTINGS_RECORD, DriveLetters) == 272);
static_assert(offsetof(UI_SETTINGS_RECORD, SearchHistory) == 376);
static_assert(offsetof(UI_SETTINGS_RECORD, ScreenWidth) == 536);
static_assert(offsetof(UI_SETTINGS_RECORD, ScreenHeight) == 540);
static_assert(offsetof(UI_SETTINGS_RECORD, SpdValues) == 544);
static_assert(offsetof(UI_SETTINGS_RECORD, QuickAccessOrder) == 560);
static_assert(sizeof(UI_SETTINGS_RECORD) == 620);

// "UiDriveOrder": every drive-letter slot once, the one whose volume was seen longest ago first.
struct UI_DRIVE_ORDER {
  uint8_t Slots[DRIVE_LETTER_SLOTS];
};
static_assert(sizeof(UI_DRIVE_ORDER) == 26);
