// The records that the CPU setup driver shares with the early boot phase, the setup forms and the S3 resume path.
#pragma once

#include "lib/bytes.h"

inline constexpr EFI_GUID gCpuDataHobGuid = Guid("2E547CB5-40F8-4F3E-8AF4-1952AAD55A0C");

// One CPU_DATA_HOB_ENTRY a processor follows.
struct CPU_DATA_HOB {
  uint8_t Reserved0[2];
  uint8_t ThreadCount;
  uint8_t Reserved1[50];
};
static_assert(sizeof(CPU_DATA_HOB) == 53);

struct [[gnu::packed]] CPU_DATA_HOB_ENTRY {
  uint8_t Valid;
  uint8_t Reserved0;
  uint32_t Signature;
  uint64_t Features;
  uint32_t ModelAndStepping;
  uint32_t Cleared0;
  uint8_t ProcessorId;
  uint8_t Cleared1;
  uint8_t BootApicId;
  uint8_t Reserved1[6];
};
static_assert(sizeof(CPU_DATA_HOB_ENTRY) == 31);

// Under the vendor GUID of "Setup".
inline constexpr char16_t kSetupCpuFeaturesName[] = u"SetupCpuFeatures";

struct SETUP_CPU_FEATURES {
  uint8_t Fixed[4] = {0, 0, 0, 1};
  uint8_t ThreadCount;
  uint8_t HasSmt;
  uint8_t CoreCount;
};
static_assert(sizeof(SETUP_CPU_FEATURES) == 7);

// Holds the 32-bit address of the CPU_S3_RESUME_PAGE.
inline constexpr char16_t kCpuS3ResumeName[] = u"CpuS3Resume";
inline constexpr EFI_GUID gCpuS3ResumeGuid = Guid("30B98B95-DFA3-4501-A3CE-E38C186384A0");

struct [[gnu::packed]] CPU_SAVED_MSR {
  uint32_t Index;
  uint64_t Value;
};

struct CPU_S3_RESUME_PAGE {
  uint8_t Reserved[10];
  Unaligned<uint64_t> SmmBases[32];  // by processor number
  CPU_SAVED_MSR Msrs[36];            // the boot processor's
};
static_assert(offsetof(CPU_S3_RESUME_PAGE, Msrs) == 266);
