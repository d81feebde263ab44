// The variable services as a caller sees them.

#include "nvram/tests/variable_test.h"
#include "protocol/setup_services.h"

namespace {

class Services : public VariableTest {
 protected:
  Services() { Boot(); }

  struct Space {
    uint64_t Total, Remaining, Largest;
  };

  Space SpaceFor(uint32_t attributes) {
    Space space{};
    EXPECT_EQ(Call(gRT->QueryVariableInfo, attributes, &space.Total, &space.Remaining, &space.Largest), EFI_SUCCESS);
    return space;
  }

  // Leaves room for a few dozen bytes.
  void FillStore() {
    for (int i = 0; SpaceFor(VARIABLE_NV_BS_RT).Largest > 64; ++i) {
      const size_t size = std::min<size_t>(SpaceFor(VARIABLE_NV_BS_RT).Largest - 32, 60000);
      ASSERT_EQ(Set(Numbered(u"Filler", i).c_str(), Bytes(size, 0x55)), EFI_SUCCESS);
    }
  }
};

constexpr uint32_t kAppend = VARIABLE_NV_BS_RT | EFI_VARIABLE_APPEND_WRITE;

TEST_F(Services, ReadsReportSizeAndAttributesAndRefuseBadArguments) {
  ASSERT_EQ(Set(u"Name", {1, 2, 3}, VARIABLE_BS), EFI_SUCCESS);
  uint32_t attributes = 0;
  size_t size = 0;
  EXPECT_EQ(Call(gRT->GetVariable, u"Name", &kVendor, &attributes, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3U);
  EXPECT_EQ(attributes, VARIABLE_BS);
  EXPECT_EQ(Call(gRT->GetVariable, u"Name", &kVendor, nullptr, &size, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Get(u"name"), std::nullopt);
  EXPECT_EQ(GetGlobal(u"Name"), std::nullopt);
  Boot();
  EXPECT_EQ(Get(u"Name"), std::nullopt) << "it was volatile";
}

TEST_F(Services, EnumerationResumesFromAnyNameAndAfterADelete) {
  for (const char16_t* name : {u"A", u"B", u"Longer"}) ASSERT_EQ(Set(name, {1}), EFI_SUCCESS);
  char16_t name[16] = u"A";
  EFI_GUID guid = kVendor;
  size_t size = 0;
  const auto next = [&](size_t capacity) { return Call(gRT->GetNextVariableName, &(size = capacity), name, &guid); };

  ASSERT_EQ(next(sizeof(name)), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"B");
  ASSERT_EQ(Delete(u"B"), EFI_SUCCESS);
  EXPECT_EQ(next(4), EFI_BUFFER_TOO_SMALL);
  ASSERT_EQ(next(size), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Longer");
  EXPECT_EQ(next(4), EFI_INVALID_PARAMETER) << "the name does not end within its buffer";
  name[0] = u'X';
  EXPECT_EQ(next(sizeof(name)), EFI_INVALID_PARAMETER) << "no such variable";
}

TEST_F(Services, MoreVariablesThanTheIndexHoldsAreAllFound) {
  Variables expected;
  for (int i = 0; i < 1300; ++i) {
    const std::u16string name = static_cast<char16_t>(u'A' + i % 40) + Numbered(u"", i);
    ASSERT_EQ(Set(name.c_str(), expected[name] = Raw(i), VARIABLE_BS), EFI_SUCCESS);
    if (i % 50 == 0) {
      ASSERT_EQ(Delete(name.c_str()), EFI_SUCCESS);
      expected.erase(name);
    }
  }
  EXPECT_EQ(VendorVariables(), expected);
}

TEST_F(Services, AppendsExtendTheValueAndWritesThatChangeNothingCostNoFlash) {
  ASSERT_EQ(Set(u"List", {1}, kAppend), EFI_SUCCESS);
  ASSERT_EQ(Set(u"List", {2, 3}, kAppend), EFI_SUCCESS);
  EXPECT_EQ(Get(u"List"), (Bytes{1, 2, 3}));

  const FlashContents before = SaveFlash();
  EXPECT_EQ(Set(u"List", {1, 2, 3}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"List", {}, kAppend), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Absent", {}, kAppend), EFI_SUCCESS);
  EXPECT_TRUE(SaveFlash() == before);
}

TEST_F(Services, RefusedWritesChangeNothing) {
  ASSERT_EQ(Set(u"Stored", {1}), EFI_SUCCESS);
  struct Case {
    const char16_t* Name;
    EFI_GUID Guid;
    uint32_t Attributes;
    Bytes Value;
    EFI_STATUS Expected;
  };
  const auto descriptor = [](uint32_t length) { return Bytes(16) + Raw(length) + Bytes(20); };
  const FlashContents before = SaveFlash();
  for (const Case& c : std::initializer_list<Case>{
           {nullptr, kVendor, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"", kVendor, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"New", kVendor, 0x87, {1}, EFI_INVALID_PARAMETER},
           {u"New", kVendor, 0x04, {1}, EFI_INVALID_PARAMETER},
           {u"New", kVendor, 0x14, {1}, EFI_UNSUPPORTED},
           {u"New", kVendor, 0x07, {}, EFI_NOT_FOUND},
           {u"New", kVendor, 0x07, Bytes(0xFFFF), EFI_OUT_OF_RESOURCES},
           {u"New", kVendor, 0x07, Bytes(0x10000), EFI_OUT_OF_RESOURCES},
           {u"New", kVendor, 0x27, Bytes(19), EFI_SECURITY_VIOLATION},
           {u"New", kVendor, 0x27, descriptor(23), EFI_SECURITY_VIOLATION},
           {u"New", kVendor, 0x27, descriptor(0xFFFFFFF8), EFI_SECURITY_VIOLATION},
           {u"Stored", kVendor, 0x06, {2}, EFI_INVALID_PARAMETER},
           {u"Stored", kVendor, 0x03, {2}, EFI_INVALID_PARAMETER},
           {u"Stored", kVendor, 0x07, Bytes(0xFFF0), EFI_OUT_OF_RESOURCES},
           {u"StdDefaults", gNvramDefaultsGuid, 0x00, {}, EFI_WRITE_PROTECTED},
           {u"Unknown", gEfiGlobalVariableGuid, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"Boot", gEfiGlobalVariableGuid, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"Boot00G1", gEfiGlobalVariableGuid, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"Boot00A1", gEfiGlobalVariableGuid, 0x03, {1}, EFI_INVALID_PARAMETER},
           {u"Timeout", gEfiGlobalVariableGuid, 0x07, Bytes(4), EFI_INVALID_PARAMETER},
           {u"db", gEfiImageSecurityDatabaseGuid, 0x07, {1}, EFI_INVALID_PARAMETER},
           {u"devdb", gEfiDeviceSignatureDatabaseGuid, 0x27, descriptor(24), EFI_INVALID_PARAMETER},
           {u"HwErrRec001", gEfiHardwareErrorVariableGuid, 0x0F, {1}, EFI_INVALID_PARAMETER},
           {u"HwErrRec0001", kVendor, 0x0F, {1}, EFI_INVALID_PARAMETER}}) {
    EXPECT_EQ(Set(c.Name, c.Value, c.Attributes, c.Guid), c.Expected) << testing::PrintToString(c.Name);
  }
  EXPECT_TRUE(SaveFlash() == before);

  EXPECT_EQ(SetGlobal(u"Boot00a1", {1}), EFI_SUCCESS);
  EXPECT_EQ(SetGlobal(u"Timeout", {5, 0}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"HwErrRec0001", {1}, 0x0F, gEfiHardwareErrorVariableGuid), EFI_SUCCESS);
  EXPECT_EQ(AttributesOf(u"HwErrRec0001", gEfiHardwareErrorVariableGuid), 0x0FU);
}

TEST_F(Services, TheLanguageMustBeAWholeEntryOfTheSupportedList) {
  ASSERT_EQ(Set(u"PlatformLangCodes", Ascii("en-USA;fr-FR;de"), VARIABLE_BS_RT, gEfiGlobalVariableGuid), EFI_SUCCESS);
  for (const char* language : {"en-USA", "fr-FR", "de"}) {
    EXPECT_EQ(SetGlobal(u"PlatformLang", Ascii(language)), EFI_SUCCESS) << language;
  }
  for (const Bytes& value :
       {Ascii("en-US"), Ascii("FR"), Ascii("fr-FR;de"), Bytes{'d', 'e', 'x'}, Ascii("de") + Bytes{0}}) {
    EXPECT_EQ(SetGlobal(u"PlatformLang", value), EFI_INVALID_PARAMETER) << testing::PrintToString(value);
  }
}

TEST_F(Services, OnlyTheFirstKeyUnlocksTheMemoryTypeInformation) {
  const auto present = [&](uint64_t key) {
    return Set(u"OxuMemTypeInfoOverwriteRequest", Raw(key), VARIABLE_BS, gFirmwareVendorVariableGuid);
  };
  const auto write = [&](size_t size) {
    return Set(u"MemoryTypeInformation", Bytes(size), VARIABLE_NV_BS, gEfiMemoryTypeInformationGuid);
  };
  EXPECT_EQ(write(144), EFI_INVALID_PARAMETER);
  EXPECT_EQ(write(64), EFI_SUCCESS);
  ASSERT_EQ(present(1), EFI_SUCCESS);
  EXPECT_EQ(write(0), EFI_ACCESS_DENIED);
  ASSERT_EQ(present(1), EFI_SUCCESS);
  EXPECT_EQ(write(72), EFI_SUCCESS);
  ASSERT_EQ(present(2), EFI_SUCCESS);
  ASSERT_EQ(present(2), EFI_SUCCESS);
  EXPECT_EQ(write(64), EFI_ACCESS_DENIED);
  EXPECT_EQ(Get(u"OxuMemTypeInfoOverwriteRequest", gFirmwareVendorVariableGuid), std::nullopt);
}

TEST_F(Services, RewritesKeepSwappingTheCopiesAndLoseNothing) {
  ASSERT_EQ(Set(u"Bystander", {42}), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Busy", Bytes(1000)), EFI_SUCCESS);
  const uint64_t remaining = SpaceFor(VARIABLE_NV_BS_RT).Remaining;
  int swaps = 0;
  for (int i = 1; i <= 2000; ++i) {
    const uint8_t* area = CurrentArea().data();
    const Bytes value = Raw(i) + Bytes(996, i);
    ASSERT_EQ(Set(u"Busy", value), EFI_SUCCESS);
    ASSERT_EQ(Get(u"Busy"), value);
    swaps += CurrentArea().data() != area ? 1 : 0;
  }
  EXPECT_EQ(swaps, 7);
  EXPECT_EQ(SpaceFor(VARIABLE_NV_BS_RT).Remaining, remaining) << "superseded records count as free";
  const Variables before = VendorVariables();
  EXPECT_EQ(before.at(u"Bystander"), Bytes{42});
  Boot();
  EXPECT_EQ(VendorVariables(), before);
}

TEST_F(Services, TheVolatileStoreCompactsToo) {
  ASSERT_EQ(Set(u"Bystander", {42}, VARIABLE_BS), EFI_SUCCESS);
  Bytes log;
  for (uint8_t i = 0; i < 20; ++i) {
    ASSERT_EQ(Set(u"Log", Bytes(2000, i), VARIABLE_BS | EFI_VARIABLE_APPEND_WRITE), EFI_SUCCESS);
    log = log + Bytes(2000, i);
  }
  EXPECT_TRUE(VendorVariables() == (Variables{{u"Bystander", {42}}, {u"Log", log}}));
}

// Only a record of the firmware's own makes room, and then first from what the operating system could delete itself.
TEST_F(Services, AFullStoreRefusesEveryOtherWriteButDropsTheInessentialForTheFirmwaresOwn) {
  ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
  ASSERT_EQ(SetGlobal(u"ConOut", {2}), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Firmware", {3}, VARIABLE_NV_BS, gFirmwareVendorVariableGuid), EFI_SUCCESS);
  ASSERT_EQ(Set(kSetupVariableName, Bytes(549, 4), VARIABLE_NV_BS_RT, gSetupVariableGuid), EFI_SUCCESS);
  FillStore();

  const Variables full = VendorVariables();
  EXPECT_EQ(Set(u"Large", Bytes(2000)), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(VendorVariables() == full);

  EXPECT_EQ(Set(u"Small", Bytes(200)), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(VendorVariables() == full);

  const Bytes passwords(kPasswordVariableSize, 5);
  EXPECT_EQ(Set(kPasswordVariableName, passwords, VARIABLE_NV_BS, gPasswordVariableGuid), EFI_SUCCESS);
  EXPECT_EQ(Get(kPasswordVariableName, gPasswordVariableGuid), passwords);
  EXPECT_THAT(VendorVariables(), testing::IsEmpty());
  EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{1, 0}));
  EXPECT_EQ(GetGlobal(u"ConOut"), Bytes{2});
  EXPECT_EQ(Get(u"Firmware", gFirmwareVendorVariableGuid), Bytes{3});
  EXPECT_EQ(Get(kSetupVariableName, gSetupVariableGuid), Bytes(549, 4));
}

TEST_F(Services, QueryVariableInfoDescribesEachStore) {
  const Space before = SpaceFor(VARIABLE_NV_BS_RT);
  EXPECT_EQ(before.Total, Area(kMain).size());
  EXPECT_EQ(before.Largest, 0xFFFFU - 26);
  ASSERT_EQ(Set(u"Test", Bytes(4)), EFI_SUCCESS);
  EXPECT_EQ(SpaceFor(VARIABLE_NV_BS_RT).Remaining, before.Remaining - 20 - 16) << "a record and a GUID entry";
  EXPECT_EQ(SpaceFor(VARIABLE_BS_RT).Total, 0x23000U);

  const std::pair<uint32_t, EFI_STATUS> refusals[] = {{0x00, EFI_INVALID_PARAMETER},
                                                      {0x01, EFI_INVALID_PARAMETER},
                                                      {0x05, EFI_INVALID_PARAMETER},
                                                      {0x87, EFI_INVALID_PARAMETER},
                                                      {0x17, EFI_UNSUPPORTED}};
  uint64_t ignored = 0;
  for (const auto& [attributes, expected] : refusals) {
    EXPECT_EQ(Call(gRT->QueryVariableInfo, attributes, &ignored, &ignored, &ignored), expected) << attributes;
  }
}

}  // namespace
