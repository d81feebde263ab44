// The firmware's own variables against the callers that come after it, with the SMM variable driver: a boot
// application once the setup was left and ReadyToBoot signalled, and the operating system after ExitBootServices and
// the change to virtual addresses. Each of them looks at the result after a power cycle, as the firmware does.

#include <string>

#include "fw_update/tests/update_machine.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "nvram/policy/firmware_variables.h"
#include "nvram/tests/signing.h"
#include "platform/core/processor_options/recording.h"
#include "protocol/gui_toolkit.h"
#include "protocol/setup_engine.h"
#include "protocol/setup_services.h"
#include "record/cbs_records.h"
#include "record/cpu_records.h"
#include "record/gui_message_ids.h"
#include "record/pci_variables.h"
#include "record/tuning_block.h"
#include "tests/machine/boot_steps.h"

namespace {

// Non-volatile, for the operating system too, and signed with a time stamp.
constexpr uint32_t kSignedRuntime = 0x27;
constexpr std::u16string_view kWrongBoard = u"BIOS ID check error";

enum class Side { BootApplication, OperatingSystem };

void GoOnTo(Machine& machine, Side side) {
  VisitTheSetup(machine);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  if (side == Side::BootApplication) return;
  ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine.SetVirtualAddressMap(), Outcome::Returned);
}

EFI_STATUS Set(Machine& machine, const char16_t* name, const EFI_GUID& vendor, uint32_t attributes, const Bytes& data) {
  return machine.Call([&] { return gRT->SetVariable(name, &vendor, attributes, data.size(), data.data()); });
}

struct Stored {
  EFI_STATUS Status;
  uint32_t Attributes;
  Bytes Data;
  bool operator==(const Stored&) const = default;
};

// As a read on that side of the boot sees it.
Stored Read(Machine& machine, const char16_t* name, const EFI_GUID& vendor) {
  return machine.Call([&] {
    Stored stored{EFI_NOT_FOUND, 0, Bytes(0x10000)};
    size_t size = stored.Data.size();
    stored.Status = gRT->GetVariable(name, &vendor, &stored.Attributes, &size, stored.Data.data());
    stored.Data.resize(IsError(stored.Status) ? 0 : size);
    return stored;
  });
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

Bytes Signed(std::u16string_view name, const EFI_GUID& vendor, const Bytes& payload) {
  return signing::Sign({Narrow(name), vendor, payload, "intruder", 1});
}

// ---- The table, walked ----

enum class Mix { Plain, Append, Signed, OtherRuntime, Delete, Unchanged };

struct WalkCase {
  Side Side;
  Mix Mix;
};

std::string CaseName(const testing::TestParamInfo<WalkCase>& info) {
  constexpr const char* kSides[] = {"FromABootApplication", "FromTheOperatingSystem"};
  constexpr const char* kMixes[] = {"Plain", "Append", "Signed", "OtherRuntime", "Delete", "Unchanged"};
  return std::string(kMixes[static_cast<int>(info.param.Mix)]) + kSides[static_cast<int>(info.param.Side)];
}

class TheTable : public testing::TestWithParam<WalkCase> {
 protected:
  // For an entry that covers every name under its vendor, one of those names.
  static const char16_t* NameOf(const NvramFirmwareVariable& entry) {
    if (!entry.Name.empty()) return entry.Name.data();
    if (*entry.Vendor == gSetupProfileVariableGuid) return u"SetupProfile1";
    if (*entry.Vendor == gPciDeviceSetupGuid) return kPciCommonVariableName;
    return u"NvramMailBox";
  }

  // Whether the table lets the write through on this side of the boot. After ExitBootServices nothing without
  // runtime access can be reached at all, nor anything volatile written.
  static bool Allows(const NvramFirmwareVariable& entry, const WalkCase& walk, bool exists) {
    if (walk.Side == Side::OperatingSystem &&
        ((entry.Attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0 || (entry.Attributes & EFI_VARIABLE_NON_VOLATILE) == 0))
      return false;
    const bool open = entry.MayBeChangedIn(walk.Side == Side::BootApplication ? NvramBootPhase::PastReadyToBoot
                                                                              : NvramBootPhase::PastExitBootServices);
    switch (walk.Mix) {
      case Mix::Plain: return open;
      case Mix::Append: return open && entry.Size == 0;
      case Mix::Signed: return false;
      case Mix::OtherRuntime: return false;
      case Mix::Delete: return exists && entry.Until != NvramWritable::Never && (open || entry.DeleteAlwaysOpen);
      // So that a save without a change never fails.
      case Mix::Unchanged: return exists && entry.Until != NvramWritable::Never;
    }
    return false;
  }

  static EFI_STATUS Attempt(Machine& machine, const NvramFirmwareVariable& entry, Mix mix, const Stored& before) {
    const char16_t* name = NameOf(entry);
    const EFI_GUID& vendor = *entry.Vendor;
    Bytes changed = before.Data.empty() ? Bytes(entry.Size != 0 ? entry.Size : 4, 0x3C) : before.Data;
    for (uint8_t& byte : changed) byte ^= 0xA5;
    switch (mix) {
      case Mix::Plain: return Set(machine, name, vendor, entry.Attributes, changed);
      case Mix::Append: return Set(machine, name, vendor, entry.Attributes | EFI_VARIABLE_APPEND_WRITE, {0x5A});
      case Mix::Signed: return Set(machine, name, vendor, kSignedRuntime, Signed(name, vendor, changed));
      case Mix::OtherRuntime:
        return Set(machine, name, vendor, entry.Attributes ^ EFI_VARIABLE_RUNTIME_ACCESS, changed);
      case Mix::Delete: return Set(machine, name, vendor, 0, {});
      case Mix::Unchanged: return Set(machine, name, vendor, entry.Attributes, before.Data);
    }
    return EFI_ABORTED;
  }
};

// Every entry, every form of write, from either side: what the table allows happens, and nothing else.
TEST_P(TheTable, LetsOnlyWhatItAllowsHappen) {
  const WalkCase walk = GetParam();
  Machine machine;
  GoOnTo(machine, walk.Side);
  for (const NvramFirmwareVariable& entry : NvramFirmwareVariables()) {
    const char16_t* name = NameOf(entry);
    SCOPED_TRACE(Narrow(name));
    const Stored before = Read(machine, name, *entry.Vendor);
    const bool allowed = Allows(entry, walk, !IsError(before.Status));
    const EFI_STATUS status = Attempt(machine, entry, walk.Mix, before);
    const Stored after = Read(machine, name, *entry.Vendor);
    if (!allowed) {
      EXPECT_TRUE(IsError(status)) << status;
      EXPECT_EQ(after, before);
      // Read-only, as the secure-boot state's read-only variables are, even to a write of the bytes it holds.
      if (walk.Mix == Mix::Unchanged && walk.Side == Side::BootApplication && entry.Until == NvramWritable::Never &&
          !IsError(before.Status))
        EXPECT_EQ(status, EFI_WRITE_PROTECTED);
      continue;
    }
    if (walk.Mix == Mix::Unchanged) {
      EXPECT_EQ(status, EFI_SUCCESS);
      EXPECT_EQ(after, before);
    } else if (walk.Mix == Mix::Delete) {
      // A variable that only has a default in "StdDefaults" has no record to delete.
      EXPECT_TRUE(status == EFI_SUCCESS || (status == EFI_NOT_FOUND && after == before)) << status;
    } else {
      EXPECT_EQ(status, EFI_SUCCESS);
      EXPECT_EQ(after.Attributes, entry.Attributes);
      EXPECT_NE(after.Data, before.Data);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FirmwareVariables, TheTable,
                         testing::ValuesIn(std::vector<WalkCase>{
                             {Side::BootApplication, Mix::Plain},
                             {Side::BootApplication, Mix::Append},
                             {Side::BootApplication, Mix::Signed},
                             {Side::BootApplication, Mix::OtherRuntime},
                             {Side::BootApplication, Mix::Delete},
                             {Side::BootApplication, Mix::Unchanged},
                             {Side::OperatingSystem, Mix::Plain},
                             {Side::OperatingSystem, Mix::Append},
                             {Side::OperatingSystem, Mix::Signed},
                             {Side::OperatingSystem, Mix::OtherRuntime},
                             {Side::OperatingSystem, Mix::Delete},
                             {Side::OperatingSystem, Mix::Unchanged},
                         }),
                         CaseName);

// ---- What a caller that comes later tried ----

// The owner's security choices in the CBS option record, by their offsets in it.
struct SecurityChoice {
  const char* Name;
  size_t Offset;
};
constexpr SecurityChoice kSecurityChoices[] = {
    {"IOMMU", 61}, {"pre-boot DMA protection", 62}, {"ECC", 369},           {"TSME", 370},
    {"TPM", 890},  {"DRTM support", 893},           {"SMM isolation", 894},
};

// Nor does the record sent to SMM at the next start carry such values.
TEST(FirmwareVariables, TheOperatingSystemCannotSwitchOffTheOwnersSecurityChoices) {
  Machine machine;
  GoOnTo(machine, Side::OperatingSystem);
  const Stored before = Read(machine, kCbsVariableRpl, gCbsVariableGuid);
  ASSERT_EQ(before.Status, EFI_SUCCESS);
  Bytes off = before.Data;
  for (const SecurityChoice& choice : kSecurityChoices) {
    ASSERT_LT(choice.Offset, off.size());
    off[choice.Offset] = 0;
  }
  EXPECT_EQ(Set(machine, kCbsVariableRpl, gCbsVariableGuid, VARIABLE_NV_BS_RT, off), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Read(machine, kCbsVariableRpl, gCbsVariableGuid), before);

  machine.PowerCycle();
  const Stored stored = Read(machine, kCbsVariableRpl, gCbsVariableGuid);
  const auto& recording = *FindProtocol<PROCESSOR_OPTIONS_RECORDING>(gProcessorOptionsRecordingGuid);
  ASSERT_GT(recording.CbsMessages, 0u);
  // The message holds its command before the record.
  const ByteView sent = ByteView(recording.Cbs, recording.CbsSize).last(stored.Data.size());
  for (const SecurityChoice& choice : kSecurityChoices) {
    SCOPED_TRACE(choice.Name);
    EXPECT_EQ(stored.Data[choice.Offset], before.Data[choice.Offset]);
    EXPECT_EQ(sent[choice.Offset], before.Data[choice.Offset]);
  }
}

// Deleted and created again signed, with a key of its own, a record would refuse every later write of the firmware.
TEST(FirmwareVariables, TheOperatingSystemCannotMakeARecordItsOwnBySigningIt) {
  const struct {
    const char16_t* Name;
    EFI_GUID Vendor;
  } kRecords[] = {
      {kCbsVariableRpl, gCbsVariableGuid},
      {kAodVariableRpl, gAodVariableGuid},
      {u"AodSetupRplLast", gAodVariableGuid},
      {kAodCoreInfoVariable, gAodVariableGuid},
      {kTuningBlockAddressVariableName, gTuningBlockAddressVariableGuid},
  };
  Machine machine;
  GoOnTo(machine, Side::OperatingSystem);
  for (const auto& [name, vendor] : kRecords) {
    SCOPED_TRACE(Narrow(name));
    Bytes planted = Read(machine, name, vendor).Data;
    ASSERT_FALSE(planted.empty());
    for (uint8_t& byte : planted) byte ^= 0xFF;
    // Only the CBS record is closed to a delete once boot services have ended.
    Set(machine, name, vendor, 0, {});
    EXPECT_TRUE(IsError(Set(machine, name, vendor, kSignedRuntime, Signed(name, vendor, planted))));
  }

  // The tuning block's address is stored again at ReadyToBoot.
  machine.PowerCycle();
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  for (const auto& [name, vendor] : kRecords) {
    SCOPED_TRACE(Narrow(name));
    const Stored stored = Read(machine, name, vendor);
    EXPECT_EQ(stored.Status, EFI_SUCCESS);
    EXPECT_EQ(stored.Attributes, VARIABLE_NV_BS_RT);
  }
  // The firmware's own writes of them go through.
  const Stored cbs = Read(machine, kCbsVariableRpl, gCbsVariableGuid);
  EXPECT_EQ(Set(machine, kCbsVariableRpl, gCbsVariableGuid, VARIABLE_NV_BS_RT, cbs.Data), EFI_SUCCESS);
}

// The S3 resume page holds the MSRs that a resume loads, the SMM base and mask among them. The firmware points to it in
// its ReadyToBoot handler, after the variable driver may have heard of ReadyToBoot; the operating system can neither
// point it elsewhere nor delete it.
TEST(FirmwareVariables, OnlyTheFirmwarePointsToTheS3ResumePage) {
  constexpr uint32_t kElsewhere = 0x1000;
  const auto pointsTo = [](Machine& machine) {
    const Stored stored = Read(machine, kCpuS3ResumeName, gCpuS3ResumeGuid);
    EXPECT_EQ(stored.Status, EFI_SUCCESS);
    EXPECT_EQ(stored.Attributes, VARIABLE_NV_BS);
    return stored.Data.size() == sizeof(uint32_t) ? *ByteView(stored.Data).Load<uint32_t>() : uint32_t{0};
  };
  Machine machine;
  ASSERT_EQ(Set(machine, kCpuS3ResumeName, gCpuS3ResumeGuid, VARIABLE_NV_BS, Raw(kElsewhere)), EFI_SUCCESS);
  VisitTheSetup(machine);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  const uint32_t page = pointsTo(machine);
  ASSERT_NE(page, kElsewhere);
  // The first MSR that a resume loads is the fixed-range MTRR for the first 512 KiB.
  constexpr uint32_t kFixed64KMtrr = 0x250;
  EXPECT_EQ(uint32_t{PointerAt<CPU_S3_RESUME_PAGE>(page)->Msrs[0].Index}, kFixed64KMtrr);

  ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine.SetVirtualAddressMap(), Outcome::Returned);
  const Bytes elsewhere = Raw(kElsewhere);
  EXPECT_EQ(Set(machine, kCpuS3ResumeName, gCpuS3ResumeGuid, VARIABLE_NV_BS_RT, elsewhere), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(machine, kCpuS3ResumeName, gCpuS3ResumeGuid, kSignedRuntime,
                Signed(kCpuS3ResumeName, gCpuS3ResumeGuid, elsewhere)),
            EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(machine, kCpuS3ResumeName, gCpuS3ResumeGuid, 0, {}), EFI_WRITE_PROTECTED);

  machine.PowerCycle();
  EXPECT_EQ(pointsTo(machine), page);
}

// With these, the next update would take another board's image and drop the board's DMI data.
TEST(FirmwareVariables, ABootApplicationCannotWaiveTheChecksOfTheNextUpdate) {
  UpdateMachine machine;
  machine.Running().DmiByte() = 0x42;
  GoOnTo(machine, Side::BootApplication);
  EXPECT_EQ(Set(machine, u"NoId", gNoIdVariableGuid, VARIABLE_NV_BS, {2}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(machine, u"KeepDmi", gKeepDmiVariableGuid, VARIABLE_NV_BS, {0}), EFI_WRITE_PROTECTED);
  machine.PowerCycle();

  machine.Image.Info().BoardId[7] ^= 1;
  machine.Image.Seal();
  EXPECT_EQ(machine.Update(), kWrongBoard);
  machine.Image.Info().BoardId[7] ^= 1;
  machine.Image.Seal();
  EXPECT_EQ(machine.Update(), kAccepted);
  machine.PowerCycle();
  EXPECT_EQ(machine.Running().DmiByte(), 0x42);
}

// Whatever the boot application tries, the setup still asks for the owner's password, and only for it.
TEST(FirmwareVariables, ABootApplicationCannotTakeOrReplaceThePasswords) {
  Machine machine;
  SetAdministratorPassword(machine);
  const Stored passwords = Read(machine, kPasswordVariableName, gPasswordVariableGuid);
  ASSERT_EQ(passwords.Status, EFI_SUCCESS);
  const Bytes attackers(passwords.Data.size(), 0x5A);

  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  EXPECT_EQ(Set(machine, kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, attackers), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(machine, kPasswordVariableName, gPasswordVariableGuid, 0, {}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(machine, kPasswordSpareName, gPasswordVariableGuid, VARIABLE_NV_BS, attackers), EFI_WRITE_PROTECTED);
  // What is stored already may be stored again: a save without a change never fails.
  EXPECT_EQ(Set(machine, kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, passwords.Data), EFI_SUCCESS);

  machine.PowerCycle();
  EXPECT_EQ(Read(machine, kPasswordVariableName, gPasswordVariableGuid), passwords);
  EXPECT_EQ(Read(machine, kPasswordSpareName, gPasswordVariableGuid).Status, EFI_NOT_FOUND);
  machine.EnterSetup();
  EXPECT_TRUE(Shows(machine, u"Enter Password"));
}

// An update run once boot options may run still carries the passwords over, and says it succeeded.
TEST(FirmwareVariables, AnUpdateAfterReadyToBootCarriesThePasswordsOver) {
  UpdateMachine machine;
  SetAdministratorPassword(machine);
  const Stored passwords = Read(machine, kPasswordVariableName, gPasswordVariableGuid);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  EXPECT_EQ(machine.Update(), kAccepted);
  machine.PowerCycle();
  EXPECT_EQ(Read(machine, kPasswordVariableName, gPasswordVariableGuid), passwords);
}

// A boot option that comes back to the setup: a save without a change reports no failure, and a changed setting,
// whose phase is open, is saved.
TEST(FirmwareVariables, TheSetupEnteredAfterReadyToBootStillSaves) {
  constexpr std::u16string_view kSaveFailed = u"The settings could not be saved.";
  Machine machine;
  const Stored passwords = Read(machine, kPasswordVariableName, gPasswordVariableGuid);
  ASSERT_EQ(passwords.Status, EFI_SUCCESS);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  machine.EnterSetup();
  machine.Wait(150ms);
  machine.Press(Key::F10);
  machine.Click(u"Yes");
  machine.Wait(150ms);
  EXPECT_FALSE(Shows(machine, kSaveFailed));

  machine.PowerCycle();
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  machine.EnterSetup();
  machine.Choose(u"Memory Profile", u"Profile 1");
  machine.Press(Key::F10);
  machine.Click(u"Yes");
  machine.Wait(150ms);
  EXPECT_FALSE(Shows(machine, kSaveFailed));
  machine.PowerCycle();
  EXPECT_EQ(machine.Setup().MemoryProfile, 1);
  EXPECT_EQ(Read(machine, kPasswordVariableName, gPasswordVariableGuid), passwords);
}

}  // namespace
