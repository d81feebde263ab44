// The firmware's own variables as an earlier firmware let anybody store them: in another form, signed, or half moved
// by a power cut. The start brings each into the one form that the table gives it, or deletes it.

#include "nvram/policy/firmware_variables.h"
#include "nvram/store/keep_lists.h"
#include "nvram/tests/variable_test.h"
#include "protocol/fw_update.h"
#include "protocol/setup_engine.h"
#include "protocol/setup_services.h"
#include "record/cbs_records.h"
#include "record/pci_variables.h"
#include "record/ui_settings.h"

namespace {

constexpr uint8_t kWithRuntime = 0x87;  // valid, GUID inline, 8-bit name, runtime access
constexpr uint8_t kBootOnly = 0x86;

Bytes Stored(uint8_t attributes, const EFI_GUID& guid, std::string_view name, const Bytes& value) {
  return Record(attributes, Raw(guid) + Ascii(name) + value);
}

// A time-based signed record, as the store would hold one that its creator signed with a key of its own.
Bytes SignedRecord(const EFI_GUID& guid, std::string_view name, const Bytes& value) {
  const Bytes extension = Bytes{0x20} + Raw(uint64_t{5}) + Bytes(32, 9) + Raw(uint16_t{43});
  return Record(0xD7, Raw(guid) + Ascii(name) + value + extension);
}

// Marked for signed writes, but with no kind of signature in its extension: its attributes read as the table's.
Bytes MarkedSignedRecord(const EFI_GUID& guid, std::string_view name, const Bytes& value) {
  const Bytes extension = Bytes{0x00} + Raw(uint64_t{5}) + Bytes(32, 9) + Raw(uint16_t{43});
  return Record(0xD7, Raw(guid) + Ascii(name) + value + extension);
}

class CopiesInAnotherForm : public VariableTest, public testing::WithParamInterface<Drivers> {
 protected:
  CopiesInAnotherForm() : VariableTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(, CopiesInAnotherForm, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

TEST_P(CopiesInAnotherForm, AreStoredAgainInTheTablesFormOrDeleted) {
  const Bytes passwords(kPasswordVariableSize, 0x31);
  const Bytes record(40, 0x42);
  const struct {
    const char* What;
    Bytes Records;
    const char16_t* Name;
    EFI_GUID Vendor;
    std::optional<Bytes> Expected;  // stored for boot services only, or with runtime access as well: the table says
  } cases[] = {
      {"passwords that the operating system could read",
       Stored(kWithRuntime, gPasswordVariableGuid, "OxuQevSetup", passwords), kPasswordVariableName,
       gPasswordVariableGuid, passwords},
      {"signed passwords", SignedRecord(gPasswordVariableGuid, "OxuQevSetup", passwords), kPasswordVariableName,
       gPasswordVariableGuid, passwords},
      {"a spare that somebody planted", Stored(kWithRuntime, gPasswordVariableGuid, "OxuQevSetupSpare", passwords),
       kPasswordSpareName, gPasswordVariableGuid, std::nullopt},
      {"a switch that the operating system could set", Stored(kWithRuntime, gNoIdVariableGuid, "NoId", {2}), u"NoId",
       gNoIdVariableGuid, std::nullopt},
      {"a signed CBS record", SignedRecord(gCbsVariableGuid, "AmdSetupRPL", record), kCbsVariableRpl, gCbsVariableGuid,
       std::nullopt},
      {"a CBS record marked signed with no kind of signature",
       MarkedSignedRecord(gCbsVariableGuid, "AmdSetupRPL", record), kCbsVariableRpl, gCbsVariableGuid, std::nullopt},
      {"a counter marked signed with no kind of signature",
       MarkedSignedRecord(gFirmwareVendorVariableGuid, "MonotonicCounter", Raw(uint32_t{7})), kMonotonicCounterName,
       gFirmwareVendorVariableGuid, Raw(uint32_t{8})},
      {"a CBS record for boot services only", Stored(kBootOnly, gCbsVariableGuid, "AmdSetupRPL", record),
       kCbsVariableRpl, gCbsVariableGuid, record},
      {"a signed Setup", SignedRecord(gSetupVariableGuid, "Setup", Bytes(sizeof(SETUP_DATA), 3)), kSetupVariableName,
       gSetupVariableGuid, std::nullopt},
      {"PCI settings where the operating system could change them",
       Stored(kWithRuntime, gPciDeviceSetupGuid, "PCI_COMMON", {1, 1, 1, 0, 0, 0}) +
           Stored(kWithRuntime, gPciDeviceSetupGuid, "PCI_DEV_1_PCI", Bytes(9, 2)),
       u"PCI_DEV_1_PCI", gPciDeviceSetupGuid, Bytes(9, 2)},
      {"a signed profile", SignedRecord(gSetupProfileVariableGuid, "SetupProfile2", record), u"SetupProfile2",
       gSetupProfileVariableGuid, std::nullopt},
      {"the graphical setup's record where the operating system could change it",
       Stored(kWithRuntime, gUiSettingsVariableGuid, "UiSettings", record), kUiSettingsVariable,
       gUiSettingsVariableGuid, record},
  };
  for (const auto& [what, records, name, vendor, expected] : cases) {
    SCOPED_TRACE(what);
    std::ranges::fill(Area(kBackup), 0xFF);
    Install(kMain, HeadRecord("Ordinary", {1}) + records);
    Boot();
    EXPECT_EQ(Get(name, vendor), expected);
    if (expected) {
      const NvramFirmwareVariable* entry = NvramFindFirmwareVariable(name, vendor);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(AttributesOf(name, vendor), entry->Attributes);
    }
    EXPECT_EQ(Get(kPasswordSpareName, gPasswordVariableGuid), std::nullopt);
    EXPECT_EQ(Get(u"Ordinary"), Bytes{1});
  }
}

// A power cut between the delete and the new record of the passwords leaves their contents in the spare.
TEST_P(CopiesInAnotherForm, AMoveOfThePasswordsThatAPowerCutStoppedIsFinished) {
  const Bytes old(kPasswordVariableSize, 0x31);
  const Bytes moving(kPasswordVariableSize, 0x32);
  const struct {
    const char* What;
    Bytes Records;
  } cases[] = {
      {"before the delete", Stored(kWithRuntime, gPasswordVariableGuid, "OxuQevSetup", old) +
                                Stored(kBootOnly, gPasswordVariableGuid, "OxuQevSetupSpare", moving)},
      {"after the delete", Stored(kBootOnly, gPasswordVariableGuid, "OxuQevSetupSpare", moving)},
      {"after the new record", Stored(kBootOnly, gPasswordVariableGuid, "OxuQevSetup", moving) +
                                   Stored(kBootOnly, gPasswordVariableGuid, "OxuQevSetupSpare", moving)},
  };
  for (const auto& [what, records] : cases) {
    SCOPED_TRACE(what);
    std::ranges::fill(Area(kBackup), 0xFF);
    Install(kMain, records);
    Boot();
    EXPECT_EQ(Get(kPasswordVariableName, gPasswordVariableGuid), moving);
    EXPECT_EQ(AttributesOf(kPasswordVariableName, gPasswordVariableGuid), VARIABLE_NV_BS);
    EXPECT_EQ(Get(kPasswordSpareName, gPasswordVariableGuid), std::nullopt);
  }
}

}  // namespace
