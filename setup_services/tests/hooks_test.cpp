#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

#include "lib/strings.h"
#include "lib/variables.h"
#include "protocol/secure_boot.h"
#include "setup_services/tests/services_fixture.h"

namespace {

using namespace forms;
using testing::ElementsAre;

class SetupHooks : public ServicesFixture {
 protected:
  using Records = std::vector<BOOT_DEVICE_RECORD>;

  static SETUP_DATA StoredSetup() { return *ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid); }

  static std::span<uint16_t> Order() {
    const std::span<uint8_t> bytes = Context().StoreData(ENGINE_STORE_BOOT_ORDER);
    return {reinterpret_cast<uint16_t*>(bytes.data()), bytes.size() / 2};
  }

  static void EnterWithOrder(const FormSet& forms, std::initializer_list<uint16_t> order) {
    Open(forms);
    std::ranges::copy(order, Order().begin());
    ASSERT_EQ(Hooks().OnSetupEnter(), SETUP_HOOK_SUCCESS);
  }

  // Asks for the size first, as the engine does.
  static Records Fetch(uint32_t (*get)(uint32_t*, BOOT_DEVICE_RECORD*)) {
    uint32_t count = 0;
    const uint32_t result = get(&count, nullptr);
    EXPECT_EQ(result, count != 0 ? SETUP_HOOK_BUFFER_TOO_SMALL : SETUP_HOOK_SUCCESS);
    Records records(count);
    EXPECT_EQ(get(&count, records.data()), SETUP_HOOK_SUCCESS);
    return records;
  }

  static std::vector<std::u16string_view> Names(const Records& records) {
    std::vector<std::u16string_view> names;
    for (const BOOT_DEVICE_RECORD& record : records) names.push_back(BoundedView(record.Name, std::size(record.Name)));
    return names;
  }

  static uint32_t StoreReversed(Records records) {
    std::ranges::reverse(records);
    return Hooks().SetBootDeviceList(records.size(), records.data());
  }
};

constexpr BOOT_LEGACY_DEVICE kDiscDrives[] = {{0, u"First DVD"}, {1, u"Second DVD"}};
constexpr BootOption kThreeOptions[] = {
    {.Number = 0, .Name = u"Shell"},
    {.Number = 1, .Name = u"Disc Drives", .BbsDeviceType = 3, .Devices = kDiscDrives},
    {.Number = 2, .Name = u"UEFI: Disk"}};
constexpr FormSet kThreeOptionForms = {.BootOptions = kThreeOptions};

TEST_F(SetupHooks, AChangeStaysInTheBrowserUntilItIsSavedWithThePasswords) {
  OpenBoardForms();
  Busy() = 7;
  Spy().Accesses = 0;
  uint8_t state = 0;
  uint8_t profile = 2;
  ASSERT_EQ(Helper().MemoryProfile(&kSet, &state, &profile), EFI_SUCCESS);
  EXPECT_EQ(Context().Setup().MemoryProfile, 2);
  EXPECT_EQ(StoredSetup().MemoryProfile, 0);

  // The encoded passwords begin with a zero, and change after the refresh.
  ASSERT_EQ(Hooks().RefreshVariables(), EFI_SUCCESS);
  const std::span<uint8_t> passwords = Context().StoreData(ENGINE_STORE_PASSWORDS).first(80);
  std::iota(passwords.begin(), passwords.end(), 0);
  passwords[1] = 0;
  EXPECT_EQ(Hooks().ApplyToBrowser(), 0u);
  // As after the log-in: "SecureBootSetup" is saved too, and only the administrator may do that.
  WriteVariable(kSystemAccessName, gSystemAccessGuid, VARIABLE_BS, BytesOf(SYSTEM_ACCESS_ADMINISTRATOR));
  EXPECT_EQ(Hooks().SaveVariables(), 0u);

  EXPECT_EQ(StoredSetup().MemoryProfile, 2);
  uint32_t attributes = 0;
  const PoolBytes stored = *ReadVariableBytes(u"OxuQevSetup", gPasswordVariableGuid, &attributes);
  EXPECT_TRUE(SameBytes(stored.Bytes().first(80), passwords));
  EXPECT_EQ(attributes, VARIABLE_NV_BS) << "for boot services only";
  EXPECT_EQ(stored[79], 79);
  EXPECT_EQ(Spy().Accesses, 2 + 5 + 5);
  EXPECT_EQ(Spy().AccessesWhileIdle, 0);
  EXPECT_EQ(Busy(), 7);
}

TEST_F(SetupHooks, AnApplyWritesOnlyOnceForEachLoad) {
  OpenBoardForms();
  ASSERT_EQ(Hooks().ApplyToBrowser(), 0u);
  Context().Setup().MemoryProfile = 1;
  EXPECT_EQ(Hooks().ApplyToBrowser(), 0u);
  EXPECT_EQ(Context().Setup().MemoryProfile, 1);
}

TEST_F(SetupHooks, AVariableThatWasNeverReadIsNotStored) {
  const SETUP_DATA before = StoredSetup();
  Spy().Unreadable = u"Setup";
  OpenBoardForms();
  EXPECT_EQ(Hooks().OnSetupEnter(), SETUP_HOOK_FAILED);
  Context().StoreData(ENGINE_STORE_PASSWORDS)[80] = 5;
  EXPECT_TRUE(IsError(Hooks().RefreshVariables()));

  EXPECT_NE(Hooks().SaveVariables(), 0u);
  EXPECT_TRUE(SameBytes(BytesOf(StoredSetup()), BytesOf(before)));
  EXPECT_EQ((*ReadVariableBytes(u"OxuQevSetup", gPasswordVariableGuid))[80], 5);
}

TEST_F(SetupHooks, ARefreshTakesTheBrowsersTableExceptWhatTheEngineKeeps) {
  uint8_t own[17][2] = {};
  uint8_t browsers[] = {1, 2, 3};
  ENGINE_VARIABLE ownTable[17];
  ENGINE_VARIABLE browserTable[17];
  for (size_t i = 0; i < 17; ++i) {
    ownTable[i] = {own[i], sizeof own[i]};
    browserTable[i] = {i == 2 ? nullptr : browsers, sizeof browsers};
  }
  auto& engine = *FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
  BOOT_OPTION_LIST_PROTOCOL other = engine;
  uint32_t count = 17;
  uint32_t* countAddress = &count;
  ENGINE_VARIABLE* tables[] = {ownTable, browserTable};
  other.VariableCount = &countAddress;
  other.Variables = &tables[0];
  other.BrowserVariables = &tables[1];
  Remove(gBootOptionListProtocolGuid);
  InstallProtocol(gBootOptionListProtocolGuid, &other);

  Hooks().OnSetupEnter();
  Hooks().RefreshVariables();
  std::vector<size_t> copied;
  for (size_t i = 0; i < 17; ++i) {
    if (own[i][0] == 1 && own[i][1] == 2) copied.push_back(i);
  }
  EXPECT_THAT(copied, ElementsAre(0, 4, 5, 7, 8, 11, 12, 14, 16));
}

TEST_F(SetupHooks, TheBootOrderIsListedAndCanBeRearranged) {
  EnterWithOrder(kThreeOptionForms, {2, 0, 1});
  SETUP_FORM_LIST easyForms;
  Helper().GetEasyForms(&easyForms);  // binds the engine again

  const Records records = Fetch(Hooks().GetBootDeviceList);
  ASSERT_THAT(Names(records), ElementsAre(u"UEFI: Disk", u"Shell", u"Disc Drives"));
  EXPECT_EQ(records[0].Flags, BOOT_DEVICE_RECORD::kUefiOption);
  EXPECT_EQ(records[1].Flags | records[2].Flags, 0);
  EXPECT_EQ(records[0].DeviceType, 2);
  EXPECT_EQ(records[2].DeviceType, 3);

  EXPECT_EQ(Hooks().SetBootDeviceList(2, records.data()), SETUP_HOOK_FAILED);
  EXPECT_EQ(StoreReversed(records), SETUP_HOOK_SUCCESS);
  EXPECT_THAT(Order(), ElementsAre(1, 0, 2));

  Engine().Close();
  EXPECT_EQ(StoreReversed(records), SETUP_HOOK_FAILED);
}

TEST_F(SetupHooks, SkippedEntriesAndHighBytesKeepTheirPlaces) {
  EnterWithOrder(kThreeOptionForms, {0x0101, 0xFF, 2});
  const Records records = Fetch(Hooks().GetBootDeviceList);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(StoreReversed(records), SETUP_HOOK_SUCCESS);
  EXPECT_THAT(Order(), ElementsAre(0x0102, 0xFF, 1));
}

TEST_F(SetupHooks, ALongNameFillsItsRecord) {
  static const std::u16string kName(90, u'x');
  static const BootOption kOptions[] = {{.Number = 0, .Name = kName.c_str()}};
  static const FormSet kForms = {.BootOptions = kOptions};
  Open(kForms);
  EXPECT_THAT(Names(Fetch(Hooks().GetBootDeviceList)), ElementsAre(std::u16string(80, u'x')));
}

TEST_F(SetupHooks, EveryLegacyDeviceCanBeBootedByItself) {
  static constexpr BootOption kOptions[] = {kThreeOptions[2], kThreeOptions[1]};
  static constexpr FormSet kForms = {.BootOptions = kOptions};
  static std::vector<uint64_t> booted;
  BOOT_OPTION_LIST_PROTOCOL engine = *FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
  engine.BootNow = [](uint8_t option, bool immediately, uint64_t first, uint64_t second) {
    booted = {option, immediately, first, second};
    return EFI_SUCCESS;
  };
  Remove(gBootOptionListProtocolGuid);
  InstallProtocol(gBootOptionListProtocolGuid, &engine);
  Open(kForms);

  const Records records = Fetch(Hooks().GetBootNowList);
  ASSERT_THAT(Names(records), ElementsAre(u"UEFI: Disk", u"First DVD", u"Second DVD"));
  EXPECT_EQ(records[0].Flags, BOOT_DEVICE_RECORD::kUefiOption);
  EXPECT_EQ(records[2].Flags, 0);
  EXPECT_EQ(records[2].DeviceType, 3);
  EXPECT_EQ(Hooks().BootNow(0x102, 9, 10, 11), SETUP_HOOK_SUCCESS);
  EXPECT_THAT(booted, ElementsAre(2, true, 10, 11));
}

TEST_F(SetupHooks, WithoutTheEnginesOptionsTheListsAreEmpty) {
  Remove(gBootOptionListProtocolGuid);
  Open(kThreeOptionForms);
  EXPECT_TRUE(Fetch(Hooks().GetBootDeviceList).empty());
  EXPECT_EQ(Hooks().SetBootDeviceList(0, nullptr), SETUP_HOOK_SUCCESS);
  EXPECT_EQ(Hooks().ApplyToBrowser(), 0u);
  EXPECT_EQ(Hooks().BootNow(0, 0, 0, 0), SETUP_HOOK_FAILED);
}

TEST_F(SetupHooks, AQuestionsWarningRangeIsFoundByItsWholeKey) {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  EXPECT_EQ(Hooks().GetQuestionRange(0x3B9, nullptr, &minimum, &maximum), EFI_SUCCESS);
  EXPECT_EQ(std::pair(minimum, maximum), (std::pair<uint64_t, uint64_t>(500, 700)));
  EXPECT_EQ(Hooks().GetQuestionRange(0x3B6, nullptr, &minimum, &maximum), EFI_NOT_FOUND);
  EXPECT_EQ(Hooks().GetQuestionRange(0x1000003B9, nullptr, nullptr, nullptr), EFI_NOT_FOUND);
}

}  // namespace
