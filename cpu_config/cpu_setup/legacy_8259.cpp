#include "cpu_config/cpu_setup/legacy_8259.h"

#include "lib/hardware.h"
#include "lib/protocols.h"
#include "uefi/legacy_8259.h"
#include "uefi/pci_io.h"

namespace {

using Self = EFI_LEGACY_8259_PROTOCOL;

constexpr uint8_t kLinesEach = 8;
constexpr uint8_t kLines = 16;
constexpr uint8_t kMasterVectors = 0x58;
constexpr uint8_t kSlaveVectors = 0x70;

constexpr uint8_t kStartInitialisation = 0x11;
constexpr uint8_t kMode8086 = 0x01;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint32_t kPciInterruptLine = 0x3C;
constexpr uint8_t kCascadeLine = 2;  // the master's line that the slave raises
constexpr uint16_t kAllMasked = 0xFFFF;
constexpr uint16_t kAllEdgeTriggered = 0;

struct Controller {
  uint16_t CommandPort;
  uint16_t DataPort;
  uint16_t EdgeLevelPort;
  uint8_t Cascade;  // the master's bit for the slave's line, or the slave's line number
  uint8_t VectorBase;

  // This leaves the mask to the chip.
  void SetVectorBase(uint8_t base) {
    if (base == VectorBase) return;
    VectorBase = base;
    IoWrite8(CommandPort, kStartInitialisation);
    for (const uint8_t word : {base, Cascade, kMode8086}) IoWrite8(DataPort, word);
  }
};

struct Lines {
  uint16_t Mask = kAllMasked;
  uint16_t EdgeLevel = kAllEdgeTriggered;

  void Get(uint16_t* mask, uint16_t* edgeLevel) const {
    if (mask != nullptr) *mask = Mask;
    if (edgeLevel != nullptr) *edgeLevel = EdgeLevel;
  }
  void Set(const uint16_t* mask, const uint16_t* edgeLevel) {
    if (mask != nullptr) Mask = *mask;
    if (edgeLevel != nullptr) EdgeLevel = *edgeLevel;
  }
};

constinit Controller gMaster{
    .CommandPort = 0x20, .DataPort = 0x21, .EdgeLevelPort = 0x4D0, .Cascade = 1 << kCascadeLine};
constinit Controller gSlave{.CommandPort = 0xA0, .DataPort = 0xA1, .EdgeLevelPort = 0x4D1, .Cascade = kCascadeLine};
constinit Lines gLines[Efi8259MaxMode] = {};
constinit EFI_8259_MODE gMode = Efi8259ProtectedMode;

EFI_STATUS ProgramLines() {
  const Lines& lines = gLines[gMode];
  IoWrite8(gMaster.DataPort, lines.Mask);
  IoWrite8(gSlave.DataPort, lines.Mask >> kLinesEach);
  IoWrite8(gMaster.EdgeLevelPort, lines.EdgeLevel);
  IoWrite8(gSlave.EdgeLevelPort, lines.EdgeLevel >> kLinesEach);
  return EFI_SUCCESS;
}

EFI_STATUS Legacy8259SetVectorBase(Self*, uint8_t masterBase, uint8_t slaveBase) {
  gMaster.SetVectorBase(masterBase);
  gSlave.SetVectorBase(slaveBase);
  return EFI_SUCCESS;
}

EFI_STATUS Legacy8259GetMask(Self*, uint16_t* legacyMask, uint16_t* legacyEdgeLevel, uint16_t* protectedMask,
                             uint16_t* protectedEdgeLevel) {
  gLines[Efi8259LegacyMode].Get(legacyMask, legacyEdgeLevel);
  gLines[Efi8259ProtectedMode].Get(protectedMask, protectedEdgeLevel);
  return EFI_SUCCESS;
}

EFI_STATUS Legacy8259SetMask(Self*, const uint16_t* legacyMask, const uint16_t* legacyEdgeLevel,
                             const uint16_t* protectedMask, const uint16_t* protectedEdgeLevel) {
  gLines[Efi8259LegacyMode].Set(legacyMask, legacyEdgeLevel);
  gLines[Efi8259ProtectedMode].Set(protectedMask, protectedEdgeLevel);
  return ProgramLines();
}

EFI_STATUS Legacy8259SetMode(Self*, EFI_8259_MODE mode, const uint16_t* mask, const uint16_t* edgeLevel) {
  if (mode >= Efi8259MaxMode) return EFI_INVALID_PARAMETER;
  gMode = mode;
  gLines[mode].Set(mask, edgeLevel);
  return ProgramLines();
}

EFI_STATUS Legacy8259GetVector(Self*, uint8_t irq, uint8_t* vector) {
  if (irq >= kLines) return EFI_INVALID_PARAMETER;
  *vector = (irq < kLinesEach ? gMaster : gSlave).VectorBase + irq % kLinesEach;
  return EFI_SUCCESS;
}

EFI_STATUS Legacy8259EnableIrq(Self*, uint8_t irq, bool levelTriggered) {
  if (irq >= kLines) return EFI_INVALID_PARAMETER;
  Lines& lines = gLines[gMode];
  lines.Mask &= ~(1 << irq);
  lines.EdgeLevel = (lines.EdgeLevel & ~(1 << irq)) | (levelTriggered ? 1 << irq : 0);
  return ProgramLines();
}

EFI_STATUS Legacy8259DisableIrq(Self*, uint8_t irq) {
  if (irq >= kLines) return EFI_INVALID_PARAMETER;
  gLines[gMode].Mask |= 1 << irq;
  return ProgramLines();
}

EFI_STATUS Legacy8259GetInterruptLine(Self*, EFI_HANDLE pciHandle, uint8_t* vector) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(pciHandle, gEfiPciIoProtocolGuid).ValueOr(nullptr);
  return pci != nullptr ? pci->ReadConfiguration(pci, EfiPciWidthUint8, kPciInterruptLine, 1, vector)
                        : EFI_INVALID_PARAMETER;
}

EFI_STATUS Legacy8259EndOfInterrupt(Self*, uint8_t irq) {
  if (irq >= kLines) return EFI_INVALID_PARAMETER;
  if (irq >= kLinesEach) IoWrite8(gSlave.CommandPort, kEndOfInterrupt);
  IoWrite8(gMaster.CommandPort, kEndOfInterrupt);
  return EFI_SUCCESS;
}

constinit Self gProtocol = {
    .SetVectorBase = Legacy8259SetVectorBase,
    .GetMask = Legacy8259GetMask,
    .SetMask = Legacy8259SetMask,
    .SetMode = Legacy8259SetMode,
    .GetVector = Legacy8259GetVector,
    .EnableIrq = Legacy8259EnableIrq,
    .DisableIrq = Legacy8259DisableIrq,
    .GetInterruptLine = Legacy8259GetInterruptLine,
    .EndOfInterrupt = Legacy8259EndOfInterrupt,
};

}  // namespace

EFI_STATUS Legacy8259Install() {
  Legacy8259SetVectorBase(&gProtocol, kMasterVectors, kSlaveVectors);
  Legacy8259SetMode(&gProtocol, Efi8259ProtectedMode, &kAllMasked, &kAllEdgeTriggered);
  EFI_HANDLE handle = gImageHandle;
  return gBS->InstallMultipleProtocolInterfaces(&handle, &gEfiLegacy8259ProtocolGuid, &gProtocol, nullptr);
}

void Legacy8259Uninstall() { gBS->UninstallProtocolInterface(gImageHandle, &gEfiLegacy8259ProtocolGuid, &gProtocol); }
