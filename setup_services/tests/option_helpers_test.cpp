#include "lib/variables.h"
#include "protocol/tune.h"
#include "record/memory_capabilities.h"
#include "setup_services/tests/services_fixture.h"

namespace {

class OptionHelpers : public ServicesFixture {
 protected:
  OptionHelpers() { OpenBoardForms(); }

  static uint16_t IndexOf(uint16_t option) {
    Context().Setup().MemoryOption = option;
    uint8_t state = 0;
    uint16_t index = 0xAAAA;
    EXPECT_EQ(Helper().MemoryOption(&kGet, &state, &index), EFI_SUCCESS);
    return index;
  }

  uint8_t state_ = 0;
};

TEST_F(OptionHelpers, TheMemoryOptionIsAnIndexOnTheModulesScale) {
  for (auto [index, speed] : {std::pair<uint16_t, uint16_t>{5, 2400}, {1, 2000}, {0, 0}}) {
    ASSERT_EQ(Helper().MemoryOption(&kSet, &state_, &index), EFI_SUCCESS);
    EXPECT_EQ(+Context().Setup().MemoryOption, speed);
    EXPECT_EQ(IndexOf(speed), index);
  }
  EXPECT_EQ(IndexOf(1900), 0);
  EXPECT_EQ(IndexOf(1950), 1);

  auto& oc = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid)->OcData;
  TUNE_OC_MEMORY_BLOCK memory{};
  TUNE_OC_REQUEST request{TUNE_OC_BLOCK_MEMORY, 0, 0, 0, &memory};
  ASSERT_EQ(oc.SetBlock(oc.Context, &request), EFI_SUCCESS);
  EXPECT_EQ(IndexOf(2400), 0) << "a step of 0";
}

TEST_F(OptionHelpers, TheMemoryStateNamesTheBestKindOfProfile) {
  const struct {
    uint8_t Primary, Secondary, Other, State;
  } cases[] = {{0, 0, 0, 1}, {1, 1, 1, 2}, {0, 0, 1, 3}, {0, 1, 1, 4}, {2, 1, 1, 1}};
  Context().Setup().MemoryProfile = 2;
  for (const auto& test : cases) {
    const MEMORY_CAPABILITIES memory{{}, test.Primary, test.Secondary, test.Other, {}};
    WriteVariable(kMemoryCapabilitiesVariableName, gSetupVariableGuid, VARIABLE_BS, BytesOf(memory));
    uint8_t profile = 0;
    ASSERT_EQ(Helper().MemoryProfile(&kGet, &state_, &profile), EFI_SUCCESS);
    EXPECT_EQ(state_, test.State);
    EXPECT_EQ(profile, 2);
  }
}

// The modules' state is read within the spell in which the engine is held busy for "Setup", so that the profile and
// the state that go out together were read together; a state that cannot be read ends the access.
TEST_F(OptionHelpers, TheMemoryStateIsReadWhileTheEngineIsHeldBusy) {
  static std::vector<int> busyAtRead;
  static decltype(gRT->GetVariable) real;
  busyAtRead.clear();
  real = gRT->GetVariable;
  gRT->GetVariable = [](const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes, size_t* size, void* data) {
    if (std::u16string_view(name) == kMemoryCapabilitiesVariableName) busyAtRead.push_back(Busy());
    return real(name, vendor, attributes, size, data);
  };
  uint8_t profile = 0;
  const EFI_STATUS got = Helper().MemoryProfile(&kGet, &state_, &profile);
  const EFI_STATUS set = Helper().MemoryProfile(&kSet, &state_, &profile);
  gRT->GetVariable = real;
  EXPECT_EQ(got, EFI_SUCCESS);
  EXPECT_EQ(set, EFI_SUCCESS);
  EXPECT_EQ(busyAtRead, (std::vector<int>{1, 1}));
  EXPECT_EQ(Busy(), 0);
}

TEST_F(OptionHelpers, OnlyOneSwitchesTheSataFlagOn) {
  for (auto [value, stored] : {std::pair<uint8_t, uint8_t>{1, 1}, {0, 2}, {1, 1}, {7, 2}}) {
    ASSERT_EQ(Helper().AccessFlag456(&kSet, &value), EFI_SUCCESS);
    EXPECT_EQ(Context().Setup().SataRaid, stored);
    ASSERT_EQ(Helper().AccessFlag456(&kGet, &value), EFI_SUCCESS);
    EXPECT_EQ(value, stored == 1);
  }
}

TEST_F(OptionHelpers, NothingChangesForAnEmptyPresetAnUnknownRequestOrAMissingSource) {
  const SETUP_DATA before = Context().Setup();
  for (uint8_t preset : {1, 3}) EXPECT_EQ(Helper().ApplyPreset(&kSet, &preset), EFI_SUCCESS);
  uint8_t one = 1;
  uint16_t index = 3;
  const SETUP_OPTION_OP unknown{2};
  EXPECT_EQ(Helper().AccessFlag456(&unknown, &one), EFI_SUCCESS);

  DeleteVariable(kMemoryCapabilitiesVariableName, gSetupVariableGuid);
  EXPECT_EQ(Helper().MemoryProfile(&kSet, &state_, &one), EFI_NOT_FOUND);
  EXPECT_EQ(Helper().MemoryOption(&kSet, &state_, &index), EFI_NOT_FOUND);
  Remove(gBrowserDataProtocolGuid);
  EXPECT_EQ(Helper().AccessFlag456(&kSet, &one), EFI_NOT_FOUND);

  EXPECT_TRUE(SameBytes(BytesOf(Context().Setup()), BytesOf(before)));
  EXPECT_EQ(Busy(), 0);
}

}  // namespace
