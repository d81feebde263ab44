// What the engine keeps: variables, defaults, profiles, passwords and the boot order, on the board's own forms.
#include "lib/variables.h"
#include "platform/engine/forms/sensors.h"
#include "platform/engine/language_table.h"
#include "platform/engine/sha256.h"
#include "platform/engine/tests/engine_fixture.h"

namespace {

using namespace forms;

// Opens the board's own forms before each test body, so tests start with an open engine and a
// working copy. A helper that calls Open again, such as Restart, replaces that session.
class EngineStorage : public EngineFixture {
 protected:
  EngineStorage() { Open(*Engine().BoardForms); }

  // Saves nothing itself. Whatever a test did not store before this call is lost with the power
  // cycle, and the forms have to be opened again before the context can be used.
  void Restart() {
    machine_.PowerCycle();
    Open(*Engine().BoardForms);
  }

  static const ENGINE_PROFILE_SERVICE& Profiles() {
    return *Services().Item<ENGINE_PROFILE_SERVICE>(ENGINE_ITEM_PROFILE_SERVICE);
  }

  // Copies the list into a vector, so a result stays comparable after the order changes. The
  // pointers are followed at the time of the call, so every call sees the current order and count.
  static std::vector<uint16_t> BootOrder() {
    const auto& list = *FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
    return {*list.BootOrder, *list.BootOrder + *list.OptionCount};
  }

  // Goes through the same encoding and field that the engine uses, and writes into the working
  // copy; a test that needs the password to last has to save afterwards. The encoded form comes
  // from the pool, and PoolPtr frees it.
  static void SetPassword(uint32_t kind, const char16_t* text) {
    const PoolPtr form(static_cast<uint8_t*>(Utilities().EncodePassword(text, kEnginePasswordSize)));
    const Field field = PasswordField(kind);
    ASSERT_EQ(Utilities().WriteValue(field.Store, field.Offset, field.Width, form.Get()), EFI_SUCCESS);
  }
};

TEST_F(EngineStorage, OnlySavedChangesSurviveARestart) {
  Context().Write(SETUP_FIELD(MemoryProfile), 1);
  Context().Write(kLanguageField, LanguageIndex("fr-FR"));
  ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
  // Comes after the save on purpose: closing drops this change, while the profile and the language
  // written earlier are kept.
  Context().Write(SETUP_FIELD(FastBoot), SETUP_FAST_BOOT_ON);
  Engine().Close();

  Restart();
  EXPECT_EQ(Context().Setup().MemoryProfile, 1);
  EXPECT_EQ(Context().Setup().FastBoot, SETUP_FAST_BOOT_OFF);
  EXPECT_STREQ(Services().Item<char>(ENGINE_ITEM_CURRENT_LANGUAGE), "fr-FR");
}

TEST_F(EngineStorage, DefaultsAndPreviousValuesComeBack) {
  // Must differ from the default, SETUP_OPTION_AUTO, or the two commands below could not be told
  // apart.
  Context().Write(SETUP_FIELD(SmtControl), 0);
  SetPassword(ENGINE_PASSWORD_USER, u"abc");
  ASSERT_EQ(Engine().Save(), EFI_SUCCESS);

  Context().Run(Command::LoadDefaults);
  EXPECT_EQ(Context().Setup().SmtControl, SETUP_OPTION_AUTO);
  // Loading defaults covers the settings but leaves an installed password in place.
  EXPECT_EQ(Utilities().GetInstalledPasswords(), ENGINE_PASSWORD_USER);
  // Goes back to what was last saved, here 0, and not to the defaults that were just loaded.
  Context().Run(Command::RestorePrevious);
  EXPECT_EQ(Context().Setup().SmtControl, 0);
}

TEST_F(EngineStorage, TheDefaultsFileHoldsWhatTheFormsCallDefault) {
  Context().Run(Command::LoadDefaults);
  // Nothing has been saved in this test, so the variable still holds what was there before the
  // command ran.
  const auto stored = ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid);
  ASSERT_TRUE(stored);
  SETUP_DATA expected = Context().Setup();
  // Takes this one field out of the comparison by making both sides equal; all other bytes have to
  // match.
  expected.PStateLimit = stored->PStateLimit;
  EXPECT_TRUE(SameBytes(BytesOf(*stored), BytesOf(expected)));
}

TEST_F(EngineStorage, BrowserDataIsTheWorkingCopy) {
  const auto& browser = *FindProtocol<BROWSER_DATA_PROTOCOL>(gBrowserDataProtocolGuid);
  Context().Write(SETUP_FIELD(MemoryProfile), 2);
  SETUP_DATA copy{};
  // One byte is too small, so the first call fails but leaves the needed size in the variable,
  // which the second call then uses.
  size_t size = 1;
  EXPECT_EQ(browser.GetData(&size, &copy, &gSetupVariableGuid, kSetupVariableName), EFI_BUFFER_TOO_SMALL);
  ASSERT_EQ(browser.GetData(&size, &copy, &gSetupVariableGuid, kSetupVariableName), EFI_SUCCESS);
  EXPECT_EQ(copy.MemoryProfile, 2);
  copy.FastBoot = SETUP_FAST_BOOT_ULTRA;
  ASSERT_EQ(browser.SetData(size, &copy, &gSetupVariableGuid, kSetupVariableName), EFI_SUCCESS);
  EXPECT_EQ(Context().Setup().FastBoot, SETUP_FAST_BOOT_ULTRA);

  // The browser data exists only while the engine is open, so the same request finds nothing after
  // this.
  Engine().Close();
  EXPECT_EQ(browser.GetData(&size, &copy, &gSetupVariableGuid, kSetupVariableName), EFI_NOT_FOUND);
}

TEST_F(EngineStorage, AProfileSlotOutlivesARestart) {
  Context().Write(SETUP_FIELD(MemoryProfile), 2);
  // Engine().Save() is not called, so after the restart the value 2 can only come back out of the
  // slot.
  ASSERT_TRUE(Profiles().SaveSlot(3, u"Games"));
  Restart();

  char16_t text[33];
  char16_t name[33];
  // A slot that was never saved describes itself with an empty text, and further down it refuses
  // to load.
  Profiles().DescribeSlot(true, 2, text, 32, name);
  EXPECT_EQ(text[0], 0);
  Profiles().DescribeSlot(true, 3, text, 32, name);
  EXPECT_EQ(std::u16string(text), u"3: Games");
  EXPECT_FALSE(Profiles().LoadSlot(2));
  ASSERT_TRUE(Profiles().LoadSlot(3));
  EXPECT_EQ(Context().Setup().MemoryProfile, 2);
}

TEST_F(EngineStorage, ADamagedOrForeignProfileChangesNothing) {
  Context().Write(SETUP_FIELD(MemoryProfile), 2);
  size_t size = 0;
  // With no buffer the call only reports the size; the second call fills a buffer of that size.
  Profiles().ExportSettings(nullptr, &size);
  std::vector<uint8_t> blob(size);
  Profiles().ExportSettings(blob.data(), &size);
  // Moves the setting away from the exported 2, so an import that wrongly went through would show.
  Context().Write(SETUP_FIELD(MemoryProfile), 1);
  const auto refusal = [](std::span<const uint8_t> bytes) {
    const uint32_t message = Profiles().ImportSettings(bytes.data(), bytes.size());
    return Take(Services().GetString(Services().Item<void>(ENGINE_ITEM_ENGINE_HII_HANDLE), message, nullptr));
  };

  std::vector<uint8_t> flipped = blob;
  // A single changed bit is enough to be refused. The next two cases cover a blob that is one byte
  // short and one that is empty with a null pointer.
  flipped.back() ^= 1;
  EXPECT_TRUE(refusal(flipped).contains(u"damaged"));
  EXPECT_TRUE(refusal(std::span(blob).first(size - 1)).contains(u"damaged"));
  EXPECT_TRUE(refusal({}).contains(u"damaged"));
  EXPECT_EQ(Context().Setup().MemoryProfile, 1);

  // A board with a single four-byte store under another name. The blob itself is intact here, so
  // it gets past the damage check and is refused for its origin, with a different message.
  static constexpr Store kStores[] = {{kFirstBoardStore, u"Other", gSetupVariableGuid, 4}};
  static constexpr FormSet kOtherBoard = {.Stores = kStores};
  Engine().Close();
  Open(kOtherBoard);
  EXPECT_TRUE(refusal(blob).contains(u"another board"));
  EXPECT_EQ(Context().Setup().MemoryProfile, 0);
}

// A profile is sealed with a checksum that anyone can compute again, so one that passes it still holds only values that
// the questions offer: a speed or a choice outside them refuses the whole profile.
TEST_F(EngineStorage, AProfileWithAValueThatNoQuestionOffersChangesNothing) {
  const auto exported = [] {
    size_t size = 0;
    Profiles().ExportSettings(nullptr, &size);
    std::vector<uint8_t> blob(size);
    Profiles().ExportSettings(blob.data(), &size);
    return blob;
  };
  // Unlike the helper in the previous test, this one also sees accepted profiles: message 0 means
  // success and becomes an empty string.
  const auto refusal = [](const std::vector<uint8_t>& bytes) {
    const uint32_t message = Profiles().ImportSettings(bytes.data(), bytes.size());
    return message == 0
               ? std::u16string()
               : Take(Services().GetString(Services().Item<void>(ENGINE_ITEM_ENGINE_HII_HANDLE), message, nullptr));
  };
  Context().Write(SETUP_FIELD(MemorySpeed), 6000);
  EXPECT_EQ(refusal(exported()), u"") << "a value that the question offers";
  for (const auto& [field, value] :
       {std::pair{SETUP_FIELD(MemorySpeed), uint64_t{65000}}, {SETUP_FIELD(MemorySpeedBump), uint64_t{7}}}) {
    // Both fields start from accepted values in each round, so the refusal can only be due to the
    // one value under test.
    Context().Write(SETUP_FIELD(MemorySpeed), 6000);
    Context().Write(SETUP_FIELD(MemorySpeedBump), 0);
    Context().Write(field, value);
    const std::vector<uint8_t> blob = exported();
    // Clears the field before the import. After 65000 is exported, the field must still read 0,
    // which shows that nothing was applied before the refusal.
    Context().Write(field, 0);
    EXPECT_TRUE(refusal(blob).contains(u"does not offer")) << value;
    EXPECT_EQ(Context().Read(field), 0U) << value;
  }

  // The fan curves are drawn on the fan page rather than chosen in questions; the page ends each at full duty.
  const Field last = SENSOR_FIELD(Fans[0].Points[FAN_POINT_COUNT - 1].Duty);
  Context().Write(SENSOR_FIELD(Fans[0].Mode), FAN_MODE_MANUAL);
  EXPECT_EQ(refusal(exported()), u"") << "the curve that the fan starts from";
  Context().Write(last, 0);
  const std::vector<uint8_t> stopsTheFan = exported();
  // Puts the accepted duty back first, so an import that applied the curve would leave 0 here.
  Context().Write(last, FAN_FULL_DUTY);
  EXPECT_TRUE(refusal(stopsTheFan).contains(u"does not offer"));
  EXPECT_EQ(Context().Read(last), FAN_FULL_DUTY);
}

TEST_F(EngineStorage, PasswordsAreStoredSaltedAndHashed) {
  SetPassword(ENGINE_PASSWORD_USER, u"abc");
  SetPassword(ENGINE_PASSWORD_ADMINISTRATOR, u"abc");
  // This is a view and not a copy, so the check after the password is removed sees the new bytes.
  const ByteView store = Context().StoreData(ENGINE_STORE_PASSWORDS);
  // Both kinds hold the same text, so equal bytes would mean that no salt went in.
  EXPECT_FALSE(SameBytes(store.first(kEnginePasswordSize), store.subspan(kEnginePasswordSize, kEnginePasswordSize)));
  // Three UTF-16 characters take six bytes.
  EXPECT_EQ(memmem(store.data(), store.size(), u"abc", 6), nullptr);
  EXPECT_EQ(Utilities().MatchPassword(u"abc"), ENGINE_PASSWORD_USER | ENGINE_PASSWORD_ADMINISTRATOR);
  EXPECT_EQ(Utilities().MatchPassword(u"abd"), 0u);

  // Writing an empty password removes it: the form is all zeros, the kind is no longer installed,
  // and empty input matches nothing.
  SetPassword(ENGINE_PASSWORD_USER, u"");
  EXPECT_TRUE(IsFilledWith(store.first(kEnginePasswordSize), 0));
  EXPECT_EQ(Utilities().GetInstalledPasswords(), ENGINE_PASSWORD_ADMINISTRATOR);
  EXPECT_EQ(Utilities().MatchPassword(u""), 0u);
}

TEST(Sha256, MatchesTheStandardsExamples) {
  // Reads the first eight digest bytes as one big-endian number. The load is little-endian, hence
  // the swap: bytes BA 78 16 BF and so on compare as 0xBA7816BF...
  const auto head = [](std::string_view text) {
    return std::byteswap(LoadUnaligned<uint64_t>(Sha256(ByteView::At(text.data(), text.size())).data()));
  };
  EXPECT_EQ(head("abc"), 0xBA7816BF8F01CFEAu);
  // These 56 characters leave no room for the padding and length in the first 64-byte block, so a
  // second block is needed. The million letters below fill exactly 15625 blocks.
  EXPECT_EQ(head("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), 0x248D6A61D20638B8u);
  EXPECT_EQ(head(std::string(1'000'000, 'a')), 0xCDC76E5C9914FB92u);
}

TEST_F(EngineStorage, TheBootOrderStaysAPermutation) {
  Type(u"Boot Option #1", u"-");
  EXPECT_EQ(BootOrder(), (std::vector<uint16_t>{2, 1, 0, 3}));
  ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(BootOrder(), (std::vector<uint16_t>{2, 1, 0, 3}));

  // The first 1 is kept, 77 names no option and the second 1 is a duplicate, so both are dropped.
  // The missing 0, 2 and 3 follow in number order, which gives 1, 0, 2, 3.
  const uint16_t stale[] = {1, 77, 1};
  ASSERT_EQ(WriteVariable(u"BootOrder", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, BytesOf(stale)), EFI_SUCCESS);
  Restart();
  EXPECT_EQ(BootOrder(), (std::vector<uint16_t>{1, 0, 2, 3}));
}

}  // namespace
