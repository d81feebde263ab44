// The hand-over to the SMM driver, and the messages by which it is reached afterwards.

#include "lib/protocols.h"
#include "nvram/mailbox.h"
#include "nvram/store/pei_store.h"
#include "nvram/store/record.h"
#include "nvram/tests/smm_test.h"
#include "platform/board/nor_flash.h"
#include "platform/core/hob_builder.h"
#include "protocol/smm_services.h"
#include "uefi/event_groups.h"

namespace {

using SmmDriver = SmmTest;

Bytes Word(uint64_t value) { return Raw(value); }
// The function numbers used below are 0 to read, 1 for the next name, 2 to write, 3 to query, 4 to
// lock, 5 for a notice, 6 for the boot signal and 8 for a property.
Bytes Code(uint64_t function) { return Word(0xC000000000000000 + function); }

// The code is at offset 0, the GUID at 8, the attributes at 24, the name size at 32, the data size
// at 40 and the body at 48. The sizes are parameters of their own, not taken from `body`, so that
// a test can declare sizes that do not match it.
Bytes VariableMessage(uint64_t function, uint64_t nameSize, uint64_t dataSize, const Bytes& body) {
  return Code(function) + Raw(kVendor) + Word(VARIABLE_NV_BS_RT) + Word(nameSize) + Word(dataSize) + body;
}

Bytes PeiStoreOf(uint8_t state, const Bytes& value) {
  Bytes variable = Bytes{0xAA, 0x55, state, 0} + Raw(VARIABLE_NV_BS_RT) + Raw(uint32_t{sizeof(u"Early")}) +
                   Raw(static_cast<uint32_t>(value.size())) + Raw(kVendor) + Raw(u"Early") + value;
  // 28 is the length of the store's own head: 16 bytes of GUID, 4 of size, 2 of marks and 6 zeros.
  // The size covers head and variable together.
  return Raw(gEfiVariableGuid) + Raw(static_cast<uint32_t>(28 + variable.size())) + Bytes{0x5A, 0xFE} + Bytes(6) +
         variable;
}

TEST_F(SmmDriver, TakesOverEverythingAndThenCostsOneSmiAWrite) {
  constexpr EFI_GUID kListHob = Guid("9F7D5E81-252A-40E3-9106-D345255008BC");
  // The leading number is the size of the name in bytes with its terminator: 4 for "A", 6 for
  // "AB".
  const Bytes first = Raw(uint16_t{4}) + Raw(kVendor) + Raw(u"A");
  const Bytes second = Raw(uint16_t{6}) + Raw(kVendor) + Raw(u"AB");
  beforeDriver_ = [&](NVRAM_LOCATION_HOB&) {
    AppendGuidHob(gEfiVariableGuid, PeiStoreOf(0x3F, {1, 2, 3, 4}));
    for (const Bytes& entry : {first, second, first}) AppendGuidHob(kListHob, entry);
  };
  Boot();

  // The mailbox serves the hand-over alone and must not be readable once that is done.
  EXPECT_EQ(Get(u"NvramMailBox", kMessageGuid), std::nullopt);
  EXPECT_EQ(GetGlobal(u"SetupMode"), Bytes{1}) << "a volatile variable of the runtime driver's";
  EXPECT_EQ(VendorVariables(), (Variables{{u"Early", {1, 2, 3, 4}}}));
  // Three entries were handed in, but the third repeats the first. The variable holds each once,
  // behind a count of 2.
  EXPECT_EQ(Get(u"OxuPeiVarStr", gFirmwareVendorVariableGuid), Raw(uint16_t{2}) + first + second);
  EXPECT_EQ(GetGlobal(u"HwErrRecSupport"), (Bytes{1, 0}));

  EXPECT_EQ(SmisOf([&] { EXPECT_EQ(Set(u"Test", {5}), EFI_SUCCESS); }), 1U);
  // Reads are answered outside SMM, from memory, so they must cost no SMI at all.
  EXPECT_EQ(SmisOf([&] { EXPECT_EQ(Get(u"Test"), Bytes{5}); }), 0U);

  // Both variables can be written by the firmware until this signal and are locked by it.
  machine_.ReadyToBoot();
  EXPECT_EQ(Delete(u"OxuPeiVarStr", gFirmwareVendorVariableGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(SetGlobal(u"HwErrRecSupport", {0, 0}), EFI_WRITE_PROTECTED);
}

TEST_F(SmmDriver, AMemoryOnlyStoreIsTakenOverToo) {
  Install(kMain, HeadRecord("Stored", {1}));
  // Saved before the start, so that a write made by the start itself would show up as well.
  const FlashContents before = SaveFlash();
  Boot(NVRAM_LOCATION_MEMORY_ONLY);
  EXPECT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  EXPECT_EQ(VendorVariables(), (Variables{{u"Stored", {1}}, {u"New", {2}}}));
  EXPECT_EQ(Get(u"MonotonicCounter", gFirmwareVendorVariableGuid), Raw(uint32_t{1})) << "it never reached the flash";
  EXPECT_TRUE(SaveFlash() == before);
}

TEST_F(SmmDriver, ProgramsAnImageThatTheMailboxSaysIsOnlyInMemory) {
  Install(kMain, HeadRecord("Stored", {1}));
  // As the runtime driver would leave it: nobody else may write under the mailbox's GUID.
  beforeSmmDriver_ = [] {
    const NVRAM_STORE_STATE& state = *ReadVariable<NVRAM_MAILBOX>(kNvramMailboxName, kMessageGuid)->StoreState;
    // Changes the value from 1 to 2 in the memory image only; the flash still holds 1.
    NvramFindInStore(u"Stored", kVendor, *state.NvStore).Data()[0] = 2;
    // The mailbox is patched where it lies in the volatile store, since the SMM driver will look
    // it up there.
    const MutableByteView published = NvramFindInStore(kNvramMailboxName, kMessageGuid, *state.VolatileStore).Data();
    auto& mailbox = *reinterpret_cast<NVRAM_MAILBOX*>(published.data());
    mailbox.ImageNotProgrammed = 1;
    mailbox.EraseBackup = 1;
  };
  Boot();
  EXPECT_TRUE(IsBlank(Area(kMain))) << "it has become the backup";

  // The second start gets no patch. It can read 2 only if the SMM driver has programmed the memory
  // image into the flash.
  beforeSmmDriver_ = nullptr;
  Boot();
  EXPECT_EQ(Get(u"Stored"), Bytes{2});
}

TEST_F(SmmDriver, AFailedHandOverLeavesTheRuntimeDriverServing) {
  beforeDriver_ = [](NVRAM_LOCATION_HOB&) {
    // Without this protocol the SMM driver cannot finish its start, which is where the
    // EFI_NOT_FOUND below comes from.
    gBS->UninstallProtocolInterface(HandlesWith(gEfiMmCommunication2ProtocolGuid)[0], &gEfiMmCommunication2ProtocolGuid,
                                    FindProtocol<void>(gEfiMmCommunication2ProtocolGuid));
  };
  machine_.PowerCycle();
  EXPECT_EQ(machine_.ModuleStatus("NvramSmmDriver"), EFI_NOT_FOUND);
  EXPECT_EQ(Set(u"Test", {1}), EFI_SUCCESS);
  machine_.ReadyToBoot();
  EXPECT_EQ(Set(u"Test", {2}), EFI_UNSUPPORTED) << "the flash is locked to SMM now, and nobody is there";

  beforeDriver_ = nullptr;
  Boot();
  // The write before the lock reached the flash, and the refused one left no trace there.
  EXPECT_EQ(Get(u"Test"), Bytes{1});
  EXPECT_EQ(GetGlobal(u"HwErrRecSupport"), (Bytes{1, 0}));
}

TEST_F(SmmDriver, WritesInsideSmmAreReadOutsideAcrossCompactions) {
  Boot();
  const size_t erases = machine_.Board().Get<NorFlash>().Count.Erases;
  for (int i = 0; i < 500; ++i) {
    // 1000 bytes: the number itself and 996 bytes of filler. The filler repeats after 256 rounds,
    // as a byte holds only the low part of i, so it is the number that tells round 256 from round
    // 0. The 500 writes come to half a megabyte, and the erase count afterwards shows that
    // compactions took place.
    const Bytes value = Raw(i) + Bytes(996, i);
    ASSERT_EQ(SetInSmm(u"Test", value), EFI_SUCCESS);
    // Read outside SMM after each write, so a stale view fails in the round that caused it, also
    // when the store has just been compacted.
    ASSERT_EQ(Get(u"Test"), value);
  }
  EXPECT_GT(machine_.Board().Get<NorFlash>().Count.Erases, erases);
  EXPECT_THAT(Get(kSetupVariableName, gSetupVariableGuid), Optional(SizeIs(549))) << "the defaults have moved";

  const auto* services = static_cast<EFI_RUNTIME_SERVICES*>(FindSmmConfigurationTable(gSmmRuntimeServicesTableGuid));
  // A data size of 0 deletes the variable, here through the runtime services table that SMM has
  // for itself.
  EXPECT_EQ(InSmm([&] { return services->SetVariable(u"Test", &kVendor, 0, 0, nullptr); }), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Test"), std::nullopt);
}

TEST_F(SmmDriver, ServesTheOperatingSystemAtItsOwnAddresses) {
  Boot();
  ASSERT_EQ(Set(u"BootOnly", {1}, VARIABLE_NV_BS), EFI_SUCCESS);
  machine_.ReadyToBoot();
  EXPECT_EQ(Send(Code(6)), EFI_ALREADY_STARTED) << "the boot signal has been sent";
  EnterRuntime();

  // A variable without runtime access is out of reach for the operating system, so this delete
  // must fail and leave it in place.
  EXPECT_EQ(Delete(u"BootOnly"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  // The compaction runs while BootOnly is hidden. It must still copy it, which the start below
  // checks.
  ForceCompaction();
  EXPECT_EQ(VendorVariables(), (Variables{{u"New", {2}}}));
  Boot();
  EXPECT_EQ(VendorVariables(), (Variables{{u"BootOnly", {1}}, {u"New", {2}}}));
}

TEST_F(SmmDriver, SmisAreNotHeldOffForItsWrites) {
  constexpr uint64_t kSmiControl = 0xFED8029B;
  Boot();
  const auto* access = FindSmmProtocol<SMM_FLASH_ACCESS_PROTOCOL>(gSmmFlashAccessProtocolGuid);
  FLASH_ACCESS_PROTOCOL* flash = nullptr;
  access->GetFlashAccess(&flash);
  // Static because the replacement is a plain function pointer, and a lambda that captures cannot
  // become one.
  static Bytes duringWrite;
  static decltype(flash->Write) original;
  // The table is the one that the driver writes through, so the hook sees the hardware as it is in
  // the middle of a flash write.
  original = std::exchange(flash->Write, [](uint64_t address, size_t size, const void* data) {
    duringWrite = {IoRead8(0x21), MmioRead8(kSmiControl)};
    return original(address, size, data);
  });
  // Both registers start at 0, so what the hook reads was set for the write: all legacy interrupts
  // masked at port 0x21, and the SMI control untouched.
  IoWrite8(0x21, 0);
  MmioWrite8(kSmiControl, 0);
  EXPECT_EQ(Set(u"Test", {1}), EFI_SUCCESS);
  EXPECT_EQ(duringWrite, (Bytes{0xFF, 0x00}));
}

TEST_F(SmmDriver, ChecksEverySizeInAMessage) {
  const Bytes name = Raw(u"A");
  const Bytes unterminated = {'A', 0, 'B', 0};
  // The cases run in order against one store: the reads need the "A" that the first case writes.
  // In the two that wrap, the declared sizes add up to 5 modulo 2^64, as 0xFFFFFFFFFFFFFFF0 + 0x15
  // and 6 + UINT64_MAX do, which is just the length of the body. A check of the sum alone would
  // let them pass, so each size has to be checked by itself.
  const struct {
    const char* What;
    Bytes Message;
    EFI_STATUS Status = EFI_INVALID_PARAMETER;
  } cases[] = {
      {"a write", VariableMessage(2, 4, 1, name + Bytes{7}), EFI_SUCCESS},
      {"a read", VariableMessage(0, 4, 1, name + Bytes{0}), EFI_SUCCESS},
      {"a read without room", VariableMessage(0, 4, 0, name), EFI_BUFFER_TOO_SMALL},
      {"an odd amount of room for a name", Code(1) + Word(201) + Raw(kVendor) + Bytes(201), EFI_SUCCESS},
      {"a query", Code(3) + Word(VARIABLE_NV_BS_RT) + Bytes(24), EFI_SUCCESS},
      {"an unknown code", Code(9)},
      {"a name size that wraps", VariableMessage(2, 0xFFFFFFFFFFFFFFF0, 0x15, name + Bytes{8})},
      {"a data size that wraps", VariableMessage(0, 6, UINT64_MAX, name + Bytes{8})},
      {"more data than declared", VariableMessage(2, 4, 1, name + Bytes{8, 8})},
      {"an odd name size", VariableMessage(2, 5, 1, name + Bytes{0, 8})},
      {"no name", VariableMessage(2, 0, 1, {8})},
      {"an endless name", VariableMessage(2, 4, 2, unterminated + Bytes{0, 0})},
      {"half a head", Code(2) + Raw(kVendor)},
      {"an endless name to go on from", Code(1) + Word(4) + Raw(kVendor) + unterminated},
      {"more room for a name than there is", Code(1) + Word(200) + Raw(kVendor) + Bytes(4)},
      {"a long query", Code(3) + Word(VARIABLE_NV_BS_RT) + Bytes(32)},
      {"an endless name to lock", Code(4) + Word(4) + Raw(kVendor) + unterminated},
      {"a long notice", Code(5) + Word(0)},
      {"a property without its name", Code(8) + Raw(kVendor) + Word(4) + Bytes(24)},
  };
  Boot();
  for (const auto& [what, message, status] : cases) EXPECT_EQ(Send(message), status) << what;
  // Refused writes carry 8 as data, so a 7 here means that none of them got through.
  EXPECT_EQ(VendorVariables(), (Variables{{u"A", {7}}}));
}

TEST_F(SmmDriver, LeavesABufferInSmramAloneAndAlignsOthers) {
  Boot();
  const auto deliver = [&](uint8_t* buffer, size_t size) {
    // Calls the handlers from within SMM, past the communication channel and whatever that checks
    // before it raises an SMI.
    return InSmm([&] { return gSmst->SmiManage(&kMessageGuid, nullptr, buffer, &size); });
  };
  const Bytes message = VariableMessage(2, 4, 1, Raw(u"A") + Bytes{7});
  const Result<SmramCopy> inside = SmramCopy::Of(message);
  // Success says only that the call returned. That the message was ignored shows in its unchanged
  // bytes and in the missing "A" further down.
  EXPECT_EQ(deliver(inside->Bytes().data(), message.size()), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(inside->Bytes(), message));

  // Its first bytes are outside, and nothing there may be read or written.
  EFI_SMRAM_DESCRIPTOR smram;
  size_t size = sizeof(smram);
  const auto* access = FindProtocol<EFI_SMM_ACCESS2_PROTOCOL>(gEfiSmmAccess2ProtocolGuid);
  ASSERT_EQ(access->GetCapabilities(access, &size, &smram), EFI_SUCCESS);
  // 64 bytes from here are 32 outside SMRAM and 32 inside.
  auto* straddling = PointerAt<uint8_t>(smram.CpuStart - 32);
  EXPECT_EQ(deliver(straddling, 64), EFI_SUCCESS);
  const auto* channel = FindProtocol<EFI_SMM_COMMUNICATION_PROTOCOL>(gEfiSmmCommunicationProtocolGuid);
  size = 64;
  // The channel refuses the same buffer with an error, where the handler drops it silently.
  EXPECT_EQ(Call(channel->Communicate, channel, straddling, &size), EFI_ACCESS_DENIED);
  EXPECT_EQ(Get(u"A"), std::nullopt);

  Bytes padded = Bytes(8) + message;
  // The buffer starts 4 bytes short of an 8-byte boundary. The handler has to skip those 4 to find
  // the message, and count them off the size as well.
  EXPECT_EQ(deliver(padded.data() + 4, padded.size() - 4), EFI_SUCCESS);
  EXPECT_EQ(Get(u"A"), Bytes{7});
}

}  // namespace

namespace {

// A message straight to SMM, as a boot application can send it, is held to the same rule as the service: a late write
// that does not fit is refused whole, and costs no other variable.
TEST_F(SmmDriver, ALateAppendByMessageThatDoesNotFitChangesNothing) {
  Boot();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(Set(Numbered(u"Vendor", i).c_str(), Bytes(20, i)), EFI_SUCCESS);
  ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Log", Bytes(20000, 2)), EFI_SUCCESS);
  machine_.ReadyToBoot();
  int number = 0;
  // Fills the store down to the last bytes: up to 40 variables of 30000 bytes, then of 15000, and
  // so on to 1. The number advances only after a success, so a name that was refused is used again
  // for the next size.
  for (size_t size = 30000; size > 0; size /= 2) {
    for (int writes = 0; writes < 40 && Set(Numbered(u"Application", number).c_str(), Bytes(size, 3)) == EFI_SUCCESS;
         ++writes)
      ++number;
  }
  const AllVariables before = NonVolatileVariables();

  Bytes append = VariableMessage(2, sizeof(u"Log"), 800, Raw(u"Log") + Bytes(800, 4));
  // Offset 24 is that of the attributes, behind 8 bytes of code and 16 of GUID. They become those
  // of an append.
  MutableByteView(append).Store<uint64_t>(24, VARIABLE_NV_BS_RT | EFI_VARIABLE_APPEND_WRITE);
  EXPECT_EQ(Send(append), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(NonVolatileVariables() == before);
  Boot();
  // The same comparison after a start shows that the flash, too, was left as it was.
  EXPECT_TRUE(NonVolatileVariables() == before);
}

}  // namespace
