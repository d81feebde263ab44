// Register transfers on the FCH's I2C controllers. Addresses are 8-bit.
//
// A device that does not answer gives EFI_DEVICE_ERROR; EFI_NOT_READY says that other firmware holds the controller.
#pragma once

#include <cstdint>
#include <span>

#include "lib/result.h"

enum class I2cController : uint32_t { kBoard = 0xFEDC3000, kShared = 0xFEDC5000 };

// Makes the board's controller a standard-speed master.
void TuneI2cInit();

EFI_STATUS TuneI2cRead(I2cController controller, uint8_t address, uint8_t index, std::span<uint8_t> data);
EFI_STATUS TuneI2cWrite(I2cController controller, uint8_t address, uint8_t index, uint8_t data);

// On the board's controller, which they prepare first.
Result<uint8_t> TuneI2cReadByte(uint8_t address, uint8_t index);
EFI_STATUS TuneI2cWriteByte(uint8_t address, uint8_t index, uint8_t data);
