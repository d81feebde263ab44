// Transfers on the FCH's SMBus host and on its twin, the ASF controller.
//
// Addresses are 8-bit. A device that does not answer, and a controller that is absent or stuck, give EFI_DEVICE_ERROR.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lib/result.h"

// Also switches the controllers' I/O decoding on.
uint16_t TuneSmbusGetBase();

// A write is tried up to five times, a read once.
Result<uint8_t> TuneSmbusReadByte(uint8_t address, uint8_t command);
EFI_STATUS TuneSmbusWriteByte(uint8_t address, uint8_t command, uint8_t data);
Result<uint8_t> TuneAsfReadByte(uint8_t address, uint8_t command);
EFI_STATUS TuneAsfWriteByte(uint8_t address, uint8_t command, uint8_t data);

// A device's registers from 0 up.
Result<std::array<uint8_t, 31>> TuneSmbusReadBlock31(uint8_t address);
EFI_STATUS TuneSmbusWriteBlock(uint8_t address, std::span<const uint8_t> data);

// For devices that know block transfers only. The read fetches register 9.
Result<uint8_t> TuneSmbusReadBlockFirstByte(uint8_t address);
EFI_STATUS TuneSmbusWriteBlockByte(uint8_t address, uint8_t command, uint8_t data);
