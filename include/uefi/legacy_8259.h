// The two cascaded 8259 interrupt controllers. In a mask or an edge/level word, bit n stands for IRQ n.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiLegacy8259ProtocolGuid = Guid("38321DBA-4FE0-4E17-8AEC-413055EAEDC1");

enum EFI_8259_MODE : uint32_t { Efi8259LegacyMode, Efi8259ProtectedMode, Efi8259MaxMode };

// A null mask or edge/level pointer leaves that value out.
struct EFI_LEGACY_8259_PROTOCOL {
  using Self = EFI_LEGACY_8259_PROTOCOL;

  EFI_STATUS (*SetVectorBase)(Self* self, uint8_t masterBase, uint8_t slaveBase);
  EFI_STATUS (*GetMask)(Self* self, uint16_t* legacyMask, uint16_t* legacyEdgeLevel, uint16_t* protectedMask,
                        uint16_t* protectedEdgeLevel);
  EFI_STATUS (*SetMask)(Self* self, const uint16_t* legacyMask, const uint16_t* legacyEdgeLevel,
                        const uint16_t* protectedMask, const uint16_t* protectedEdgeLevel);
  EFI_STATUS (*SetMode)(Self* self, EFI_8259_MODE mode, const uint16_t* mask, const uint16_t* edgeLevel);
  EFI_STATUS (*GetVector)(Self* self, uint8_t irq, uint8_t* vector);
  EFI_STATUS (*EnableIrq)(Self* self, uint8_t irq, bool levelTriggered);
  EFI_STATUS (*DisableIrq)(Self* self, uint8_t irq);
  EFI_STATUS (*GetInterruptLine)(Self* self, EFI_HANDLE pciHandle, uint8_t* vector);
  EFI_STATUS (*EndOfInterrupt)(Self* self, uint8_t irq);
};
