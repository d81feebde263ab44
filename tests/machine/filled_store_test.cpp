// The whole board after the operating system has filled the variable store to the last byte, under a vendor of which
// the firmware keeps every name: at the next start the firmware still finds room for its own records, and a boot
// loader's records, the boot options and the rest outlast it. The operating system writes after ExitBootServices and
// the change to virtual addresses; with the SMM driver, as only then can it write at all.

#include <map>

#include "lib/variables.h"
#include "protocol/setup_services.h"
#include "tests/harness/earlier_firmware.h"
#include "tests/harness/machine.h"
#include "tests/machine/boot_steps.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Each non-volatile variable by name and vendor, with its attributes and value.
using StoredVariables = std::map<std::pair<std::u16string, std::string>, std::pair<uint32_t, Bytes>>;

constexpr EFI_GUID kGlobal = gEfiGlobalVariableGuid;
// A boot loader's vendor, under which it keeps its revocation level for boot services only.
constexpr EFI_GUID kBootLoader = Guid("605DAB50-E046-4300-ABB6-3DD810DD8B23");
constexpr EFI_GUID kCardVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");
const Bytes kSbatLevel(60, 0x53);
const Bytes kBootOrder = {1, 0};
const Bytes kBootOption(80, 0xB1);

// But for the monotonic counter, which moves at every start.
StoredVariables NonVolatileVariables() {
  StoredVariables variables;
  char16_t name[256] = {};
  EFI_GUID guid{};
  for (size_t size = sizeof(name); gRT->GetNextVariableName(&size, name, &guid) == EFI_SUCCESS; size = sizeof(name)) {
    if (std::u16string_view(name) == u"MonotonicCounter") continue;
    uint32_t attributes = 0;
    const std::optional<Bytes> value = Read(name, guid, &attributes);
    if (!value || (attributes & EFI_VARIABLE_NON_VOLATILE) == 0) continue;
    variables[{name, std::string(reinterpret_cast<const char*>(&guid), sizeof(guid))}] = {attributes, *value};
  }
  return variables;
}

class FilledStore : public testing::TestWithParam<EFI_GUID> {
 protected:
  // What a boot loader and the boot manager store before ReadyToBoot.
  void StoreTheBootsOwnRecords() {
    machine_.Call([] {
      ASSERT_EQ(Write(u"SbatLevel", kBootLoader, VARIABLE_NV_BS, kSbatLevel), EFI_SUCCESS);
      ASSERT_EQ(Write(u"BootOrder", kGlobal, VARIABLE_NV_BS_RT, kBootOrder), EFI_SUCCESS);
      ASSERT_EQ(Write(u"Boot0001", kGlobal, VARIABLE_NV_BS_RT, kBootOption), EFI_SUCCESS);
    });
  }

  // Boots the operating system, which writes under the vendor until not even a byte more fits.
  void FillAsTheOperatingSystem() {
    ASSERT_EQ(machine_.ReadyToBoot(), Outcome::Returned);
    ASSERT_EQ(machine_.ExitBootServices(), Outcome::Returned);
    ASSERT_EQ(machine_.SetVirtualAddressMap(), Outcome::Returned);
    const EFI_GUID vendor = GetParam();
    const int stored = machine_.Call([&] {
      int number = 0;
      for (size_t size = 30000; size > 0; size /= 2) {
        for (;; ++number) {
          const std::u16string name =
              u"Filler" + std::u16string(1, u'A' + number / 26 % 26) + std::u16string(1, u'A' + number % 26);
          if (Write(name.c_str(), vendor, VARIABLE_NV_BS_RT, Bytes(size, 0xF1)) != EFI_SUCCESS) break;
        }
      }
      return number;
    });
    ASSERT_GT(stored, 8);
  }

  void ExpectTheBootsOwnRecords() {
    machine_.Call([] {
      uint32_t attributes = 0;
      EXPECT_EQ(Read(u"SbatLevel", kBootLoader, &attributes), kSbatLevel);
      EXPECT_EQ(attributes, VARIABLE_NV_BS);
      EXPECT_EQ(Read(u"BootOrder", kGlobal), kBootOrder);
      EXPECT_EQ(Read(u"Boot0001", kGlobal), kBootOption);
    });
  }

  Machine machine_;
};

TEST_P(FilledStore, ASaveWithoutAChangeStillWritesTheSetupAndKeepsABootLoadersRecordAndTheBootOptions) {
  StoreTheBootsOwnRecords();
  // "Setup" holds only its default, so that the next save has to store it.
  ASSERT_EQ(machine_.Call([] { return DeleteVariable(kSetupVariableName, gSetupVariableGuid); }), EFI_SUCCESS);
  FillAsTheOperatingSystem();
  machine_.PowerCycle();

  machine_.EnterSetup();
  machine_.Wait(150ms);
  const int boots = machine_.BootCount();
  machine_.Press(Key::F10);
  machine_.Press(Key::Enter);
  ASSERT_TRUE(machine_.WaitUntil([&] { return machine_.BootCount() > boots; }));
  machine_.PowerCycle();
  ExpectTheBootsOwnRecords();
  EXPECT_EQ(machine_.Call([] { return Read(kSetupVariableName, gSetupVariableGuid); })->size(), sizeof(SETUP_DATA));
}

TEST_P(FilledStore, APlugInCardsDriverFindsNoRoomAndCostsNobodyAVariable) {
  StoreTheBootsOwnRecords();
  FillAsTheOperatingSystem();
  machine_.PowerCycle();

  // At the next start, where a card's driver runs, before ReadyToBoot.
  machine_.Call([] {
    const StoredVariables before = NonVolatileVariables();
    EXPECT_EQ(Write(u"CardSettings", kCardVendor, VARIABLE_NV_BS, Bytes(100, 0xCA)), EFI_OUT_OF_RESOURCES);
    EXPECT_TRUE(NonVolatileVariables() == before);
  });
  machine_.PowerCycle();
  ExpectTheBootsOwnRecords();
}

// Earlier firmware stored the passwords for the operating system too. They move out of its reach at the start, which
// needs room for their spare.
TEST_P(FilledStore, PasswordsThatEarlierFirmwareStoredForTheOperatingSystemStillMoveOutOfItsReach) {
  Bytes earlier(kPasswordVariableSize);
  for (size_t i = 0; i < earlier.size(); ++i) earlier[i] = static_cast<uint8_t>(i * 7 + 1);
  machine_.Call([&] {
    DeleteVariable(kPasswordVariableName, gPasswordVariableGuid);  // the record, where there is one besides the default
    ASSERT_EQ(Write(kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, earlier), EFI_SUCCESS);
  });
  StoreTheBootsOwnRecords();
  machine_.PowerCycle();
  const StoredVariables before = machine_.Call(NonVolatileVariables);
  FillAsTheOperatingSystem();
  ASSERT_GT(GiveRuntimeAccessInFlash(machine_, kPasswordVariableName, earlier), 0u);
  machine_.PowerCycle();

  machine_.Call([&] {
    uint32_t attributes = 0;
    EXPECT_EQ(Read(kPasswordVariableName, gPasswordVariableGuid, &attributes), earlier);
    EXPECT_EQ(attributes, VARIABLE_NV_BS);
    EXPECT_EQ(Read(kPasswordSpareName, gPasswordVariableGuid), std::nullopt);
    // Those that the boot stores later on come on top.
    StoredVariables kept = NonVolatileVariables();
    std::erase_if(kept, [&](const auto& variable) { return !before.contains(variable.first); });
    EXPECT_TRUE(kept == before) << "the move cost other variables";
  });
}

INSTANTIATE_TEST_SUITE_P(Variables, FilledStore,
                         testing::Values(Guid("4B3082A3-80C6-4D7E-9CD0-583917265DF1"),
                                         Guid("B05E6B5F-6ED8-4015-B5C5-B1049FAF3E5B")),
                         [](const auto& info) { return info.index == 0 ? "UnderTheFirstVendor" : "UnderTheSecond"; });

}  // namespace
