// The runtime driver on its own: its start, its critical section, and its life under an operating system.

#include "lib/hardware.h"
#include "lib/protocols.h"
#include "nvram/store/pei_store.h"
#include "nvram/tests/variable_test.h"
#include "platform/board/nor_flash.h"
#include "platform/core/hob_builder.h"
#include "protocol/flash_access.h"
#include "record/pcd_tokens.h"
#include "record/setup_data.h"
#include "uefi/status_code.h"
#include "uefi/variable_protocols.h"

namespace {

using RuntimeDriver = VariableTest;

TEST_F(RuntimeDriver, OnlyRuntimeVariablesAreLeftForTheOperatingSystem) {
  Boot();
  ASSERT_EQ(Set(u"BootOnly", {1}, VARIABLE_NV_BS), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Volatile", {2}, VARIABLE_BS_RT), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Stored", {3}), EFI_SUCCESS);
  EnterRuntime();

  EXPECT_EQ(Get(u"BootOnly"), std::nullopt);
  EXPECT_EQ(VendorVariables(), (Variables{{u"Volatile", {2}}, {u"Stored", {3}}}));
  EXPECT_EQ(Set(u"New", {4}, VARIABLE_BS_RT), EFI_INVALID_PARAMETER);
  // The hidden variable still occupies its name: a write with runtime attributes must neither
  // replace it nor create a second one beside it.
  EXPECT_EQ(Set(u"BootOnly", {4}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Delete(u"BootOnly"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Delete(u"Volatile"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"Stored", {5}), EFI_SUCCESS);
  // Compacting under the operating system has to carry along "BootOnly", which cannot be read now.
  // The next boot shows that it did.
  ForceCompaction();
  EXPECT_EQ(Set(u"New", {6}), EFI_SUCCESS);
  uint32_t high = 0;
  EXPECT_EQ(Call(gRT->GetNextHighMonotonicCount, &high), EFI_SUCCESS);
  EXPECT_EQ(high, 2U);

  Boot();
  EXPECT_EQ(VendorVariables(), (Variables{{u"BootOnly", {1}}, {u"Stored", {5}}, {u"New", {6}}}));
  uint64_t count = 0;
  EXPECT_EQ(Call(gBS->GetNextMonotonicCount, &count), EFI_SUCCESS);
  // The high half was 2 before the restart, which raised it to 3. The low half begins again at 1.
  EXPECT_EQ(count, 0x300000001U);
}

TEST_F(RuntimeDriver, AMemoryOnlyStoreReadsTheFlashButNeverWritesIt) {
  // An image not used yet, which an ordinary start would take over by writing to the flash.
  Install(kMain, HeadRecord("Stored", {1}), {.StoredState = kNeverUsed});
  const FlashContents before = SaveFlash();
  Boot(NVRAM_LOCATION_MEMORY_ONLY);
  EXPECT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  ForceCompaction();
  EXPECT_EQ(VendorVariables(), (Variables{{u"Stored", {1}}, {u"New", {2}}}));
  EXPECT_TRUE(SaveFlash() == before);
}

TEST_F(RuntimeDriver, WithoutALocationTheStoreLivesInMemory) {
  // The hook is given the HOB's data, and the header with its GUID lies right before it. With the
  // GUID cleared, the driver's search finds no location.
  beforeDriver_ = [](NVRAM_LOCATION_HOB& location) {
    (reinterpret_cast<EFI_HOB_GUID_TYPE*>(&location) - 1)->Name = {};
  };
  const FlashContents before = SaveFlash();
  Boot();
  EXPECT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  EXPECT_THAT(Get(kSetupVariableName, gSetupVariableGuid), Optional(SizeIs(549)));
  EXPECT_TRUE(SaveFlash() == before);
}

TEST_F(RuntimeDriver, WithoutABackupAreaTheStoreIsCompactedInPlace) {
  beforeDriver_ = [](NVRAM_LOCATION_HOB& location) { location.BackupArea = 0; };
  Boot();
  ASSERT_EQ(Set(u"Stored", {1}), EFI_SUCCESS);
  ForceCompaction();
  Boot();
  EXPECT_EQ(Get(u"Stored"), Bytes{1});
  // Still blank, so the compaction did not fall back on an area that it was not given.
  EXPECT_TRUE(IsFilledWith(Area(kBackup), 0xFF));
}

TEST_F(RuntimeDriver, AFailedStartInstallsNothing) {
  size_t events = 0;
  beforeDriver_ = [&](NVRAM_LOCATION_HOB& location) {
    location.Size = 0;
    location.MainArea = 0;
    // Counted right before the driver starts, so that events of earlier modules do not matter. An
    // equal count afterwards means that the driver left none of its own open.
    events = machine_.OpenEvents();
  };
  machine_.PowerCycle();
  EXPECT_EQ(machine_.ModuleStatus("NvramRuntimeDriver"), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(IsProtocolInstalled(gEfiVariableArchProtocolGuid));
  EXPECT_EQ(machine_.OpenEvents(), events);
}

TEST_F(RuntimeDriver, ReportsItsStartResetsAndFlashFailures) {
  ReportedStatusCodes().clear();
  // A store that was never made, so that the first start makes one.
  SetMem(Area(kMain).data(), Area(kMain).size(), 0xFF);
  // Attached before the driver runs, or the codes of its start would be missed.
  beforeDriver_ = RecordStatusCodes;
  Boot();
  machine_.Board().Get<NorFlash>().Inject({.What = NorFlash::Fault::Kind::Failure});
  EXPECT_EQ(Set(u"Test", {1}), EFI_DEVICE_ERROR);
  // Compared with the start that takes over a built store, there is one more 0x03108001 ahead of
  // 0x03108002, for the store made first. The last code comes from the failed write.
  EXPECT_THAT(ReportedStatusCodes(), ElementsAre(0x03108000, 0x03108001, 0x03108002, 0x03108001, 0x00051008));
}

// The board's first flash comes with an empty store, which the first start takes over rather than makes anew; it then
// fills it from the defaults file, in a store of its own.
TEST_F(RuntimeDriver, TheBuiltStoreIsTakenOverAndFilledWithTheDefaults) {
  ReportedStatusCodes().clear();
  ASSERT_EQ(StoredState(kMain), kNeverUsed);
  beforeDriver_ = RecordStatusCodes;
  Boot();
  EXPECT_THAT(ReportedStatusCodes(), ElementsAre(0x03108000, 0x03108002, 0x03108001));
  EXPECT_NE(Get(u"Setup", gSetupVariableGuid), std::nullopt);
}

TEST_F(RuntimeDriver, AStoredImpostorDoesNotBlockTheMailbox) {
  constexpr EFI_GUID kMailboxGuid = Guid("45AC8863-E3FA-4A38-A23C-00BCD10CBD50");
  Install(kMain, Record(0x87, Raw(kMailboxGuid) + Ascii("NvramMailBox") + Bytes(32)));
  Boot();
  // The mailbox is the driver's own, volatile and for boot services only, whereas the stored one
  // was non-volatile.
  EXPECT_EQ(AttributesOf(u"NvramMailBox", kMailboxGuid), VARIABLE_BS);
}

TEST_F(RuntimeDriver, VariablesFromBeforeDxeAreReadFromTheirHob) {
  for (const bool authenticated : {false, true}) {
    // One variable as the EDK2 store lays it out: start mark, state, attributes, 28 more bytes in
    // the authenticated format, both sizes, GUID, name and value. The next header begins at a
    // multiple of 4, hence the padding, which the sizes do not count.
    const auto variable = [&](uint8_t state, const Bytes& value) {
      Bytes bytes = Bytes{0xAA, 0x55, state, 0} + Raw(VARIABLE_NV_BS_RT) + Bytes(authenticated ? 28 : 0) +
                    Raw(uint32_t{sizeof(u"Early")}) + Raw(static_cast<uint32_t>(value.size())) + Raw(kVendor) +
                    Raw(u"Early") + value;
      bytes.resize(AlignUp(bytes.size(), 4));
      return bytes;
    };
    const EFI_GUID format = authenticated ? gEfiAuthenticatedVariableGuid : gEfiVariableGuid;
    // The first record has the state of a deleted variable and must be passed over, although its
    // name matches. Only the second gives the value 2, 3.
    const Bytes variables = variable(0x3C, {1}) + variable(0x3F, {2, 3});
    const Bytes store =
        Raw(format) + Raw(static_cast<uint32_t>(28 + variables.size())) + Bytes{0x5A, 0xFE} + Bytes(6) + variables;
    beforeDriver_ = [&](NVRAM_LOCATION_HOB&) { AppendGuidHob(format, store); };
    Boot();
    EXPECT_EQ(Get(u"Early"), (Bytes{2, 3}));
    EXPECT_EQ(Get(u"Other"), std::nullopt);
    EnterRuntime();
    // Gone at runtime, even though its attributes include runtime access.
    EXPECT_EQ(Get(u"Early"), std::nullopt);
  }
}

// Start puts a function of its own in front of the flash driver's write. It runs in the middle of
// SetVariable, where it samples the registers and tries a nested call, and DuringWrite returns the
// sample.
class CriticalSection : public VariableTest {
 protected:
  static constexpr uint64_t kSmiControl = 0xFED8029B;
  static constexpr uint64_t kSmiSources = 0xFED802B2;
  static constexpr uint64_t kHpetConfiguration = 0xFED00010;

  // Both interrupt masks, the two FCH bytes and the HPET's configuration.
  static Bytes Registers() {
    return {IoRead8(0x21), IoRead8(0xA1), MmioRead8(kSmiControl), MmioRead8(kSmiSources),
            static_cast<uint8_t>(MmioRead64(kHpetConfiguration))};
  }

  void Start(bool stopHpet) {
    // Set in the hook, so that the driver finds the value when it starts.
    beforeDriver_ = [=](NVRAM_LOCATION_HOB&) { PcdSet(PCD_STOP_HPET_IN_VARIABLE_CALLS, stopHpet); };
    Boot();
    // Listens in on the driver's writes to the flash.
    auto* flash = FindProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid);
    // Static, because a lambda with captures could not be stored in the protocol's plain function
    // pointer.
    static decltype(flash->Write) original;
    original = std::exchange(flash->Write, [](uint64_t address, size_t size, const void* data) {
      size_t none = 0;
      sNestedCall = gRT->GetVariable(u"Test", &kVendor, nullptr, &none, nullptr);
      sDuringWrite = Registers();
      return original(address, size, data);
    });
  }

  // The registers during a write that starts with them as given.
  Bytes DuringWrite(const Bytes& registers) {
    IoWrite8(0x21, registers[0]);
    IoWrite8(0xA1, registers[1]);
    MmioWrite8(kSmiControl, registers[2]);
    MmioWrite8(kSmiSources, registers[3]);
    MmioWrite64(kHpetConfiguration, registers[4]);
    // The value differs from call to call, so there is something to write to the flash.
    EXPECT_EQ(Set(u"Test", {++version_}), EFI_SUCCESS);
    // Emptied on the way out: a write that never reached the flash gives an empty result, not the
    // registers of the call before.
    return std::exchange(sDuringWrite, {});
  }

  static inline EFI_STATUS sNestedCall;

 private:
  static inline Bytes sDuringWrite;
  uint8_t version_ = 0;
};

TEST_F(CriticalSection, QuietsTheMachineDuringAWriteAndRefusesNestedCalls) {
  Start(true);
  const Bytes running = {0xB8, 0x8F, 0x05, 0x41, 0x03};
  // Both interrupt masks are full, bit 7 is set in the control byte (0x05 to 0x85), bit 6 cleared
  // in the sources (0x41 to 0x01), and the HPET's enable bit cleared (0x03 to 0x02). Afterwards
  // all five have their old values again.
  EXPECT_EQ(DuringWrite(running), (Bytes{0xFF, 0xFF, 0x85, 0x01, 0x02}));
  EXPECT_EQ(sNestedCall, EFI_ACCESS_DENIED);
  EXPECT_EQ(Registers(), running);

  ASSERT_EQ(machine_.ExitBootServices(), Outcome::Returned);
  EXPECT_EQ(DuringWrite(running), (Bytes{0xFF, 0xFF, 0x85, 0x01, 0x03})) << "the HPET is the operating system's now";
  EXPECT_EQ(Registers(), running);
}

TEST_F(CriticalSection, LeavesAloneWhatItDidNotSwitchOrWasNotAskedTo) {
  Start(false);
  // Without the PCD the HPET keeps running, so its 0x01 stays. Bit 6 of the sources was clear
  // beforehand and must not turn up set afterwards.
  EXPECT_EQ(DuringWrite({0, 0, 0x00, 0x00, 0x01}), (Bytes{0xFF, 0xFF, 0x80, 0x00, 0x01}));
  EXPECT_EQ(Registers(), (Bytes{0, 0, 0x00, 0x00, 0x01}));
  // Bit 7 is set before the call this time, so the driver must not clear it when it leaves.
  DuringWrite({0, 0, 0x80, 0x40, 0x01});
  EXPECT_EQ(Registers(), (Bytes{0, 0, 0x80, 0x00, 0x01})) << "SMIs were already held off";
}

}  // namespace
