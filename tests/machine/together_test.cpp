// The ten drivers together on the virtual board, driven as a person drives the setup: by its keys.

#include "cpu_config/cbs/option_record.h"
#include "fw_update/tests/test_image.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/environment_controllers.h"
#include "platform/board/nor_flash.h"
#include "platform/host/build_paths.h"
#include "platform/host/unicode.h"
#include "protocol/gui_toolkit.h"
#include "record/cbs_records.h"
#include "tests/harness/machine.h"

namespace {

constexpr std::string_view kDeliverables[] = {
    "NvramRuntimeDriver", "NvramSmmDriver",    "TuningDriver",      "GraphicalSetupDriver", "FirmwareUpdateDriver",
    "CpuSetupDriver",     "CbsSetupDriverRpl", "CbsSetupDriverPhx", "PciHostBridgeDriver",  "SetupServicesDriver",
};

// The fan page's chart: the duty of point 3 of the first fan.
constexpr uint32_t kThirdPointDuty = 0xB0003103;
// Where the primary controller keeps that point's duty: the second point of the first output's page of points.
constexpr size_t kFirstFanPointDuty = 0x217;
constexpr uint8_t kDutyOf62Percent = 159;
// The voltage list starts with Auto and Normal, then goes up from 0.900 V in steps of 5 mV.
constexpr int kStepsTo1400Millivolts = 2 + (1400 - 900) / 5;
// What the board's maker stored in its DMI data, which an update carries over.
constexpr uint8_t kBoardsDmiByte = 0x42;
constexpr std::u16string_view kVddHelp = u"Supplies the memory cells. Auto follows the memory profile.";

GUI_WINDOW* Focus() { return FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid)->WndGetFocus(); }

// What a person does, key by key, on the setup's screens.
class Person {
 public:
  explicit Person(Machine& machine) : machine_(machine) {}

  void EntersTheSetup() {
    machine_.EnterSetup();
    // Past the pause in which a change of mode would be dropped.
    machine_.Wait(150ms);
  }

  void ChoosesTheFirstMemoryProfile() {
    machine_.Press(Key::F2);  // the advanced screen opens on the favourites, where the profile is second
    machine_.Press(Key::Down);
    machine_.Press(Key::Enter);
    machine_.Press(Key::Down);
    machine_.Press(Key::Enter);
  }

  void RaisesTheMemoryVoltageTo1400Millivolts() {
    machine_.Press(Key::Right);  // to the tweaker
    for (int i = 0; i < 80 && !machine_.Shows(kVddHelp); ++i) machine_.Press(Key::Down);
    ASSERT_TRUE(Shows(machine_, kVddHelp));
    machine_.Press(Key::Enter);
    for (int i = 0; i < kStepsTo1400Millivolts; ++i) machine_.Press(Key::Down);
    machine_.Press(Key::Enter);
  }

  void SetsTheThirdPointOfTheCpuFanTo62Percent() {
    machine_.Press(Key::F6);
    machine_.WaitFor(u"Fan Speed Control");
    machine_.Press(Key::Tab);  // from the list of fans to the control mode: Normal, Silent, Manual
    machine_.Press(Key::Enter);
    machine_.Press(Key::Down);
    machine_.Press(Key::Down);
    machine_.Press(Key::Enter);
    for (int i = 0; i < 40 && (Focus() == nullptr || Focus()->Id != kThirdPointDuty); ++i) machine_.Press(Key::Tab);
    ASSERT_EQ(Focus()->Id, kThirdPointDuty);
    machine_.Type(u"62");
    machine_.Press(Key::Enter);
  }

  // From the stick's file, through the confirmation, to the restart.
  void UpdatesTheFirmwareFrom(std::u16string_view file) {
    const int boots = machine_.BootCount();
    machine_.Press(Key::F8);
    machine_.Press(Key::Enter);  // Update BIOS, on to the files, where the name field has the focus
    machine_.WaitFor(file);
    machine_.Type(file);
    machine_.Press(Key::Enter);
    ASSERT_TRUE(Shows(machine_, u"Are you sure to update BIOS?"));
    machine_.Press(Key::Enter);
    machine_.WaitFor(u"Press to Start");
    machine_.Press(Key::Enter);
    machine_.WaitFor(u"Reboot in");
    machine_.Press(Key::Enter);
    ASSERT_TRUE(machine_.WaitUntil([&] { return machine_.BootCount() > boots; }));
  }

  void LoadsTheDefaults() {
    machine_.Press(Key::F7);
    machine_.WaitFor(u"Yes");
    machine_.Click(u"Yes");  // Enter alone would answer No
  }

  void SavesAndRestarts() {
    const int boots = machine_.BootCount();
    machine_.Press(Key::F10);
    ASSERT_TRUE(Shows(machine_, u"Yes"));
    machine_.Press(Key::Enter);
    ASSERT_TRUE(machine_.WaitUntil([&] { return machine_.BootCount() > boots; }));
  }

 private:
  Machine& machine_;
};

template <typename Record>
Record Stored(const char16_t* name, const EFI_GUID& guid) {
  const Result<Record> record = ReadVariable<Record>(name, guid);
  EXPECT_TRUE(static_cast<bool>(record)) << "no record " << host::ToUtf8(name);
  return record.ValueOr({});
}

AOD_OPTION_RECORD StoredAod() { return Stored<AOD_OPTION_RECORD>(kAodVariableRpl, gAodVariableGuid); }
cbs::rpl::CBS_OPTION_RECORD StoredCbs() {
  return Stored<cbs::rpl::CBS_OPTION_RECORD>(kCbsVariableRpl, gCbsVariableGuid);
}
uint32_t FirstModuleVdd(const Machine& machine) { return machine.Board().Get<DimmPmics>().Slot(0).VddMillivolts(); }
uint8_t StoredDuty(const Machine& machine) { return machine.Board().Get<PrimaryEc>().Registers[kFirstFanPointDuty]; }

TEST(Together, EveryDeliverableLoadsAndTheSetupLeadsOnToTheOperatingSystemOnEachProcessor) {
  // The CBS driver of the other family answers success too, and stores nothing.
  const struct {
    ProcessorModel Processor;
    const char16_t* Stored;
    const char16_t* Declined;
  } kCases[] = {{ProcessorModel::Family19h, kCbsVariableRpl, kCbsVariablePhx},
                {ProcessorModel::Family1Ah, kCbsVariableRpl, kCbsVariablePhx},
                {ProcessorModel::Phx, kCbsVariablePhx, kCbsVariableRpl}};
  for (const auto& [processor, stored, declined] : kCases) {
    SCOPED_TRACE(host::ToUtf8(stored));
    Machine machine({.Board = {.Processor = processor}});
    for (const std::string_view name : kDeliverables) {
      const std::optional<EFI_STATUS> status = machine.ModuleStatus(std::string(name));
      ASSERT_TRUE(status.has_value()) << name;
      EXPECT_EQ(*status, EFI_SUCCESS) << name << " answered " << StatusName(*status);
    }
    EXPECT_TRUE(ReadVariableBytes(stored, gCbsVariableGuid));
    EXPECT_FALSE(ReadVariableBytes(declined, gCbsVariableGuid));
    Person person(machine);
    person.EntersTheSetup();
    EXPECT_TRUE(Shows(machine, u"Fan Control"));
    machine.Press(Key::Escape);
    machine.WaitFor(u"Yes");
    machine.Click(u"Yes");
    ASSERT_TRUE(machine.WaitUntil([&] { return !machine.InSetup(); }));
    EXPECT_EQ(machine.ReadyToBoot(), Outcome::Returned);
    EXPECT_EQ(machine.ExitBootServices(), Outcome::Returned);
    EXPECT_EQ(machine.BootCount(), 1);
  }
}

TEST(Together, AProfileAVoltageAndAFanCurveChosenByKeysReachTheChipsAndTheDefaultsUndoThem) {
  Machine machine;
  Person person(machine);
  const AOD_OPTION_RECORD aodBefore = StoredAod();
  const uint32_t speedBefore = StoredCbs().MemoryTargetSpeed;
  const uint32_t vddBefore = FirstModuleVdd(machine);
  const uint8_t dutyBefore = StoredDuty(machine);

  person.EntersTheSetup();
  person.ChoosesTheFirstMemoryProfile();
  person.RaisesTheMemoryVoltageTo1400Millivolts();
  person.SetsTheThirdPointOfTheCpuFanTo62Percent();
  person.SavesAndRestarts();

  EXPECT_EQ(machine.Setup().MemoryProfile, 1);
  const AOD_OPTION_RECORD aod = StoredAod();
  EXPECT_EQ(uint32_t{StoredCbs().MemoryTargetSpeed}, 6000);  // the first profile's
  EXPECT_EQ(uint32_t{aod.DramVdd}, 1400);
  EXPECT_EQ(uint32_t{aod.DramVoltageMode}, AOD_DRAM_VOLTAGE_EXPLICIT);
  EXPECT_EQ(FirstModuleVdd(machine), 1400);
  EXPECT_EQ(StoredDuty(machine), kDutyOf62Percent);

  person.EntersTheSetup();
  person.LoadsTheDefaults();
  person.SavesAndRestarts();

  EXPECT_EQ(machine.Setup().MemoryProfile, SETUP_MEMORY_PROFILE_NONE);
  const AOD_OPTION_RECORD aodAfter = StoredAod();
  EXPECT_EQ(uint32_t{aodAfter.DramVdd}, uint32_t{aodBefore.DramVdd});
  EXPECT_EQ(uint32_t{aodAfter.DramVoltageMode}, uint32_t{aodBefore.DramVoltageMode});
  EXPECT_EQ(uint32_t{StoredCbs().MemoryTargetSpeed}, speedBefore);
  EXPECT_EQ(FirstModuleVdd(machine), vddBefore);
  EXPECT_EQ(StoredDuty(machine), dutyBefore);
}

TEST(Together, TheFirmwareIsUpdatedByKeysFromTheStickAndTheBoardKeepsItsDmiData) {
  Machine machine({.Volumes = {{.Folder = host::BuildPath("stick")}}});
  const ImageEditor running(machine.Board().Get<NorFlash>().Bytes);
  running.DmiByte() = kBoardsDmiByte;
  Person person(machine);
  person.EntersTheSetup();

  person.UpdatesTheFirmwareFrom(u"BRONTELLAPRIME.F5.zip");

  EXPECT_EQ(running.Info().ImageVersion, 5);
  EXPECT_EQ(std::string_view(running.Info().Version, 2), "F5");
  EXPECT_EQ(running.DmiByte(), kBoardsDmiByte);
  // The new release boots on into the setup.
  person.EntersTheSetup();
  EXPECT_EQ(machine.BootCount(), 2);
}

}  // namespace
