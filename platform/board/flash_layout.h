// Where things are in the board's flash. The image tool reads the numbers from this file.
#pragma once

#include <cstdint>

inline constexpr uint64_t FLASH_WINDOW_BASE = 0xF8000000;
inline constexpr uint32_t FLASH_SIZE = 0x04000000;
inline constexpr uint32_t FLASH_BLOCK_SIZE = 0x1000;

// An update leaves this range alone. The variable store and the settings blob lie in it.
inline constexpr uint32_t FLASH_KEPT_OFFSET = 0x00100000;
inline constexpr uint32_t FLASH_KEPT_SIZE = 0x00200000;

// The variable store and its backup, each with room behind it to grow.
inline constexpr uint32_t FLASH_NVRAM_OFFSET = 0x00100000;
inline constexpr uint32_t FLASH_NVRAM_BACKUP_OFFSET = 0x00180000;
inline constexpr uint32_t FLASH_NVRAM_SIZE = 0x00040000;

// The graphical setup's backup of its own settings, which outlives the variable store.
inline constexpr uint32_t FLASH_SETTINGS_BLOB_OFFSET = 0x00200000;
inline constexpr uint32_t FLASH_SETTINGS_BLOB_SIZE = 0x00002000;

// What the factory writes for each board, such as network addresses. An update carries it over.
inline constexpr uint32_t FLASH_BOARD_DATA_OFFSET = 0x00300000;
inline constexpr uint32_t FLASH_BOARD_DATA_SIZE = 0x00010000;

// The volume in which the image describes itself: the firmware ID, the ROM information and the DMI data.
inline constexpr uint32_t FLASH_IDENTITY_VOLUME_OFFSET = 0x003F0000;
inline constexpr uint32_t FLASH_IDENTITY_VOLUME_SIZE = 0x00010000;

// The volume that holds the defaults, the fonts and the other firmware files.
inline constexpr uint32_t FLASH_FILE_VOLUME_OFFSET = 0x00400000;
inline constexpr uint32_t FLASH_FILE_VOLUME_SIZE = 0x00800000;
