// How the runtime driver hands its stores to the SMM driver, and how it hears of their changes from then on.
#pragma once

#include "nvram/store/store.h"

inline constexpr EFI_GUID gNvramSmmCommGuid = Guid("45AC8863-E3FA-4A38-A23C-00BCD10CBD50");
// Installed by the SMM driver once it owns the stores.
inline constexpr EFI_GUID gNvramSmmReadyProtocolGuid = Guid("35C7AB69-BDFA-4C86-9E5E-6B04BE237879");

// In the runtime driver's memory; written by the SMM driver.
struct NVRAM_SYNC_WORD {
  static constexpr uint8_t kNonVolatile = 0x1;
  static constexpr uint8_t kVolatile = 0x2;

  uint8_t OutOfStep;   // the runtime copies can no longer be kept current; never cleared
  uint8_t CopiedBack;  // which images were replaced since the runtime driver last looked
};
static_assert(sizeof(NVRAM_SYNC_WORD) == 2);

// The value of the volatile variable kNvramMailboxName, under gNvramSmmCommGuid.
struct NVRAM_MAILBOX {
  NVRAM_STORE_STATE* StoreState;
  EFI_STATUS (*SwitchToSmm)();
  NVRAM_SYNC_WORD* SyncWord;
  uint8_t ImageNotProgrammed;  // the non-volatile image was rebuilt in memory only
  uint8_t EraseBackup;         // after programming that image
  uint8_t NewImageDeclined;    // a new store image could not inherit at this start; the SMM driver does not try again
  uint8_t Reserved[5];
};
static_assert(sizeof(NVRAM_MAILBOX) == 32);

inline constexpr char16_t kNvramMailboxName[] = u"NvramMailBox";
