#include "fw_update/spi/controller.h"

#include "lib/hardware.h"
#include "lib/module.h"

namespace {

constexpr uint64_t kOpcodeRegister = kSpiControllerBase + 0x45;
constexpr uint64_t kTriggerRegister = kSpiControllerBase + 0x47;
constexpr uint64_t kTransmitCountRegister = kSpiControllerBase + 0x48;
constexpr uint64_t kReceiveCountRegister = kSpiControllerBase + 0x4B;
constexpr uint64_t kStatusRegister = kSpiControllerBase + 0x4C;
constexpr uint64_t kFifo = kSpiControllerBase + 0x80;

constexpr uint8_t kExecute = 1 << 7;
constexpr uint32_t kBusy = 1u << 31;

constexpr uint8_t kReadStatusOpcode = 0x05;
constexpr uint8_t kWriteInProgress = 1 << 0;

constexpr size_t kControllerPolls = 255;
constexpr size_t kPartPolls = 65535;

template <typename Condition>
EFI_STATUS PollUntil(size_t polls, Condition holds) {
  for (size_t i = 0; i < polls; ++i) {
    if (holds()) return EFI_SUCCESS;
    gBS->Stall(1);
  }
  return EFI_TIMEOUT;
}

EFI_STATUS Exchange(const SpiCommand& command) {
  MmioWrite8(kOpcodeRegister, command.Opcode);
  MmioWrite8(kTransmitCountRegister, command.AddressBytes + command.Transmit.size());
  MmioWrite8(kReceiveCountRegister, command.Receive.size());

  uint64_t fifo = kFifo;
  for (size_t i = command.AddressBytes; i-- > 0;) MmioWrite8(fifo++, command.Address >> (8 * i));
  for (const uint8_t byte : command.Transmit) MmioWrite8(fifo++, byte);

  RETURN_IF_ERROR(PollUntil(kControllerPolls, [] { return (MmioRead32(kStatusRegister) & kBusy) == 0; }));
  MmioModify8(kTriggerRegister, 0, kExecute);
  RETURN_IF_ERROR(PollUntil(kControllerPolls, [] { return (MmioRead8(kTriggerRegister) & kExecute) == 0; }));

  for (uint8_t& byte : command.Receive) byte = MmioRead8(fifo++);
  return EFI_SUCCESS;
}

EFI_STATUS WaitForPart() {
  EFI_STATUS exchange = EFI_SUCCESS;
  RETURN_IF_ERROR(PollUntil(kPartPolls, [&] {
    uint8_t status = 0;
    exchange = Exchange({.Opcode = kReadStatusOpcode, .Receive = MutableBytesOf(status)});
    return IsError(exchange) || (status & kWriteInProgress) == 0;
  }));
  return exchange;
}

}  // namespace

EFI_STATUS SpiControllerCommand(const SpiCommand& command) {
  RETURN_IF_ERROR(Exchange(command));
  return command.Wait ? WaitForPart() : EFI_SUCCESS;
}
