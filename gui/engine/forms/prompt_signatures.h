// A debugging pass that hashes every prompt of the forms and counts where the prompts come from.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

struct PROMPT_STATISTICS {
  uint32_t EnginePrompts;
  uint32_t OtherPrompts;
  uint32_t KeywordsUsed;
  uint32_t TitlesAdded;
  uint32_t OtherHandleCount;
  EFI_HII_HANDLE OtherHandles[8];
};

// Of the last pass, for a debugger to look at.
extern constinit PROMPT_STATISTICS gPromptStatistics;

void FormCountPromptSignatures();
// 0 when the engine has no text. Prompts of foreign packages are told apart by the title of their page.
uint32_t FormComputePromptSignature(EFI_HII_HANDLE handle, uint16_t promptId, const char16_t* pageTitle);
