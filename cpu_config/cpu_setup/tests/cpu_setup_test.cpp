// The CPU setup driver on a processor whose threads each have their own MSRs.
#include <gmock/gmock.h>

#include <cstdarg>

#include "cpu_config/cpu_setup/msr.h"
#include "lib/variables.h"
#include "platform/board/interrupt_controllers.h"
#include "platform/board/processor.h"
#include "platform/core/hob_builder.h"
#include "protocol/cpu_info.h"
#include "record/cpu_records.h"
#include "record/pcd_tokens.h"
#include "record/setup_data.h"
#include "tests/harness/machine.h"
#include "tests/harness/odd_setup.h"
#include "uefi/event_groups.h"
#include "uefi/hob.h"
#include "uefi/legacy_8259.h"
#include "uefi/pci_io.h"
#include "uefi/status_code.h"

namespace {

using testing::FieldsAre;

MachineOptions BeforeDriver(std::function<void()> prepare) {
  return {.Before = {{"CpuSetupDriver", std::move(prepare)}}};
}

SETUP_DATA StoredSetup() { return *ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid); }
EFI_MP_SERVICES_PROTOCOL& Processors() { return *FindProtocol<EFI_MP_SERVICES_PROTOCOL>(gEfiMpServiceProtocolGuid); }
Result<uint32_t> S3Address() { return ReadVariable<uint32_t>(kCpuS3ResumeName, gCpuS3ResumeGuid); }

EFI_MEMORY_TYPE MemoryTypeAt(EFI_PHYSICAL_ADDRESS address) {
  size_t size = 0;
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, nullptr, &key, &stride, &version);
  size += EFI_PAGE_SIZE;
  const PoolPtr map(static_cast<EFI_MEMORY_DESCRIPTOR*>(AllocateZeroPool(size)));
  if (IsError(gBS->GetMemoryMap(&size, map.Get(), &key, &stride, &version))) return EfiMaxMemoryType;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto range = *ByteView::At(map.Get(), size).Load<EFI_MEMORY_DESCRIPTOR>(offset);
    if (address - range.PhysicalStart < range.NumberOfPages * EFI_PAGE_SIZE) return range.Type;
  }
  return EfiMaxMemoryType;
}

std::vector<uint32_t> SyncedMsrs() {
  std::vector<uint32_t> msrs = {0x250,      0x258,      0x259,      0xC001001A, 0xC001001D,
                                0xC0010010, 0xC0010016, 0xC0010058, 0xC0010015};
  for (uint32_t msr = 0x200; msr <= 0x20F; ++msr) msrs.push_back(msr);
  for (uint32_t msr = 0x268; msr <= 0x26F; ++msr) msrs.push_back(msr);
  return msrs;
}

std::span<Processor::Thread> Scramble(Machine& machine) {
  const std::span threads = machine.Board().Get<Processor>().Threads();
  for (uint64_t number = 0; Processor::Thread & thread : threads) {
    for (const uint32_t msr : SyncedMsrs()) thread.Msr(msr) = ++number << 32;
    thread.Msr(MSR_SMM_BASE) = 0x7B000000 + (&thread - threads.data()) * 0x800;
  }
  return threads;
}

void ExpectInStep(std::span<Processor::Thread> threads) {
  for (Processor::Thread& thread : threads) {
    for (const uint32_t msr : SyncedMsrs()) ASSERT_EQ(thread.Msr(msr), threads[0].Msr(msr)) << std::hex << msr;
    EXPECT_TRUE(thread.CacheEnabled);
    if (&thread != threads.data()) EXPECT_TRUE(thread.InterruptsEnabled) << "as they were before";
  }
  EXPECT_EQ(threads.back().Msr(MSR_MTRR_DEFAULT_TYPE), 0xC00U);
  EXPECT_EQ(threads.back().Msr(MSR_SYSCFG) & (SYSCFG_FIX_DRAM_ENABLE | SYSCFG_FIX_DRAM_MODIFY), SYSCFG_FIX_DRAM_ENABLE);
}

std::vector<uint32_t> gProgress;

EFI_STATUS RecordProgress(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA*) {
  if (type == EFI_PROGRESS_CODE) gProgress.push_back(value);
  return EFI_SUCCESS;
}

TEST(CpuSetup, DescribesEveryProcessor) {
  gProgress.clear();
  MachineOptions options = BeforeDriver([] {
    FindProtocol<EFI_RSC_HANDLER_PROTOCOL>(gEfiRscHandlerProtocolGuid)->Register(RecordProgress, TPL_HIGH_LEVEL);
  });
  options.Board.Threads = 32;
  Machine machine(std::move(options));
  EXPECT_THAT(gProgress, testing::Contains(0x00018000U));
  const auto* protocol = FindProtocol<CPU_INFO_PROTOCOL>(gCpuInfoProtocolGuid);
  const CPU_INFO_RECORD* info = nullptr;
  EXPECT_EQ(protocol->GetCpuInfo(protocol, 32, &info), EFI_INVALID_PARAMETER);
  ASSERT_EQ(protocol->GetCpuInfo(protocol, 31, &info), EFI_SUCCESS);
  EXPECT_STREQ(info->BrandString, "Virtual Family 19h Processor");
  EXPECT_EQ(info->ThreadsPerPackage, 32);
  EXPECT_NEAR(info->MeasuredMegahertz, 4500, 2);
  EXPECT_EQ(info->Millivolts, 1100U);
  EXPECT_THAT(info->Caches[0], FieldsAre(0xFF, 1, CacheType::Instruction, 32, CacheAssociativity::Ways8));
  EXPECT_THAT(info->Caches[2], FieldsAre(0xFF, 2, CacheType::Data, 1024, CacheAssociativity::Ways8));
  EXPECT_THAT(info->Caches[3], FieldsAre(0xFF, 3, CacheType::Data, 64, CacheAssociativity::Ways16)) << "two complexes";
  EXPECT_EQ(info->Caches[4].Tag, 0);

  const PoolBytes features = *ReadVariableBytes(kSetupCpuFeaturesName, gSetupVariableGuid);
  EXPECT_THAT(std::vector(features.begin(), features.end()), testing::ElementsAre(0, 0, 0, 1, 32, 1, 16));
  EXPECT_EQ((*FindGuidHob(gCpuDataHobGuid))[53 + 31 * 31 + 22], 31) << "the last processor's id";
  EXPECT_EQ(StoredSetup().PStateLimit, 2);
}

TEST(CpuSetup, TheIdentityIsTheBootProcessorsOwn) {
  Machine machine({.Board = {.Threads = 6}, .Prepare = [](Board& board) {
                     Processor& processor = board.Get<Processor>();
                     processor.FeatureFlags &= ~(1U << 28);
                     std::ranges::fill(processor.Brand, 0);
                     std::ranges::copy(std::string_view("   Padded Processor"), processor.Brand.begin());
                   }});
  const auto* protocol = FindProtocol<CPU_INFO_PROTOCOL>(gCpuInfoProtocolGuid);
  const CPU_INFO_RECORD* info = nullptr;
  ASSERT_EQ(protocol->GetCpuInfo(protocol, 5, &info), EFI_SUCCESS);
  EXPECT_STREQ(info->BrandString, "Padded Processor");
  EXPECT_EQ(info->ThreadsPerPackage, 6) << "from the address sizes' leaf, without the threads bit";
  EXPECT_EQ(info->Features >> 32, Cpuid(1).Ecx);
  EXPECT_EQ(static_cast<uint32_t>(info->Features), Cpuid(1).Edx);
  EXPECT_EQ(info->Signature, Cpuid(1).Eax);
  const auto& entry = *PointerAt<CPU_DATA_HOB_ENTRY>(AddressOf(FindGuidHob(gCpuDataHobGuid)->data()) +
                                                     sizeof(CPU_DATA_HOB) + 5 * sizeof(CPU_DATA_HOB_ENTRY));
  EXPECT_EQ(entry.Valid, 1);
  EXPECT_EQ(uint64_t{entry.Features}, info->Features);
  EXPECT_EQ(uint32_t{entry.ModelAndStepping}, info->Signature & 0xFF);
  EXPECT_EQ(entry.ProcessorId, 5);
  EXPECT_EQ(entry.BootApicId, 0);
}

// Firmware that owns the real processors, as OVMF does, brings one processor's services of its own before ours start.
TEST(CpuSetup, StartsOnTheProcessorServicesOfFirmwareThatOwnsTheProcessors) {
  static constinit EFI_MP_SERVICES_PROTOCOL firmware = {
      .GetNumberOfProcessors =
          [](auto*, size_t* count, size_t* enabled) {
            *count = *enabled = 1;
            return EFI_SUCCESS;
          },
      .GetProcessorInfo =
          [](auto*, size_t, EFI_PROCESSOR_INFORMATION* information) {
            *information = {};
            return EFI_SUCCESS;
          },
      .StartupAllAPs = [](auto...) { return EFI_NOT_STARTED; },
      .StartupThisAP = [](auto...) { return EFI_INVALID_PARAMETER; },
  };
  static constinit size_t protectedRanges = 0;
  static constinit EFI_CPU_ARCH_PROTOCOL firmwareCpu = {.SetMemoryAttributes = [](auto...) {
    ++protectedRanges;
    return EFI_SUCCESS;
  }};
  MachineOptions options = {.Before = {{"ProcessorServices", [] {
                                          InstallProtocol(gEfiMpServiceProtocolGuid, &firmware);
                                          InstallProtocol(gEfiCpuArchProtocolGuid, &firmwareCpu);
                                        }}}};
  options.Board.Threads = 12;
  Machine machine(std::move(options));
  EXPECT_EQ(HandlesWith(gEfiMpServiceProtocolGuid).size(), 1U) << "ours stay out";
  EXPECT_EQ(FindProtocol<EFI_CPU_ARCH_PROTOCOL>(gEfiCpuArchProtocolGuid), &firmwareCpu);
  EXPECT_EQ(protectedRanges, 3U) << "the legacy area, through the firmware's own services";
  const auto* protocol = FindProtocol<CPU_INFO_PROTOCOL>(gCpuInfoProtocolGuid);
  ASSERT_NE(protocol, nullptr) << "the driver started";
  const CPU_INFO_RECORD* info = nullptr;
  EXPECT_EQ(protocol->GetCpuInfo(protocol, 0, &info), EFI_SUCCESS);
  EXPECT_EQ(protocol->GetCpuInfo(protocol, 1, &info), EFI_INVALID_PARAMETER) << "the firmware counts one processor";
  EXPECT_EQ(ReadVariable<SETUP_CPU_FEATURES>(kSetupCpuFeaturesName, gSetupVariableGuid)->ThreadCount, 12)
      << "the board's records still come from our stand-in";
}

TEST(CpuSetup, SetupChoosesTheOptionAndWhetherTheLegacyAreaIsProtected) {
  static std::vector<std::array<uint64_t, 3>> protectedRanges;
  size_t storedSize = 0;  // of an odd "Setup"
  std::optional<OddSetup> odd;
  Machine machine(BeforeDriver([&] {
    protectedRanges.clear();
    for (uint32_t msr = 0x26B; msr <= 0x26F; ++msr) WriteMsr(msr, 0x1E1E1E1E1E1E1E1E);
    FindProtocol<EFI_CPU_ARCH_PROTOCOL>(gEfiCpuArchProtocolGuid)->SetMemoryAttributes =
        [](auto*, uint64_t base, uint64_t length, uint64_t attributes) {
          protectedRanges.push_back({base, length, attributes});
          return EFI_SUCCESS;
        };
    if (storedSize != 0) odd.emplace(std::vector<uint8_t>(storedSize, 0xEE));
  }));
  EXPECT_THAT(protectedRanges, testing::ElementsAre(testing::ElementsAre(0xE0000, 0x8000, EFI_MEMORY_WP),
                                                    testing::ElementsAre(0xE8000, 0x8000, EFI_MEMORY_WP),
                                                    testing::ElementsAre(0xF0000, 0x10000, EFI_MEMORY_WP)));
  EXPECT_EQ(ReadMsr(0x26B), 0x1E1E1E1E1E1E1E1EU);
  for (uint32_t msr = 0x26C; msr <= 0x26F; ++msr) EXPECT_EQ(ReadMsr(msr), 0x1616161616161616U) << std::hex << msr;
  EXPECT_EQ(ReadMsr(MSR_SYSCFG), 0U);

  uint32_t attributes = 0;
  SETUP_DATA setup = *ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid, &attributes);
  setup.BoardCpuOption3 = 7;
  setup.LegacyRegion = SETUP_LEGACY_REGION_WRITABLE;
  WriteVariable(kSetupVariableName, gSetupVariableGuid, attributes, BytesOf(setup));
  machine.PowerCycle();
  EXPECT_EQ(PcdGet(PCD_CPU_SETUP_OPTION), 7);
  EXPECT_EQ(ReadMsr(0x26C), 0x1E1E1E1E1E1E1E1EU);
  EXPECT_THAT(protectedRanges, testing::IsEmpty());

  storedSize = sizeof(SETUP_DATA) + 1;  // too long to be read as "Setup"
  machine.PowerCycle();
  EXPECT_EQ(PcdGet(PCD_CPU_SETUP_OPTION), 0);
  EXPECT_EQ(ReadMsr(0x26C), 0x1E1E1E1E1E1E1E1EU) << "nothing says to protect it";
  EXPECT_THAT(protectedRanges, testing::IsEmpty());
  EXPECT_EQ((*ReadVariableBytes(kSetupVariableName, gSetupVariableGuid))[offsetof(SETUP_DATA, PStateLimit)], 0xEE)
      << "nor is a P-state limit recorded";
  EXPECT_EQ(machine.ModuleStatus("CpuSetupDriver"), EFI_SUCCESS);

  storedSize = 1;  // read, and written back, as far as it goes
  machine.PowerCycle();
  EXPECT_EQ(PcdGet(PCD_CPU_SETUP_OPTION), 0);
  const PoolBytes shortSetup = *ReadVariableBytes(kSetupVariableName, gSetupVariableGuid);
  EXPECT_THAT(std::vector(shortSetup.begin(), shortSetup.end()), testing::ElementsAre(0xEE));
  EXPECT_EQ(machine.ModuleStatus("CpuSetupDriver"), EFI_SUCCESS);
  odd.reset();
}

TEST(CpuSetup, ReadyToBootEqualisesTheMsrsAndSavesThemForResume) {
  std::vector<uint32_t> saved = {0x250, 0x258, 0x259};
  for (uint32_t msr = 0x268; msr <= 0x26F; ++msr) saved.push_back(msr);
  for (uint32_t msr = 0x200; msr <= 0x20F; ++msr) saved.push_back(msr);
  saved.insert(saved.end(), {0xC0010112, 0xC0010113, 0xC0010016, 0xC0010017, 0xC0010018, 0xC0010019, 0xC0010010,
                             0xC0010058, 0xC0010056});

  for (const uint32_t count : {16, 1}) {
    SCOPED_TRACE(count);
    Machine machine({.Board = {.Threads = count}});
    const std::span threads = Scramble(machine);
    for (const uint32_t msr : {0xC0010017, 0xC0010056, 0xC0010112}) threads[0].Msr(msr) = msr * 3;
    machine.ReadyToBoot();
    ExpectInStep(threads);
    EXPECT_EQ(threads.back().Msr(MSR_MTRR_MASK_7), 0U);

    const uint32_t address = *S3Address();
    EXPECT_EQ(MemoryTypeAt(address), EfiACPIMemoryNVS);
    const auto& page = *PointerAt<CPU_S3_RESUME_PAGE>(address);
    for (size_t i = 0; i < std::size(page.SmmBases); ++i)
      EXPECT_EQ(page.SmmBases[i], i < count ? 0x7B000000 + i * 0x800 : 0) << i;
    ASSERT_EQ(saved.size(), std::size(page.Msrs));
    for (size_t j = 0; j < saved.size(); ++j) {
      EXPECT_EQ(uint32_t{page.Msrs[j].Index}, saved[j]) << j;
      EXPECT_EQ(uint64_t{page.Msrs[j].Value}, threads[0].Msr(saved[j])) << std::hex << saved[j];
    }
    EXPECT_EQ(page.Msrs[33].Value & SYSCFG_FIX_DRAM_MODIFY, 0U) << "as it was before the DRAM bits were shown";

    auto* pic = FindProtocol<EFI_LEGACY_8259_PROTOCOL>(gEfiLegacy8259ProtocolGuid);
    uint8_t vector = 0;
    EXPECT_EQ(pic->GetVector(pic, 0, &vector), EFI_SUCCESS);
    EXPECT_EQ(vector, 0x58);

    if (count == 1) continue;
    Scramble(machine);
    EXPECT_EQ(machine.ReadyToBoot(), Outcome::Returned);
    EXPECT_NE(threads[0].Msr(MSR_MTRR_VARIABLE), threads.back().Msr(MSR_MTRR_VARIABLE)) << "only once a boot";
  }
}

TEST(CpuSetup, LegacyBootAndExitBootServicesEqualiseThemAgain) {
  Machine machine;
  const std::span threads = Scramble(machine);
  SignalEventGroup(gEfiEventLegacyBootGuid);
  ExpectInStep(threads);
  Scramble(machine);
  machine.ExitBootServices();
  ExpectInStep(threads);
  EXPECT_FALSE(threads[0].InterruptsEnabled);
}

// Fails the next write of one variable, once.
std::u16string_view gRefusedVariable;
EFI_SET_VARIABLE gSetVariable;
EFI_STATUS RefuseVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes, size_t size,
                          const void* data) {
  if (name != gRefusedVariable) return gSetVariable(name, vendor, attributes, size, data);
  gRT->SetVariable = gSetVariable;
  return EFI_WRITE_PROTECTED;
}

void RefuseToStore(std::u16string_view name) {
  gRefusedVariable = name;
  gSetVariable = std::exchange(gRT->SetVariable, RefuseVariable);
}

void Withdraw(const EFI_GUID& guid) {
  for (EFI_HANDLE handle : HandlesWith(guid))
    gBS->UninstallProtocolInterface(handle, &guid, *HandleProtocol<void>(handle, guid));
}

TEST(CpuSetup, NothingIsSavedForTooManyProcessorsOrASilentOneOrWithoutTheirServices) {
  const struct {
    uint32_t Threads;
    std::function<void()> Before;
    bool InStep;
  } cases[] = {
      {34, [] {}, true},
      {16, [] { Processors().StartupThisAP = [](auto...) { return EFI_TIMEOUT; }; }, true},
      {16, [] { Withdraw(gEfiMpServiceProtocolGuid); }, false},
  };
  for (const auto& [threads, before, inStep] : cases) {
    Machine machine({.Board = {.Threads = threads}});
    const std::span scrambled = Scramble(machine);
    before();
    EXPECT_EQ(machine.ReadyToBoot(), Outcome::Returned);
    EXPECT_FALSE(S3Address()) << threads;
    EXPECT_EQ(scrambled[0].Msr(MSR_MTRR_VARIABLE) == scrambled[1].Msr(MSR_MTRR_VARIABLE), inStep) << threads;
  }
}

TEST(CpuSetup, WritesOnlyTheHobEntriesThatFit) {
  constexpr EFI_GUID kNeighbour = Guid("00000000-0000-0000-0000-000000000001");
  Machine machine({.Before = {{"ProcessorServices", [&] {
                                 (void)AppendGuidHob(gCpuDataHobGuid,
                                                     sizeof(CPU_DATA_HOB) + sizeof(CPU_DATA_HOB_ENTRY));
                                 (void)AppendGuidHob(kNeighbour, 512);
                               }}}});
  EXPECT_EQ((*FindGuidHob(gCpuDataHobGuid))[53], 1);
  EXPECT_TRUE(IsFilledWith(*FindGuidHob(kNeighbour), 0));
}

// Fails the next installation of the processor description, once, and passes single interfaces on.
decltype(EFI_BOOT_SERVICES::InstallMultipleProtocolInterfaces) gInstall;
EFI_STATUS RefuseCpuInfo(EFI_HANDLE* handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const auto* guid = va_arg(arguments, const EFI_GUID*);
  void* interface = va_arg(arguments, void*);
  va_end(arguments);
  if (*guid != gCpuInfoProtocolGuid) return gInstall(handle, guid, interface, nullptr);
  gBS->InstallMultipleProtocolInterfaces = gInstall;
  return EFI_OUT_OF_RESOURCES;
}

TEST(CpuSetup, AFailedStartLeavesNothingBehind) {
  const struct {
    const char* Where;
    std::function<void()> Fail;
    EFI_STATUS Status;
  } failures[] = {
      {"without the status codes", [] { Withdraw(gEfiStatusCodeRuntimeProtocolGuid); }, EFI_NOT_FOUND},
      {"without the processor services", [] { Withdraw(gEfiMpServiceProtocolGuid); }, EFI_NOT_FOUND},
      {"without the processor data",
       [] {  // renamed, so that it is not found
         const MutableByteView data = *FindGuidHob(gCpuDataHobGuid);
         PointerAt<EFI_HOB_GUID_TYPE>(AddressOf(data.data()) - sizeof(EFI_HOB_GUID_TYPE))->Name.Data1 ^= 1;
       },
       EFI_NOT_FOUND},
      {"without the extra information", [] { Withdraw(gCpuExtraInfoProtocolGuid); }, EFI_NOT_FOUND},
      {"when \"Setup\" cannot be written back", [] { RefuseToStore(kSetupVariableName); }, EFI_WRITE_PROTECTED},
      {"when the features cannot be stored", [] { RefuseToStore(kSetupCpuFeaturesName); }, EFI_WRITE_PROTECTED},
      {"in the processor table, before any event is made",
       [] {
         Processors().GetNumberOfProcessors = [](auto*, size_t* count, size_t*) {
           *count = SIZE_MAX;
           return EFI_SUCCESS;
         };
       },
       EFI_OUT_OF_RESOURCES},
      {"at the very end", [] { gInstall = std::exchange(gBS->InstallMultipleProtocolInterfaces, RefuseCpuInfo); },
       EFI_OUT_OF_RESOURCES},
  };
  for (const auto& [where, fail, status] : failures) {
    SCOPED_TRACE(where);
    Machine machine(BeforeDriver(fail));
    EXPECT_EQ(machine.ModuleStatus("CpuSetupDriver"), status);
    EXPECT_FALSE(IsProtocolInstalled(gCpuInfoProtocolGuid));
    EXPECT_FALSE(IsProtocolInstalled(gEfiLegacy8259ProtocolGuid));
    EXPECT_EQ(SignalEventGroup(gEfiEventLegacyBootGuid), EFI_SUCCESS);
    EXPECT_EQ(machine.ReadyToBoot(), Outcome::Returned);
    EXPECT_FALSE(S3Address());
    EXPECT_EQ(machine.ExitBootServices(), Outcome::Returned);
  }
}

TEST(Legacy8259, ProgramsTheControllersForTheCurrentMode) {
  Machine machine;
  auto* pic = FindProtocol<EFI_LEGACY_8259_PROTOCOL>(gEfiLegacy8259ProtocolGuid);
  InterruptControllers& chips = machine.Board().Get<InterruptControllers>();
  const auto lines = [&] {
    return std::array{chips.Master.Mask, chips.Slave.Mask, chips.Master.LevelTriggered, chips.Slave.LevelTriggered};
  };
  EXPECT_EQ(chips.Master.VectorBase, 0x58);
  EXPECT_EQ(chips.Slave.Cascade, 2);
  uint8_t vector = 0;
  pic->GetVector(pic, 9, &vector);
  EXPECT_EQ(vector, 0x71);
  EXPECT_EQ(pic->GetVector(pic, 16, &vector), EFI_INVALID_PARAMETER);

  pic->EnableIrq(pic, 3, false);
  pic->EnableIrq(pic, 9, true);
  pic->SetVectorBase(pic, 0x58, 0x70);
  EXPECT_THAT(lines(), testing::ElementsAre(0xF7, 0xFD, 0, 2));
  EXPECT_EQ(pic->SetMode(pic, Efi8259MaxMode, nullptr, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_THAT(lines(), testing::ElementsAre(0xF7, 0xFD, 0, 2));
  pic->SetMode(pic, Efi8259LegacyMode, nullptr, nullptr);
  EXPECT_THAT(lines(), testing::ElementsAre(0xFF, 0xFF, 0, 0));
  uint16_t protectedMask = 0;
  pic->GetMask(pic, nullptr, nullptr, &protectedMask, nullptr);
  EXPECT_EQ(protectedMask, 0xFDF7);

  chips.Master.InService = chips.Slave.InService = 1;
  pic->EndOfInterrupt(pic, 8);
  EXPECT_EQ(chips.Master.InService | chips.Slave.InService, 0);

  const EFI_PCI_IO_PROTOCOL device = {.ReadConfiguration = [](auto*, auto, uint32_t offset, size_t, void* byte) {
    *static_cast<uint8_t*>(byte) = offset == 0x3C ? 11 : 0;
    return EFI_SUCCESS;
  }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, gEfiPciIoProtocolGuid, &device);
  EXPECT_EQ(pic->GetInterruptLine(pic, handle, &vector), EFI_SUCCESS);
  EXPECT_EQ(vector, 11);
  EXPECT_EQ(pic->GetInterruptLine(pic, gImageHandle, &vector), EFI_INVALID_PARAMETER);
}

}  // namespace
