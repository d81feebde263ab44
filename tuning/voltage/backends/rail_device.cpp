// The margining devices of the auxiliary rails, each with three one-byte outputs.
#include <algorithm>

#include "tuning/bus/rail_devices.h"
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"

namespace {

constexpr uint8_t kOutputCount = 3;
// The processor's own firmware sets the memory I/O rail; a write from here would fight it.
constexpr uint8_t kMemoryIoRegister = 1;

// Null for a field that names no output of these devices.
uint8_t* ImageOf(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const auto* device = std::ranges::find(kRailDevices, field.Device);
  if (device == std::end(kRailDevices) || field.Register < 1 || field.Register > kOutputCount) return nullptr;
  return &transfer.RailRegisters[device - kRailDevices][field.Register - 1];
}

// Leaves the write to the board controller. A full list drops it.
void Defer(TUNE_OC_BOARD_RECORD_BLOCK& list, const TUNE_REG_FIELD& field, uint8_t value) {
  const auto used = std::span(list.Records).first(std::min<size_t>(list.Count, TUNE_OC_BOARD_RECORD_LIMIT));
  const auto earlier = std::ranges::find_if(used, [&](const TUNE_SMBUS_DEFERRED& record) {
    return record.Tag == TUNE_SMBUS_DEFERRED_TAG && (record.Kind & TUNE_SMBUS_DEFERRED_KIND_MASK) == 0 &&
           record.Device == field.Device && record.Register == field.Register;
  });
  if (earlier != used.end()) {
    earlier->Value = value;
    earlier->PreviousValue = 0;
  } else if (used.size() < TUNE_OC_BOARD_RECORD_LIMIT) {
    list.Records[list.Count++] = {TUNE_SMBUS_DEFERRED_TAG, 0, field.Device, field.Register, value, 0, {}};
  }
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  uint8_t* image = ImageOf(transfer, field);
  if (image == nullptr) return EFI_UNSUPPORTED;
  *image = TRY(RailDeviceRead(field.Device, field.Register));
  return EFI_SUCCESS;
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD& field) { return *ImageOf(transfer, field); }

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value) {
  *ImageOf(transfer, field) = static_cast<uint8_t>(value);
  return EFI_SUCCESS;
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const uint8_t value = *ImageOf(transfer, field);
  const bool isMemoryIo = field.Device == kAsfRailDevice && field.Register == kMemoryIoRegister;
  if (!isMemoryIo && (transfer.Driver.Status & TUNE_STATUS_DIRECT) != 0) {
    Defer(transfer.Driver.Oc.BoardRecords, field, value);
  } else if (!isMemoryIo) {
    RETURN_IF_ERROR(RailDeviceWrite(field.Device, field.Register, value));
  }
  // What is read back stays out of the image, or a ramp that is not written would never arrive.
  const Result<uint8_t> readBack = RailDeviceRead(field.Device, field.Register);
  return isMemoryIo ? readBack.Status() : EFI_SUCCESS;
}

}  // namespace

constinit const TUNE_BACKEND TuneSmbusDeviceBackend{Read, Get, Set, Write};
