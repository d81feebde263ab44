// Describes the processor's options and puts the chosen ones into effect.
#include <algorithm>
#include <bit>

#include "tuning/bus/cpu_id.h"
#include "tuning/driver.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/oc_data/p_states.h"

namespace {

constexpr uint32_t kMsrMicrocodeLevel = 0x8B;
constexpr uint32_t kMsrHardwareConfiguration = 0xC0010015;
constexpr uint64_t kBoostDisabled = 1 << 25;

// Both ends of a model range count. The ranges do not overlap, so at most one row matches.
constexpr struct {
  uint8_t Family;
  uint8_t FirstModel;
  uint8_t LastModel;
  TUNE_CPU_VARIANT Variant;
} kVariants[] = {
    {0x19, 0x40, 0x4F, TUNE_CPU_FAMILY19_MODEL40}, {0x19, 0x60, 0x6F, TUNE_CPU_FAMILY19_MODEL60},
    {0x19, 0x70, 0x77, TUNE_CPU_FAMILY19_MODEL70}, {0x19, 0x78, 0x7F, TUNE_CPU_FAMILY19_MODEL78},
    {0x1A, 0x40, 0x4F, TUNE_CPU_FAMILY1A_MODEL40}, {0x1A, 0x68, 0x6F, TUNE_CPU_FAMILY1A_MODEL68},
};

void Identify(TUNE_OC_CPU_BLOCK& cpu) {
  constexpr uint8_t kChipletPackage = 5;
  constexpr uint8_t kMonolithicPackage = 3;
  const uint8_t family = TuneCpuFamily();
  const uint8_t model = TuneCpuModel();
  // If no row matches, Variant keeps the value it had, and the lines below go by that.
  for (const auto& row : kVariants) {
    if (family == row.Family && model >= row.FirstModel && model <= row.LastModel) cpu.Variant = row.Variant;
  }
  // This and the graphics test compare variants by size, so they depend on the order of
  // TUNE_CPU_VARIANT. A new variant has to be placed with both in mind.
  const bool hasChiplets = cpu.Variant <= TUNE_CPU_FAMILY19_MODEL60 || cpu.Variant == TUNE_CPU_FAMILY1A_MODEL40;
  cpu.PackageClass = hasChiplets ? kChipletPackage : kMonolithicPackage;
  cpu.HasGraphics = cpu.Variant <= TUNE_CPU_FAMILY1A_MODEL68 ? 1 : 0;
  cpu.Signature = Cpuid(CPUID_VERSION_INFO).Eax;
  cpu.MicrocodeLevel = static_cast<uint32_t>(ReadMsr(kMsrMicrocodeLevel));
}

void DefineFrequencies(TUNE_OC_CPU_BLOCK& cpu) {
  constexpr uint32_t kLastThreadBits = 0xFF;  // of ECX: the number of threads less one
  const uint32_t frequency = TuneOcP0Frequency();
  // The register holds one less than the count, so 0x0F means 16 threads. The cap keeps the loop
  // below inside ThreadFrequency.
  const uint32_t threads =
      std::min<uint32_t>((Cpuid(CPUID_ADDRESS_SIZES).Ecx & kLastThreadBits) + 1, TUNE_OC_THREAD_COUNT);
  // Values are in MHz, and the scale of 100 makes 4200 a multiplier of 42. A setting of 0 is below
  // Min, and comes out as 0 for automatic.
  cpu.Frequency = {.Flags = TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_THIRDS | TUNE_OC_FLAG_DRIVES_READOUT,
                   .Min = cpu.Variant == TUNE_CPU_FAMILY1A_MODEL40 ? 1200U : 800U,
                   .Max = 6375,
                   .Step = 25,
                   .Scale = 100,
                   .Value = frequency};
  // 4200 MHz becomes 420000, which over the scale of 100000 is 4.2 GHz.
  cpu.FrequencyReadout = {
      TUNE_OC_FLAG_QUIET | TUNE_OC_FLAG_COMPUTED | TUNE_OC_FLAG_GIGAHERTZ, 0, UINT32_MAX, 1, 100000, frequency * 100};
  for (uint32_t thread = 0; thread < threads; ++thread) cpu.ThreadFrequency[thread] = cpu.Frequency;
  cpu.ThreadCount = {TUNE_OC_FLAG_AUTO, 1, threads, 1, 1, threads};
  cpu.FrequencyOffset = 0;
}

// The boot processor comes last, and counts the cores that have been here: one for each even APIC id.
void TuneOcMarkCore(OcStore& oc) {
  constexpr uint64_t kEvenIds = 0x5555555555555555;
  constexpr unsigned kInitialApicIdShift = 24;  // in EBX
  const uint32_t apicId = Cpuid(CPUID_VERSION_INFO).Ebx >> kInitialApicIdShift;
  // Higher ids have no bit in the 64-bit set, and shifting by them would be undefined.
  if (apicId < 64) oc.SeenApicIds |= uint64_t{1} << apicId;
  // If ids 0 to 15 have been here, eight are even and the mask is 0xFF. The mask tells how many
  // cores there are, not which ids they have.
  if (apicId == 0)
    oc.Cpu.CoreMask |= static_cast<uint32_t>((uint64_t{1} << std::popcount(oc.SeenApicIds & kEvenIds)) - 1);
}

// Brings any scale to MHz: 4200 with scale 100 and 42 with scale 1 both give 4200. The product is
// 64 bits wide so that a large value does not overflow. Zero means automatic, and leaves the
// P-states alone.
void TuneOcApplyP0Frequency(const TUNE_OC_RECORD& setting) {
  if (setting.Scale == 0) return;
  const auto frequency = static_cast<uint32_t>(uint64_t{setting.Value} * 100 / setting.Scale);
  if (frequency != 0) SetPStateCeiling(frequency);
}

// Records the option only while boost is enabled in hardware and the boost multiplier is unset.
// The multiplier counts in whole steps, so a value of 50 with scale 100 is unset too.
void TuneOcRecordBoostOption(TuneDriver& driver) {
  const TUNE_OC_RECORD& boost = driver.Oc.CpuCurrent.ThreadFrequency[0];
  if ((ReadMsr(kMsrHardwareConfiguration) & kBoostDisabled) != 0) return;
  if (boost.Scale == 0 || static_cast<uint16_t>(boost.Value / boost.Scale) != 0) return;
  if (driver.SetupData == nullptr && IsError(TuneReadSetupVariable(driver))) return;
  driver.Oc.CpuCurrent.BoostOption = driver.SetupData->BoostOption;
}

}  // namespace

void TuneOcBuildProcessorRecords(OcStore& oc) {
  TUNE_OC_CPU_BLOCK& cpu = oc.Cpu;
  // Has to come first: the variant decides the lowest frequency, and HasGraphics decides whether
  // the graphics records are filled in.
  Identify(cpu);
  DefineFrequencies(cpu);
  if (cpu.HasGraphics != 0) {
    cpu.GraphicsFrequency = {TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_MEGAHERTZ, 400, 4500, 1, 1, 0};
    // In units of 1/100000 V: from 0.00625 V to 1.55 V in steps of 0.00625 V.
    cpu.GraphicsVoltage = {TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_VOLTS, 625, 155000, 625, 100000, 0};
  }
  // In millivolts: from 0.8 V to 1.3 V in steps of 5 mV.
  cpu.MemoryInterfaceVoltage = {TUNE_OC_FLAG_AUTO | TUNE_OC_FLAG_VOLTS, 800, 1300, 5, 1000, 0};
  // Cleared because TuneOcMarkCore only adds bits to it.
  cpu.CoreMask = 0;
  cpu.Built = 1;

  oc.Memory.ProfileKey = SETUP_KEY(MemoryProfile);
  oc.Memory.TimingModeKey = SETUP_KEY(MemoryTimingMode);
  oc.Memory.Trained = 0;
}

void TuneOcApplyProcessorItem(TuneDriver& driver, uint32_t key) {
  constexpr uint8_t kCmosRecoveryFlags = 0x48;
  constexpr uint8_t kKeepStockFrequency = 0x01;
  // Comes before the CMOS check, so that a processor is counted even when its frequency is to stay
  // as it is.
  TuneOcMarkCore(driver.Oc);
  // With this flag set, neither the frequency nor the boost option is taken up, whatever the key.
  if ((CmosRead(CmosPorts::Standard, kCmosRecoveryFlags) & kKeepStockFrequency) != 0) return;
  if (key == SETUP_KEY(CpuFrequency)) TuneOcApplyP0Frequency(driver.Oc.CpuCurrent.Frequency);
  if (key == SETUP_KEY(BoostFrequency)) TuneOcRecordBoostOption(driver);
}

// Does nothing until "Setup" has been read, and relies on Identify having set the variant.
void TuneOcApplyModelOptions(const TuneDriver& driver) {
  constexpr uint32_t kMsrGamingOptimizations = 0xC00110E9;
  constexpr uint32_t kMsrMemoryTuning = 0xC00110EA;
  constexpr uint64_t kHighBandwidthTuning = 0x226902C0;
  constexpr uint64_t kGamingOptimizationBits = 0xFF;
  const SETUP_DATA* setup = driver.SetupData;
  if (setup == nullptr) return;
  const TUNE_CPU_VARIANT variant = driver.Oc.Cpu.Variant;
  if (variant == TUNE_CPU_FAMILY19_MODEL60 && setup->MemoryProfile != SETUP_MEMORY_PROFILE_NONE &&
      setup->MemoryHighBandwidth == SETUP_ON) {
    // Replaces the whole register, unlike the write below, which clears the low eight bits and
    // keeps the others.
    WriteMsr(kMsrMemoryTuning, kHighBandwidthTuning);
  }
  if (variant == TUNE_CPU_FAMILY1A_MODEL40 && setup->Zen5GamingOptimizations == 0) {
    WriteMsr(kMsrGamingOptimizations, ReadMsr(kMsrGamingOptimizations) & ~kGamingOptimizationBits);
  }
}
