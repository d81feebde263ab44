// The virtual board's connector. In a hosted or emulated build the hardware-access and debug libraries send
// everything here; the deliverable images know nothing of it.
#pragma once

#include "lib/debug.h"
#include "lib/hardware.h"

inline constexpr EFI_GUID gVirtualBoardProtocolGuid = Guid("5B0F3C7E-41D9-4A6B-9E52-7C18D4A0B6F3");

enum class AddressSpace : uint8_t { Port, Memory, Msr, PciConfig };

struct VIRTUAL_BOARD_PROTOCOL {
  uint64_t (*Read)(AddressSpace space, uint64_t address, size_t width);
  void (*Write)(AddressSpace space, uint64_t address, size_t width, uint64_t value);
  void (*ReadBlock)(uint64_t address, void* destination, size_t size);
  CpuidResult (*Cpuid)(uint32_t leaf, uint32_t subleaf);
  uint64_t (*ReadTsc)();
  void (*SoftwareSmi)(uint16_t port, SmiRegisters* registers);
  // Both answer the previous state.
  bool (*SetInterrupts)(bool enabled);
  bool (*SetCache)(bool enabled);
  void (*Halt)();

  void (*DebugText)(const char16_t* text);
  void (*TextDrawn)(const char16_t* text, size_t length, const TextPlace& place);
  void (*AreaCleared)(const ScreenArea& area);
  void (*PointerDrawn)(const ScreenArea& area);
};
