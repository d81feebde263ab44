// What the stand-in SMM handlers of the two option records received last, for whoever wants to look.
#pragma once

#include "record/cbs_records.h"

inline constexpr EFI_GUID gProcessorOptionsRecordingGuid = Guid("8C1A2F6E-5B3D-4E7A-9F10-2D6B4C8E1A57");

// A record's leading size is a u16, so no message is longer than this.
inline constexpr size_t PROCESSOR_OPTIONS_AOD_BUFFER_SIZE = sizeof(AOD_SMM_MESSAGE_HEADER) + UINT16_MAX;

struct PROCESSOR_OPTIONS_RECORDING {
  uint32_t CbsMessages;
  size_t CbsSize;  // of the message after its GUID and length
  uint8_t Cbs[CBS_SMM_BUFFER_SIZE];
  uint32_t AodMessages;
  size_t AodSize;
  uint8_t Aod[PROCESSOR_OPTIONS_AOD_BUFFER_SIZE];
  uint64_t AodAnswer;  // what the AOD handler writes into the message's status
};
