#include "fw_update/tests/update_machine.h"
#include "lib/hob.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/power_button.h"
#include "protocol/flash_access.h"
#include "protocol/setup_services.h"

namespace {

size_t CountCommands(const SpiFlashPart& part) {
  size_t count = 0;
  for (const size_t each : part.Commands) count += each;
  return count;
}

// The image differs from the flash in three blocks that are not blank.
class Write : public testing::TestWithParam<EFI_BOOT_MODE> {
 protected:
  Write() {
    HandoffHob()->BootMode = GetParam();
    machine_.Running().FillSpareBlocks(1);
    machine_.Image.FillSpareBlocks(2);
    machine_.Flash().Count = {};
  }

  bool ThroughSmm() const { return GetParam() == BOOT_ON_FLASH_UPDATE; }

  UpdateMachine machine_;
};

TEST_P(Write, OnlyTheBlocksThatDifferAreErased) {
  machine_.Part().Protection = ThroughSmm() ? 0 : 0x3C;
  const size_t commands = CountCommands(machine_.Part());
  ASSERT_EQ(machine_.Run(Backend().Verify), kAccepted);
  EXPECT_EQ(machine_.Context.TotalUnits, 1047);
  ASSERT_EQ(machine_.Run(Backend().Write), kAccepted);
  EXPECT_EQ(machine_.Context.TotalUnits, 1029);
  EXPECT_EQ(machine_.Flash().Count.Erases, 3);
  EXPECT_TRUE(machine_.Image.IsIn(machine_.Flash().Bytes));
  EXPECT_EQ(CountCommands(machine_.Part()) == commands, ThroughSmm());
  EXPECT_FALSE(machine_.Board().Get<PowerButton>().IsHeeded());
}

TEST_P(Write, AFailingFlashStopsTheJobWhichCanThenGoOn) {
  ASSERT_EQ(machine_.Run(Backend().Verify), kAccepted);
  machine_.Flash().Inject({.What = NorFlash::Fault::Kind::Failure, .Times = 3});
  EXPECT_EQ(machine_.Run(Backend().Write), kNotWritten);
  EXPECT_EQ(gBS->RaiseTPL(TPL_HIGH_LEVEL), TPL_APPLICATION);
  gBS->RestoreTPL(TPL_APPLICATION);
  machine_.Flash().Inject({});
  EXPECT_EQ(StepThrough(Backend().Write, machine_.Context), EFI_SUCCESS);
  EXPECT_TRUE(machine_.Image.IsIn(machine_.Flash().Bytes));
}

TEST_P(Write, ADryRunNeedsTheImagesConsent) {
  for (const uint8_t flags : {FW_ROM_ALLOWS_DRY_RUN, uint8_t{0}}) {
    machine_.Image.Info().Flags = flags;
    machine_.Image.Seal();
    Backend().Verify.Prepare(&machine_.Context);
    Backend().SetNoWrite(1);
    ASSERT_EQ(StepThrough(Backend().Verify, machine_.Context), EFI_SUCCESS);
    ASSERT_EQ(machine_.Run(Backend().Write), kAccepted);
    EXPECT_EQ(machine_.Context.TotalUnits, flags != 0 ? 5 : 1029);
    EXPECT_EQ(machine_.Flash().Count.Erases == 0, flags != 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, Write, testing::Values(BOOT_WITH_FULL_CONFIGURATION, BOOT_ON_FLASH_UPDATE));

TEST(Update, AStuckBitStopsTheWrite) {
  UpdateMachine machine;
  machine.Running().FillSpareBlocks(1);
  machine.Part().Stuck = {.Offset = kSpareBlocks[2] + 99, .Mask = 0x10};
  EXPECT_EQ(machine.Update(), kNotWritten);
}

TEST(Update, SmmThatIsMissingOrLockedFailsTheWrite) {
  for (const bool missing : {true, false}) {
    UpdateMachine machine({.Skip = {missing ? "SmmCore" : ""}});
    if (!missing) machine.ReadyToBoot();
    HandoffHob()->BootMode = BOOT_ON_FLASH_UPDATE;
    EXPECT_EQ(machine.Update(), kNotWritten);
  }
}

TEST(Update, WhatBelongsToTheBoardSurvives) {
  for (const bool keepDmi : {true, false}) {
    UpdateMachine machine;
    ASSERT_EQ(Backend().SetKeepDmi(keepDmi), EFI_SUCCESS);
    const ImageEditor running = machine.Running();
    running.DmiByte() = (&running.DmiByte())[3000] = running.IdentityByte() = 0x42;
    running.Bytes[FLASH_BOARD_DATA_OFFSET] = running.Bytes[FLASH_SETTINGS_BLOB_OFFSET] = 0x42;
    ++machine.Image.Info().ImageVersion;
    machine.Image.Seal();

    ASSERT_EQ(machine.Update(), kAccepted);
    machine.PowerCycle();
    EXPECT_EQ(running.Info().ImageVersion, 5);
    EXPECT_EQ(running.DmiByte(), keepDmi ? 0x42 : 0xFF);
    EXPECT_EQ((&running.DmiByte())[3000], keepDmi ? 0x42 : 0xFF);
    EXPECT_EQ(running.IdentityByte(), 0x42);
    EXPECT_EQ(running.Bytes[FLASH_BOARD_DATA_OFFSET], 0x42);
    EXPECT_EQ(running.Bytes[FLASH_SETTINGS_BLOB_OFFSET], 0x42);
    EXPECT_EQ(ReadVariable<uint8_t>(u"KeepDmi", gKeepDmiVariableGuid).ValueOr(9), keepDmi);
  }
}

TEST(Update, AnImageThatWouldWriteOverTheVariablesIsRefused) {
  constexpr EFI_GUID kWitnessGuid = Guid("5C0E33B1-7A2D-4F61-9E08-3D4B6A1C2F70");
  constexpr uint32_t kLastKeptByte = FLASH_KEPT_OFFSET + FLASH_KEPT_SIZE - 1;
  const struct {
    const char* Name;
    void (*Edit)(FW_ROM_REGION& region);
  } kCases[] = {
      {"retyped", [](FW_ROM_REGION& region) { region.Type = FW_REGION_TYPE::Firmware; }},
      {"a block shorter", [](FW_ROM_REGION& region) { --region.Count; }},
  };
  for (const auto& [name, edit] : kCases) {
    SCOPED_TRACE(name);
    UpdateMachine machine;
    ASSERT_EQ(WriteVariable(u"Witness", kWitnessGuid, VARIABLE_NV_BS_RT, BytesOf(uint32_t{7})), EFI_SUCCESS);
    machine.Flash().Bytes[kLastKeptByte] = 0x42;
    edit(machine.Image.Region(FW_REGION_TYPE::Unwritten));
    machine.Image.Seal();
    const size_t operations = machine.Flash().Count.Operations();

    EXPECT_EQ(machine.Update(), u"The BIOS image would write over the stored settings");
    EXPECT_EQ(machine.Flash().Count.Operations(), operations);
    machine.PowerCycle();
    EXPECT_EQ(ReadVariable<uint32_t>(u"Witness", kWitnessGuid).ValueOr(0), 7);
    EXPECT_EQ(machine.Flash().Bytes[kLastKeptByte], 0x42);
  }
}

TEST(Update, PasswordsAreRestoredAsFarAsBothVariablesReach) {
  struct Case {
    size_t Before, After;
    uint8_t Fill;
    size_t Restored;
  };
  UpdateMachine machine;
  ASSERT_EQ(machine.Run(Backend().Verify), kAccepted);
  const auto store = [](size_t size, uint8_t fill) {
    return WriteVariable(u"OxuQevSetup", gPasswordVariableGuid, VARIABLE_NV_BS, std::vector<uint8_t>(size, fill));
  };
  for (const Case& each : {Case{81, 81, 7, 81}, {81, 100, 7, 80}, {10, 100, 7, 10}, {100, 20, 7, 20}, {81, 81, 0, 0}}) {
    ASSERT_EQ(store(each.Before, each.Fill), EFI_SUCCESS);
    Backend().Write.Prepare(&machine.Context);
    while (machine.Context.CurrentUnit < 3) ASSERT_EQ(Backend().Write.Step(&machine.Context), EFI_SUCCESS);
    ASSERT_EQ(store(each.After, 0xEE), EFI_SUCCESS);
    machine.Context.CurrentUnit += 1024;
    ASSERT_EQ(StepThrough(Backend().Write, machine.Context), EFI_SUCCESS);
    std::vector<uint8_t> expected(each.Restored, each.Fill);
    expected.resize(each.After, 0xEE);
    EXPECT_TRUE(SameBytes(ReadVariableBytes(u"OxuQevSetup", gPasswordVariableGuid)->Bytes(), expected)) << each.After;
  }
}

TEST(Save, ReturnsTheFlashExactlyOrFails) {
  UpdateMachine machine;
  machine.Running().FillSpareBlocks(3);
  machine.Context.ImageSize = 0;
  ASSERT_EQ(machine.Run(Backend().Save), kAccepted);
  EXPECT_EQ(machine.Context.TotalUnits, 1027);
  EXPECT_TRUE(SameBytes(machine.Image.Bytes, machine.Flash().Bytes));

  FindProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid)->Read = [](EFI_PHYSICAL_ADDRESS, size_t, void*) {
    return EFI_DEVICE_ERROR;
  };
  EXPECT_EQ(machine.Run(Backend().Save), u"Not able to save BIOS file successfully");
}

TEST(Reboot, ResetsColdAtThe201stStepAndPowerOffShutsDown) {
  UpdateMachine machine;
  Backend().Reboot.Prepare(&machine.Context);
  int steps = 1;
  while (steps < 300 && machine.Call([&] { Backend().Reboot.Step(&machine.Context); }) == Outcome::Returned) ++steps;
  EXPECT_EQ(steps, 201);
  machine.Call([] { Backend().PowerOff(); });
  EXPECT_EQ(machine.Stops(), (std::vector{Outcome::ColdReset, Outcome::Shutdown}));
}

}  // namespace
