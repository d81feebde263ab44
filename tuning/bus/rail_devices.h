// The six small devices that margin the board's auxiliary rails. The last one hangs on the ASF bus, the rest on I2C.
#pragma once

#include "tuning/bus/i2c.h"
#include "tuning/bus/smbus.h"

inline constexpr uint8_t kRailDevices[] = {0x20, 0x22, 0x24, 0x26, 0x28, 0x2A};
inline constexpr uint8_t kAsfRailDevice = 0x2A;

inline Result<uint8_t> RailDeviceRead(uint8_t device, uint8_t index) {
  return device == kAsfRailDevice ? TuneAsfReadByte(device, index) : TuneI2cReadByte(device, index);
}

inline EFI_STATUS RailDeviceWrite(uint8_t device, uint8_t index, uint8_t value) {
  return device == kAsfRailDevice ? TuneAsfWriteByte(device, index, value) : TuneI2cWriteByte(device, index, value);
}
