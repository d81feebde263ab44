/*
 * Serves the flash array through a read window and a set of programmer registers. Writing the
 * command register runs Program or Erase on the offset, size and source stored before it, and
 * leaves the outcome in Succeeded. Both go through Operate, which checks the range and applies an
 * injected fault, so direct callers and the programmer meet the same failures.
 */
#include "platform/board/nor_flash.h"

#include <algorithm>

namespace {

// Address minus offset is the base of the claimed range, which tells the two ranges apart.
bool IsProgrammer(const Access& access) { return access.Address - access.Offset == FlashProgrammer::kBase; }

}  // namespace

NorFlash::NorFlash(Board& board) : Bytes(board.Storage().Flash), owner_(board.Owner()) {
  board.Bus().Claim(AddressSpace::Memory, FLASH_WINDOW_BASE, Bytes.size(), *this);
  board.Bus().Claim(AddressSpace::Memory, FlashProgrammer::kBase, FlashProgrammer::End, *this);
}

template <typename Change>
bool NorFlash::Operate(size_t offset, size_t size, Change change) {
  if (!Bytes.Holds(offset, size)) return false;
  // With After at 2, two operations pass and the third is hit. One outside the array has returned
  // above and uses up neither After nor Times.
  if (fault_.What == Fault::Kind::None || fault_.After > 0) {
    if (fault_.After > 0) --fault_.After;
    change(Bytes.subspan(offset, size));
    return true;
  }
  // A copy, because the last hit clears fault_ before its values are used.
  const Fault fault = fault_;
  if (--fault_.Times == 0) fault_ = {};
  // Comes before the power cut, so that the owner finds the bytes done so far in the array.
  change(Bytes.subspan(offset, std::min(size, fault.BytesDone)));
  if (fault.What == Fault::Kind::PowerCut) owner_.OnPowerCut();
  return false;
}

bool NorFlash::Program(size_t offset, ByteView data) {
  ++Count.Programs;
  return Operate(offset, data.size(), [&](std::span<uint8_t> cells) {
    // Loops over the cells, which a fault can make fewer than the data. 0xF0 programmed with 0x3C
    // gives 0x30.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] &= data[i];
    Count.BytesProgrammed += cells.size();
  });
}

bool NorFlash::Erase(size_t offset, size_t size) {
  if (offset % FLASH_BLOCK_SIZE != 0 || size % FLASH_BLOCK_SIZE != 0) return false;
  ++Count.Erases;
  return Operate(offset, size, [&](std::span<uint8_t> cells) {
    SetMem(cells.data(), cells.size(), 0xFF);
    Count.BytesErased += cells.size();
  });
}

uint64_t NorFlash::Read(const Access& access) {
  return IsProgrammer(access) ? registers_[access.Offset / sizeof(uint64_t)] : Chip::Read(access);
}

void NorFlash::Write(const Access& access, uint64_t value) {
  if (!IsProgrammer(access)) return;
  const auto at = [this](uint64_t offset) -> uint64_t& { return registers_[offset / sizeof(uint64_t)]; };
  at(access.Offset) = value;
  if (access.Offset != FlashProgrammer::Command) return;

  const size_t offset = at(FlashProgrammer::Offset);
  const size_t size = at(FlashProgrammer::Size);
  at(FlashProgrammer::Succeeded) = value == FlashProgrammer::Erase
                                       ? Erase(offset, size)
                                       : Program(offset, ByteView::At(PointerAt(at(FlashProgrammer::Source)), size));
}

void NorFlash::ReadBlock(const Access& access, uint8_t* destination, size_t size) {
  CopyMem(destination, &Bytes[access.Offset], size);
}
