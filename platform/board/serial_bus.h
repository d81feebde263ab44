// An SMBus or I2C segment and the devices on it, at the level of register reads and writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class BusDevice {
 public:
  constexpr explicit BusDevice(uint8_t address) : address_(address) {}
  BusDevice(const BusDevice&) = delete;
  BusDevice& operator=(const BusDevice&) = delete;

  uint8_t Address() const { return address_; }
  virtual uint8_t ReadRegister(uint8_t index) = 0;
  virtual void WriteRegister(uint8_t index, uint8_t value) = 0;

  // Faults: a device that does not acknowledge its address, and one that does not acknowledge data.
  bool Present = true;
  bool RefusesWrites = false;

 protected:
  ~BusDevice() = default;

 private:
  uint8_t address_;  // 8-bit
};

class SerialBus {
 public:
  void Attach(BusDevice& device) { devices_[count_++] = &device; }

  // Null when nothing acknowledges the address.
  BusDevice* Select(uint8_t address) const {
    for (size_t i = 0; i < count_; ++i) {
      if (devices_[i]->Address() == (address & 0xFE) && devices_[i]->Present) return devices_[i];
    }
    return nullptr;
  }

 private:
  std::array<BusDevice*, 16> devices_{};
  size_t count_ = 0;
};
