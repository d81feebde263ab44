// The flash parts that the driver knows, by their JEDEC ids.
#pragma once

#include <optional>
#include <string_view>

#include "uefi/base.h"

inline constexpr uint8_t kSpiNoErase64K = 0xFF;
inline constexpr uint32_t kSpiDefaultPartSize = 64 * MiB;

// The defaults are those of a JEDEC part.
struct SPI_OPCODE_BLOCK {
  uint8_t Program = 0x02;
  uint8_t Read = 0x03;
  uint8_t Erase4K = 0x20;
  uint8_t Erase64K = 0xD8;
  uint8_t ReadStatus = 0x05;
  uint8_t ReadId = 0x9F;
  uint8_t WriteStatus = 0x01;
  uint8_t EnableWriteStatus = 0;  // 0 where the part has none
  uint8_t WriteEnable = 0x06;
  uint32_t ProgramGranularity = 256;  // a page, or 1
  uint32_t SectorSize = 4 * KiB;
};

// The three bytes as they are received, the first one lowest.
struct JedecId {
  uint32_t Value;

  constexpr uint8_t Maker() const { return Value; }
  constexpr uint16_t Key() const { return Value; }  // the maker and the memory type
  constexpr uint8_t CapacityCode() const { return Value >> 16; }
};

struct SpiPartModel {
  std::string_view Name;
  JedecId Id;
  uint32_t Size;
  SPI_OPCODE_BLOCK Opcodes;
};

// Parts that answer the same read-id command.
struct SpiPartFamily {
  uint8_t ReadIdOpcode;
  std::optional<SpiPartModel> (*Recognise)(JedecId id);
  bool SetsAddressMode;
};

// In the order in which they are tried.
extern const SpiPartFamily kSpiPartFamilies[3];

// The status register's block-protect bits.
uint8_t SpiProtectionMask(const SpiPartModel& part);
bool SpiUsesEnableWriteStatus(const SpiPartModel& part);
uint8_t SpiLeave4ByteModeOpcode(JedecId id);
