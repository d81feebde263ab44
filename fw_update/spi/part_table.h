// The flash parts that the driver knows, by their JEDEC ids.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "uefi/base.h"

inline constexpr uint8_t kSpiNoErase64K = 0xFF;
inline constexpr uint32_t kSpiDefaultPartSize = 64 * MiB;

// How the chipset classes an opcode. The controller's own command path does not need it.
enum SPI_OPCODE_TYPE : uint8_t {
  SPI_READ_WITHOUT_ADDRESS = 0,
  SPI_WRITE_WITHOUT_ADDRESS = 1,
  SPI_READ_WITH_ADDRESS = 2,
  SPI_WRITE_WITH_ADDRESS = 3,
};

// An opcode with its class, which is that of its place unless a template says otherwise.
template <SPI_OPCODE_TYPE kUsualType>
struct SpiOpcode {
  uint8_t Opcode;
  SPI_OPCODE_TYPE Type = kUsualType;

  constexpr SpiOpcode(uint8_t opcode, SPI_OPCODE_TYPE type = kUsualType) : Opcode(opcode), Type(type) {}
  constexpr operator uint8_t() const { return Opcode; }
};

// The defaults are those of a JEDEC part.
struct SPI_OPCODE_BLOCK {
  SpiOpcode<SPI_WRITE_WITH_ADDRESS> Program = 0x02;
  SpiOpcode<SPI_READ_WITH_ADDRESS> Read = 0x03;
  SpiOpcode<SPI_WRITE_WITH_ADDRESS> Erase4K = 0x20;
  SpiOpcode<SPI_WRITE_WITH_ADDRESS> Erase64K = 0xD8;
  SpiOpcode<SPI_READ_WITHOUT_ADDRESS> ReadStatus = 0x05;
  SpiOpcode<SPI_READ_WITH_ADDRESS> ReadId = {0x9F, SPI_READ_WITHOUT_ADDRESS};
  SpiOpcode<SPI_WRITE_WITHOUT_ADDRESS> WriteStatus = 0x01;
  SpiOpcode<SPI_WRITE_WITHOUT_ADDRESS> EnableWriteStatus = 0;  // 0 where the part has none
  SpiOpcode<SPI_WRITE_WITHOUT_ADDRESS> WriteEnable = 0x06;
  uint32_t ProgramGranularity = 256;  // a page, or 1
  uint32_t SectorSize = 4 * KiB;
};
static_assert(offsetof(SPI_OPCODE_BLOCK, ProgramGranularity) == 20);

// The three bytes as they are received, the first one lowest.
struct JedecId {
  static constexpr size_t kSize = 3;  // the bytes that a part answers: maker, memory type, capacity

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
