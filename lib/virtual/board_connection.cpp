// Hardware access and debug output on the virtual board.
#include "lib/module.h"
#include "lib/protocols.h"
#include "protocol/virtual_board.h"

namespace {

constexpr size_t kDebugLineLength = 256;

const VIRTUAL_BOARD_PROTOCOL* gBoard;

}  // namespace

void ConnectHardware() { gBoard = FindProtocol<VIRTUAL_BOARD_PROTOCOL>(gVirtualBoardProtocolGuid); }
void ConvertHardwareConnection() { ConvertAddress(gBoard); }

uint32_t IoRead(uint16_t port, size_t width) { return gBoard->Read(AddressSpace::Port, port, width); }
void IoWrite(uint16_t port, size_t width, uint32_t value) { gBoard->Write(AddressSpace::Port, port, width, value); }
uint64_t MmioRead(uint64_t address, size_t width) { return gBoard->Read(AddressSpace::Memory, address, width); }
void MmioWrite(uint64_t address, size_t width, uint64_t value) {
  gBoard->Write(AddressSpace::Memory, address, width, value);
}
void MmioReadBlock(uint64_t address, void* destination, size_t size) { gBoard->ReadBlock(address, destination, size); }

uint64_t ReadMsr(uint32_t index) { return gBoard->Read(AddressSpace::Msr, index, sizeof(uint64_t)); }
void WriteMsr(uint32_t index, uint64_t value) { gBoard->Write(AddressSpace::Msr, index, sizeof value, value); }
uint64_t ReadTsc() { return gBoard->ReadTsc(); }
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) { return gBoard->Cpuid(leaf, subleaf); }
bool SetInterruptsEnabled(bool enabled) { return gBoard->SetInterrupts(enabled); }
bool SetCacheEnabled(bool enabled) { return gBoard->SetCache(enabled); }
void FlushDataCache(uint64_t, size_t) {}  // the board has no caches
void SoftwareSmi(uint16_t port, SmiRegisters& registers) { gBoard->SoftwareSmi(port, &registers); }

void Halt() {
  for (;;) gBoard->Halt();
}

// Code under a unit test may speak with no board there.

void DebugPrintList(std::u16string_view format, std::span<const PrintArgument> arguments) {
  if (gBoard == nullptr) return;
  char16_t line[kDebugLineLength];
  PrintList(line, format, arguments);
  gBoard->DebugText(line);
}

void DebugTextPlaced(std::u16string_view text, const TextPlace& place) {
  if (gBoard != nullptr) gBoard->TextDrawn(text.data(), text.size(), place);
}

void DebugAreaCleared(const ScreenArea& area) {
  if (gBoard != nullptr) gBoard->AreaCleared(area);
}

void DebugPointerDrawn(const ScreenArea& area) {
  if (gBoard != nullptr) gBoard->PointerDrawn(area);
}
