// The boot-failure word: what the guard remembers, in CMOS, from one start to the next.
#pragma once

#include <cstdint>

#include "protocol/tune.h"

struct TuneDriver;

inline constexpr uint32_t kStartCounterMask = 0x06;
inline constexpr uint32_t kClearRequested = 0x08;
inline constexpr uint32_t kStartFailed = 0x30;  // either bit
inline constexpr uint32_t kNotePending = 0x40;
inline constexpr uint32_t kNoteAcknowledged = 0x80;

uint32_t ReadBootFailureWord();
void WriteBootFailureWord(uint32_t word);

inline bool LastStartFailed() { return (ReadBootFailureWord() & kStartFailed) != 0; }

// Records whether the user is to be told that stored settings were overridden. Always answers EFI_UNSUPPORTED.
EFI_STATUS TuneGuardCommit(TUNE_PROTOCOL* tune);

// Called for each stored setting that is not automatic. False when the last start failed, so that the automatic
// value must be used; the user will then hear of it.
bool TuneGuardAllowsSetting(TuneDriver& driver);
