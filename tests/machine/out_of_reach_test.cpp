// What the operating system cannot reach, with or without the SMM variable driver: the setup's passwords, and the
// switches that waive a check of the next firmware update. A boot application has its turn after the setup was left
// and ReadyToBoot; the operating system after ExitBootServices and the change to virtual addresses.

#include "fw_update/tests/update_machine.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "nvram/tests/signing.h"
#include "nvram/tests/store_bytes.h"
#include "platform/board/nor_flash.h"
#include "protocol/gui_toolkit.h"
#include "protocol/setup_services.h"
#include "record/gui_message_ids.h"
#include "tests/harness/earlier_firmware.h"
#include "tests/machine/boot_steps.h"
#include "uefi/firmware_volume.h"

namespace {

constexpr std::u16string_view kWrongBoard = u"BIOS ID check error";
// Non-volatile, for the operating system too, and signed with a time stamp.
constexpr uint32_t kSignedRuntime = 0x27;
// What a power cut leaves of the operation that it interrupts: nothing, a few bytes, or all of a small record.
constexpr size_t kBytesDone[] = {0, 5, 1000};

class OutOfReach : public testing::TestWithParam<bool> {
 protected:
  static MachineOptions Options() { return {.Skip = {GetParam() ? "" : "NvramSmmDriver"}}; }

  // On the operating system's side of the boot.
  static void BootTheOperatingSystem(Machine& machine) {
    ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
    ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);
    ASSERT_EQ(machine.SetVirtualAddressMap(), Outcome::Returned);
  }

  static EFI_STATUS Set(Machine& machine, const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                        const Bytes& data) {
    return machine.Call([&] { return gRT->SetVariable(name, &vendor, attributes, data.size(), data.data()); });
  }
  static EFI_STATUS Get(Machine& machine, const char16_t* name, const EFI_GUID& vendor) {
    uint8_t data[256];
    size_t size = sizeof data;
    return machine.Call([&] { return gRT->GetVariable(name, &vendor, nullptr, &size, data); });
  }

  // As the variable driver answers it at boot time, with its attributes.
  static std::pair<Bytes, uint32_t> StoredPasswords() {
    uint32_t attributes = 0;
    const Result<PoolBytes> stored = ReadVariableBytes(kPasswordVariableName, gPasswordVariableGuid, &attributes);
    if (!stored) return {};
    return {Bytes(stored->Bytes().begin(), stored->Bytes().end()), attributes};
  }
};

TEST_P(OutOfReach, TheOperatingSystemCanNeitherPlantNorReadNorClearAPassword) {
  Machine machine(Options());
  const Bytes planted(kPasswordVariableSize, 0x5A);
  BootTheOperatingSystem(machine);
  EXPECT_TRUE(IsError(Set(machine, kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS_RT, planted)));
  machine.PowerCycle();
  EXPECT_EQ(StoredPasswords().first, Bytes(kPasswordVariableSize, 0));

  SetAdministratorPassword(machine);
  const auto [stored, attributes] = StoredPasswords();
  ASSERT_FALSE(IsFilledWith(std::span(stored).subspan(kEnginePasswordSize, kEnginePasswordSize), 0));
  EXPECT_EQ(attributes, VARIABLE_NV_BS);

  BootTheOperatingSystem(machine);
  EXPECT_EQ(Get(machine, kPasswordVariableName, gPasswordVariableGuid), EFI_NOT_FOUND);
  EXPECT_TRUE(IsError(Set(machine, kPasswordVariableName, gPasswordVariableGuid, 0, {})));
  EXPECT_TRUE(IsError(Set(machine, kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS_RT, planted)));
  machine.PowerCycle();
  EXPECT_EQ(StoredPasswords(), std::pair(stored, VARIABLE_NV_BS));
  machine.EnterSetup();
  EXPECT_TRUE(Shows(machine, u"Enter Password"));
}

// A spare that the operating system stored, signed so that nobody else can delete it, is not the owner's. It stands in
// for the passwords no more than one stored plainly, and the owner can still set one.
TEST_P(OutOfReach, ASpareThatTheOperatingSystemSignedLeavesThePasswordsToTheOwner) {
  Machine machine(Options());
  const Bytes planted(kPasswordVariableSize, 0x5A);
  BootTheOperatingSystem(machine);
  // Without the SMM driver nothing non-volatile can be written at runtime; with it this is stored.
  Set(machine, kPasswordSpareName, gPasswordVariableGuid, kSignedRuntime,
      signing::Sign({"OxuQevSetupSpare", gPasswordVariableGuid, planted, "intruder", 1}));
  machine.PowerCycle();
  EXPECT_EQ(StoredPasswords(), std::pair(Bytes(kPasswordVariableSize, 0), VARIABLE_NV_BS));

  SetAdministratorPassword(machine);
  const auto [stored, attributes] = StoredPasswords();
  EXPECT_FALSE(IsFilledWith(std::span(stored).subspan(kEnginePasswordSize, kEnginePasswordSize), 0));
  EXPECT_NE(stored, planted);
  EXPECT_EQ(attributes, VARIABLE_NV_BS);
  machine.PowerCycle();
  EXPECT_EQ(StoredPasswords(), std::pair(stored, VARIABLE_NV_BS));
}

// Earlier firmware stored them for the operating system too. They are stored once more without that, and a power cut
// at any point of the move leaves them as they were.
TEST_P(OutOfReach, PasswordsThatEarlierFirmwareStoredForTheOperatingSystemMoveWithoutALoss) {
  std::vector<std::string> modules = {"PlatformCore",  "FlashAccess",        "SmmCore",
                                      "NvramLocation", "NvramRuntimeDriver", "SetupServicesDriver"};
  if (GetParam()) modules.push_back("NvramSmmDriver");
  Machine machine({.Only = modules});
  NorFlash& flash = machine.Board().Get<NorFlash>();
  Bytes earlier(kPasswordVariableSize);
  for (size_t i = 0; i < earlier.size(); ++i) earlier[i] = static_cast<uint8_t>(i * 7 + 1);
  DeleteVariable(kPasswordVariableName, gPasswordVariableGuid);  // the record, where there is one besides the default
  ASSERT_EQ(WriteVariable(kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, earlier), EFI_SUCCESS);
  ASSERT_GT(GiveRuntimeAccessInFlash(machine, kPasswordVariableName, earlier), 0u);
  const Bytes before(flash.Bytes.begin(), flash.Bytes.end());

  const size_t start = flash.Count.Operations();
  machine.PowerCycle();
  const size_t operations = flash.Count.Operations() - start;
  EXPECT_EQ(StoredPasswords(), std::pair(earlier, VARIABLE_NV_BS));
  ASSERT_GT(operations, 0u);

  for (size_t operation = 0; operation < operations; ++operation) {
    for (const size_t bytesDone : kBytesDone) {
      SCOPED_TRACE(testing::Message() << "cut at operation " << operation << " after " << bytesDone << " bytes");
      CopyBytes(flash.Bytes, before);
      flash.Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = operation, .BytesDone = bytesDone});
      machine.PowerCycle();  // cut short, and started again
      flash.Inject({});
      EXPECT_EQ(StoredPasswords(), std::pair(earlier, VARIABLE_NV_BS));
      EXPECT_EQ(ReadVariableBytes(kPasswordSpareName, gPasswordVariableGuid).Status(), EFI_NOT_FOUND);
      if (HasFailure()) return;
    }
  }
}

// An image for another board, and one that would not carry the board's DMI data over.
TEST_P(OutOfReach, AnUpdateSwitchThatTheOperatingSystemStoresWaivesNoCheck) {
  UpdateMachine machine(Options());
  machine.Running().DmiByte() = 0x42;
  BootTheOperatingSystem(machine);
  // Without the SMM driver nothing non-volatile can be written at runtime; with it these are stored.
  Set(machine, u"NoId", gNoIdVariableGuid, VARIABLE_NV_BS_RT, {2});
  Set(machine, u"KeepDmi", gKeepDmiVariableGuid, VARIABLE_NV_BS_RT, {0});
  machine.PowerCycle();

  machine.Image.Info().BoardId[7] ^= 1;
  machine.Image.Seal();
  EXPECT_EQ(machine.Update(), kWrongBoard);
  EXPECT_EQ(ReadVariableBytes(u"NoId", gNoIdVariableGuid).Status(), EFI_NOT_FOUND);
  EXPECT_EQ(ReadVariableBytes(u"KeepDmi", gKeepDmiVariableGuid).Status(), EFI_NOT_FOUND);
  machine.Image.Info().BoardId[7] ^= 1;
  machine.Image.Seal();
  EXPECT_EQ(machine.Update(), kAccepted);
  machine.PowerCycle();
  EXPECT_EQ(machine.Running().DmiByte(), 0x42);
}

// Those that the update tool stored at boot time are the owner's, and the operating system cannot change them.
TEST_P(OutOfReach, AnUpdateSwitchThatTheToolStoresIsKeptFromTheOperatingSystem) {
  UpdateMachine machine(Options());
  ASSERT_EQ(Backend().SetNoId(FW_ID_CHECK::Family), EFI_SUCCESS);
  ASSERT_EQ(Backend().SetKeepDmi(0), EFI_SUCCESS);
  BootTheOperatingSystem(machine);
  for (const auto& [name, vendor] : {std::pair(u"NoId", gNoIdVariableGuid), {u"KeepDmi", gKeepDmiVariableGuid}}) {
    EXPECT_EQ(Get(machine, name, vendor), EFI_NOT_FOUND);
    EXPECT_TRUE(IsError(Set(machine, name, vendor, 0, {})));
    EXPECT_TRUE(IsError(Set(machine, name, vendor, VARIABLE_NV_BS_RT, {1})));
  }
  machine.PowerCycle();

  uint32_t attributes = 0;
  EXPECT_EQ(ReadVariable<uint8_t>(u"NoId", gNoIdVariableGuid, &attributes).ValueOr(9), 1);
  EXPECT_EQ(attributes, VARIABLE_NV_BS);
  EXPECT_EQ(ReadVariable<uint8_t>(u"KeepDmi", gKeepDmiVariableGuid, &attributes).ValueOr(9), 0);
  EXPECT_EQ(attributes, VARIABLE_NV_BS);
  machine.Image.Info().BoardId[6] ^= 1;
  machine.Image.Seal();
  EXPECT_EQ(machine.Update(), kAccepted);
}

// A boot option that comes back and runs an update after ReadyToBoot: by then the passwords may not be stored again,
// and without the SMM driver nothing non-volatile may. They are still in place, and the update that reached the flash
// is reported as done.
TEST_P(OutOfReach, AnUpdateAfterReadyToBootKeepsThePasswordsAndSucceeds) {
  UpdateMachine machine(Options());
  SetAdministratorPassword(machine);
  const auto [passwords, attributes] = StoredPasswords();
  ASSERT_EQ(passwords.size(), kPasswordVariableSize);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  ++machine.Image.Info().ImageVersion;
  machine.Image.Seal();

  EXPECT_EQ(machine.Update(), kAccepted);
  EXPECT_TRUE(machine.Image.IsIn(machine.Flash().Bytes));
  machine.PowerCycle();
  EXPECT_EQ(StoredPasswords(), std::pair(passwords, attributes));
}

constexpr EFI_GUID kPlanter = Guid("0B6E3C52-91D4-4F7A-8E25-6C1A7D3B94F0");

// Whether a volume header lies at a block boundary of the area that is not its start, where the store has its own.
bool HoldsAPlantedHeader(ByteView area) {
  for (size_t block = FW_BLOCK_SIZE; block < area.size(); block += FW_BLOCK_SIZE) {
    const Result<uint32_t> signature = area.Load<uint32_t>(block + offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature));
    if (signature.ValueOr(0) == EFI_FVH_SIGNATURE) return true;
  }
  return false;
}

// Anybody who may write a variable can put those bytes on a block boundary of the flash: a first variable shows where
// the records go, and a second one with a name as long puts its data where it wants it.
void PlantVolumeHeader(Machine& machine, uint8_t round) {
  constexpr size_t kSize = 5000;
  const MutableByteView flash = machine.Board().Get<NorFlash>().Bytes;
  const auto set = [&](const char16_t* name, const Bytes& data) {
    return machine.Call([&] { return gRT->SetVariable(name, &kPlanter, VARIABLE_NV_BS_RT, data.size(), data.data()); });
  };
  const Bytes marker = Raw(kPlanter) + Bytes{round};
  ASSERT_EQ(set(round == 1 ? u"Probe1" : u"Probe2", marker + Bytes(kSize - marker.size())), EFI_SUCCESS);
  const uint8_t* data = Find(flash, marker);
  ASSERT_NE(data, nullptr);
  const Bytes signature = {'N', 'V', 'A', 'R'};
  const uint8_t* record = data;
  while (record > data - 64 && !std::equal(signature.begin(), signature.end(), record)) --record;
  const uint8_t* next = record + LoadUnaligned<uint16_t>(record + signature.size());
  const size_t nextData = (next + (data - record)) - flash.data();
  const size_t into = AlignUp(nextData, FW_BLOCK_SIZE) - nextData;
  ASSERT_LE(into + ShortVolumeHeader().size(), kSize);
  Bytes planted(kSize);
  CopyBytes(MutableByteView(planted).subspan(into), ShortVolumeHeader());
  ASSERT_EQ(set(round == 1 ? u"Plant1" : u"Plant2", planted), EFI_SUCCESS);
}

// The operating system (or, without the SMM driver, a boot loader) plants a volume header in both areas of the store:
// the update still finds the running firmware's records.
TEST_P(OutOfReach, AVolumeHeaderInAVariableBlocksNoUpdate) {
  UpdateMachine machine(Options());
  NorFlash& flash = machine.Flash();
  const auto area = [&](size_t offset) { return ByteView(flash.Bytes.subspan(offset, FLASH_NVRAM_SIZE)); };
  // The state byte of the store's one file, as the flash holds it: in use, or not.
  const Frame inUse;
  const auto mainInUse = [&] { return area(FLASH_NVRAM_OFFSET)[inUse.RecordOffset() - 1] == inUse.StoredState; };
  if (GetParam()) BootTheOperatingSystem(machine);
  PlantVolumeHeader(machine, 1);
  // Rewritten until the store is compacted into the other area.
  const bool mainWasInUse = mainInUse();
  for (uint8_t value = 0; mainInUse() == mainWasInUse; ++value) {
    ASSERT_EQ(Set(machine, u"Churn", kPlanter, VARIABLE_NV_BS_RT, Bytes(60000, value)), EFI_SUCCESS);
  }
  PlantVolumeHeader(machine, 2);
  ASSERT_TRUE(HoldsAPlantedHeader(area(FLASH_NVRAM_OFFSET)));
  ASSERT_TRUE(HoldsAPlantedHeader(area(FLASH_NVRAM_BACKUP_OFFSET)));
  machine.PowerCycle();
  EXPECT_EQ(machine.Update(), kAccepted);
}

INSTANTIATE_TEST_SUITE_P(Variables, OutOfReach, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithSmm" : "WithoutSmm"; });

}  // namespace
