#include "platform/board/spi_controller.h"

namespace {

constexpr uint32_t kRom2RangeAddress = PciAddress(0, 20, 3, 0x6C);
constexpr uint8_t kExecute = 1 << 7;
constexpr uint8_t kBusy = 1 << 7;

}  // namespace

SpiController::SpiController(Board& board) : part_(board.Get<SpiFlashPart>()) {
  Registers[AddressControl] = 1;
  StoreUnaligned(&Registers[Rom3Base], kRom3Base);
  board.Bus().Claim(AddressSpace::Memory, kBase, End, *this);
  board.Bus().Claim(AddressSpace::PciConfig, kRom2RangeAddress, sizeof Rom2Range, *this);
  board.Bus().Claim(AddressSpace::Memory, kRom3Base, FLASH_SIZE, board.Get<NorFlash>());
}

uint8_t SpiController::ReadByte(const Access& access) {
  if (access.Space == AddressSpace::PciConfig) return BytesOf(Rom2Range).Load<uint8_t>(access.Offset).ValueOr(0xFF);
  if (access.Offset == StatusHigh && BusyPolls > 0) {
    --BusyPolls;
    return kBusy;
  }
  return access.Offset < End ? Registers[access.Offset] : 0xFF;
}

void SpiController::WriteByte(const Access& access, uint8_t value) {
  if (access.Space != AddressSpace::Memory || access.Offset >= End) return;
  if (access.Offset != Trigger) {
    Registers[access.Offset] = value;
  } else if ((value & kExecute) != 0 && BusyPolls == 0) {
    Execute();
  }
}

void SpiController::Execute() {
  const MutableByteView fifo = std::span(Registers).subspan(size_t{Fifo}, End - Fifo);
  const Result<MutableByteView> received = fifo.Slice(Registers[TransmitCount], Registers[ReceiveCount]);
  if (received) part_.Exchange(Registers[Opcode], fifo.first(Registers[TransmitCount]), *received);
}
