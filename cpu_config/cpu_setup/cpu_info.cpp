#include "cpu_config/cpu_setup/cpu_info.h"

#include "cpu_config/cpu_setup/caches.h"
#include "cpu_config/cpu_setup/msr.h"
#include "cpu_config/register_field.h"
#include "lib/protocols.h"
#include "record/cpu_records.h"

namespace {

constexpr uint32_t kCpuidBrand = 0x80000002;
constexpr uint32_t kFeatureThreads = 1 << 28;
constexpr RegisterField kLogicalProcessors{16, 8};  // in the features' EBX
constexpr RegisterField kInitialApicId{24, 8};      // likewise
constexpr RegisterField kModelAndStepping{0, 8};    // of the signature
constexpr uint32_t kMillivoltsPerTenth = 100;

std::span<CPU_INFO_RECORD> gRecords;
CacheList gCaches;
char gBrand[3 * sizeof(CpuidResult) + 1];

const char* ReadBrandString() {
  for (uint32_t i = 0; i < sizeof gBrand / sizeof(CpuidResult); ++i)
    StoreUnaligned(gBrand + i * sizeof(CpuidResult), Cpuid(kCpuidBrand + i));
  const char* start = gBrand;
  while (*start == ' ') ++start;
  return start;
}

// 0 when the counter stands still or races.
uint32_t MeasureMegahertz() {
  constexpr uint64_t kMicroseconds = 200;
  constexpr uint64_t kFemtosecondsPerMicrosecond = 1'000'000'000;
  const RaisedTpl undisturbed(TPL_HIGH_LEVEL);
  const uint64_t start = ReadTsc();
  gBS->Stall(kMicroseconds);
  const uint64_t ticks = ReadTsc() - start;
  const uint64_t period = ticks != 0 ? kMicroseconds * kFemtosecondsPerMicrosecond / ticks : 0;
  return period != 0 ? static_cast<uint32_t>(kFemtosecondsPerMicrosecond / period) : 0;
}

CPU_INFO_RECORD DescribeBootProcessor(CPU_EXTRA_INFO_PROTOCOL& extra) {
  const CpuidResult id = Cpuid(CPUID_VERSION_INFO);
  CPU_EXTRA_INFO info{};
  const bool known = !IsError(extra.GetInfo(&extra, 0, &info));
  gCaches = DescribeCaches();
  return {
      .Signature = id.Eax,
      .Features = uint64_t{id.Ecx} << 32 | id.Edx,
      .BrandString = ReadBrandString(),
      .ThreadsPerPackage = static_cast<uint8_t>((id.Edx & kFeatureThreads) != 0 ? kLogicalProcessors.Of(id.Ebx)
                                                                                : Cpuid(CPUID_ADDRESS_SIZES).Ecx + 1),
      .RatedMegahertz = info.RatedMegahertz,
      .MeasuredMegahertz = MeasureMegahertz(),
      .Millivolts = known ? static_cast<uint32_t>((info.Voltage - CPU_VOLTAGE_IN_TENTHS) * kMillivoltsPerTenth) : 0,
      .MicrocodeLevel = static_cast<uint32_t>(ReadMsr(MSR_PATCH_LEVEL)),
      .Caches = gCaches.data(),
  };
}

// The entry's other bytes are the early boot phase's.
void FillHobEntry(CPU_DATA_HOB_ENTRY& entry, const CPU_INFO_RECORD& record, uint64_t processorId) {
  entry.Valid = 1;
  entry.Signature = record.Signature;
  entry.Features = record.Features;
  entry.ModelAndStepping = kModelAndStepping.Of(record.Signature);
  entry.Cleared0 = entry.Cleared1 = 0;
  entry.ProcessorId = static_cast<uint8_t>(processorId);
  entry.BootApicId = kInitialApicId.Of(Cpuid(CPUID_VERSION_INFO).Ebx);
}

EFI_STATUS GetCpuInfo(const CPU_INFO_PROTOCOL*, size_t index, const CPU_INFO_RECORD** info) {
  if (index >= gRecords.size() || info == nullptr) return EFI_INVALID_PARAMETER;
  *info = &gRecords[index];
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS CpuBuildInfoTable(EFI_MP_SERVICES_PROTOCOL& processors, size_t count, CPU_EXTRA_INFO_PROTOCOL& extra,
                             MutableByteView hob) {
  gRecords = TRY(PoolArray<CPU_INFO_RECORD>::Allocate(count)).Release();
  const CPU_INFO_RECORD record = DescribeBootProcessor(extra);
  for (size_t i = 0; i < count; ++i) {
    gRecords[i] = record;
    EFI_PROCESSOR_INFORMATION information{};
    processors.GetProcessorInfo(&processors, i, &information);
    if (const auto entry = hob.As<CPU_DATA_HOB_ENTRY>(sizeof(CPU_DATA_HOB) + i * sizeof(CPU_DATA_HOB_ENTRY))) {
      FillHobEntry(**entry, record, information.ProcessorId);
    }
  }
  return EFI_SUCCESS;
}

constinit const CPU_INFO_PROTOCOL kCpuInfoProtocol = {GetCpuInfo};
