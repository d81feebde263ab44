// Defaults overlays, and the ways a store is reset to them.

#include "nvram/tests/variable_test.h"

namespace {

class Defaults : public VariableTest {
 protected:
  explicit Defaults(Drivers drivers = Drivers::RuntimeOnly) : VariableTest(drivers) {}

  static Bytes DefaultsRecord(std::string_view name, const Bytes& image) {
    return Record(0x82, Bytes{1} + Ascii(name) + image);
  }

  void InstallDefaults(const Bytes& records) {
    std::ranges::fill(Area(kBackup), 0xFF);
    WriteStoreImage(Area(kMain), {}, records, {kVendor, gNvramDefaultsGuid});
  }

  static Bytes Image(const Bytes& records) { return BareImage(records, {kVendor, gEfiGlobalVariableGuid}); }

  std::optional<Bytes> GetSetup() { return Get(kSetupVariableName, gSetupVariableGuid); }
  EFI_STATUS SetSetup(const Bytes& value) {
    return Set(kSetupVariableName, value, VARIABLE_NV_BS_RT, gSetupVariableGuid);
  }
};

TEST_F(Defaults, AWrittenValueHidesItsDefaultUntilItIsDeleted) {
  Boot();
  const std::optional<Bytes> initial = GetSetup();
  ASSERT_EQ(SetSetup(Bytes(549, 7)), EFI_SUCCESS);
  EXPECT_EQ(GetSetup(), Bytes(549, 7));
  EXPECT_THAT(Names(gSetupVariableGuid), Contains(u"Setup").Times(1));
  ASSERT_EQ(Delete(kSetupVariableName, gSetupVariableGuid), EFI_SUCCESS);
  EXPECT_EQ(GetSetup(), initial);
  EXPECT_EQ(Delete(kSetupVariableName, gSetupVariableGuid), EFI_NOT_FOUND);
}

TEST_F(Defaults, AResetKeepsThePreservedVariablesAndTheListedBootOptions) {
  Boot();
  const std::optional<Bytes> initial = GetSetup();
  ASSERT_EQ(SetSetup(Bytes(549, 7)), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Ordinary", {1}), EFI_SUCCESS);
  ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0, 9, 0, 0xCD, 0xAB}), EFI_SUCCESS);
  for (const char16_t* name : {u"Boot0001", u"Boot0002", u"BootABCD", u"ConIn"})
    ASSERT_EQ(SetGlobal(name, {2}), EFI_SUCCESS);

  Boot(NVRAM_LOCATION_RESET_TO_DEFAULTS);
  EXPECT_EQ(GetSetup(), initial);
  EXPECT_EQ(Get(u"Ordinary"), std::nullopt);
  EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{1, 0, 9, 0, 0xCD, 0xAB}));
  EXPECT_EQ(GetGlobal(u"Boot0001"), Bytes{2});
  EXPECT_EQ(GetGlobal(u"BootABCD"), Bytes{2});
  EXPECT_EQ(GetGlobal(u"Boot0002"), std::nullopt);
  EXPECT_EQ(GetGlobal(u"ConIn"), Bytes{2});
}

TEST_F(Defaults, ASetupOfTheWrongSizeGivesWayToItsDefaultAndNothingElse) {
  const auto setup = [](const Bytes& value) { return Record(0x87, Raw(gSetupVariableGuid) + Ascii("Setup") + value); };
  const Bytes initial(sizeof(SETUP_DATA), 1);
  // As an earlier firmware let anybody store it.
  InstallDefaults(DefaultsRecord("StdDefaults", Image(setup(initial))) + HeadRecord("Ordinary", {1}) +
                  setup(Bytes(548, 7)));
  Boot();
  EXPECT_EQ(GetSetup(), initial);
  EXPECT_EQ(Get(u"Ordinary"), Bytes{1});

  for (const size_t size : {size_t{548}, size_t{550}, size_t{0x1000}}) {
    EXPECT_EQ(SetSetup(Bytes(size, 7)), EFI_INVALID_PARAMETER) << size;
  }
  EXPECT_EQ(Set(kSetupVariableName, {7}, VARIABLE_NV_BS | EFI_VARIABLE_APPEND_WRITE, gSetupVariableGuid),
            EFI_INVALID_PARAMETER);
  ASSERT_EQ(SetSetup(Bytes(549, 7)), EFI_SUCCESS);
  ASSERT_EQ(Delete(kSetupVariableName, gSetupVariableGuid), EFI_SUCCESS);
  Boot();
  EXPECT_EQ(GetSetup(), initial);
  EXPECT_EQ(Get(u"Ordinary"), Bytes{1});
}

TEST_F(Defaults, AStoreWithoutDefaultsGetsThemAndKeepsItsValues) {
  WriteStoreImage(Area(kMain), {}, HeadRecord("Ordinary", {1}) + HeadRecord("Setup", Bytes(549, 7), 1),
                  {kVendor, gSetupVariableGuid});
  Boot();
  EXPECT_EQ(Get(u"Ordinary"), Bytes{1});
  EXPECT_EQ(GetSetup(), Bytes(549, 7));
  ASSERT_EQ(Delete(kSetupVariableName, gSetupVariableGuid), EFI_SUCCESS);
  EXPECT_THAT(GetSetup(), Optional(SizeIs(549))) << "the default came from the firmware file";
}

// The defaults image may be missing when the platform asks for a reset: then the defaults come from the firmware file,
// and what has no default there is kept along with the preserved variables and the boot options.
class DefaultsReset : public Defaults, public testing::WithParamInterface<Drivers> {
 protected:
  DefaultsReset() : Defaults(GetParam()) {}
};

TEST_P(DefaultsReset, AskedForWithoutADefaultsImageStillResetsWhatHasADefault) {
  WriteStoreImage(Area(kMain), {},
                  HeadRecord("Ordinary", {1}) + HeadRecord("Setup", Bytes(549, 7), 1) +
                      HeadRecord("BootOrder", {1, 0}, 2) + HeadRecord("Boot0001", {9}, 2),
                  {kVendor, gSetupVariableGuid, gEfiGlobalVariableGuid});
  std::ranges::fill(Area(kBackup), 0xFF);
  Boot(NVRAM_LOCATION_RESET_TO_DEFAULTS);
  EXPECT_THAT(GetSetup(), Optional(SizeIs(549)));
  EXPECT_NE(GetSetup(), Bytes(549, 7)) << "the reset was skipped";
  EXPECT_EQ(Get(u"Ordinary"), Bytes{1});
  EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{1, 0}));
  EXPECT_EQ(GetGlobal(u"Boot0001"), Bytes{9});

  // The defaults image is back, so a start without the request keeps what was written since.
  ASSERT_EQ(SetSetup(Bytes(549, 7)), EFI_SUCCESS);
  Boot();
  EXPECT_EQ(GetSetup(), Bytes(549, 7));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DefaultsReset, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

TEST_F(Defaults, TheLocationFlagsOrderTheOverlaysAlsoAfterTheyMove) {
  const Bytes standard = DefaultsRecord("StdDefaults", Image(HeadRecord("All", {1}) + HeadRecord("Std", {1})));
  const Bytes manufacturing = DefaultsRecord("MfgDefaults", Image(HeadRecord("All", {2})));
  const Bytes debris = Record(0x03, Bytes(40));
  struct Case {
    uint32_t Flags;
    Bytes Images;
    uint8_t Winner;
  };
  for (const Case& c : std::initializer_list<Case>{{0x0, standard + manufacturing, 3},
                                                   {0x1, standard + manufacturing, 2},
                                                   {0x4, standard + manufacturing, 1},
                                                   {0x5, standard + manufacturing, 2},
                                                   {0x1, standard, 3}}) {
    SCOPED_TRACE(c.Flags);
    InstallDefaults(debris + c.Images);
    Boot(c.Flags);
    ASSERT_EQ(Set(u"All", {3}), EFI_SUCCESS);
    const Variables expected = {{u"All", {c.Winner}}, {u"Std", {1}}};
    EXPECT_EQ(VendorVariables(), expected);
    EXPECT_THAT(Names(kVendor), SizeIs(2));
    ForceCompaction();
    EXPECT_EQ(VendorVariables(), expected);
    Boot();
    EXPECT_EQ(Get(u"All"), Bytes{3}) << "the write reached the store even where it was hidden";
  }
}

TEST_F(Defaults, ADefaultCountsAsTheCurrentValueOfItsVariable) {
  const Bytes bootOnly = Record(0x82, Bytes{0} + Ascii("BootOnly") + Bytes{1});
  const Bytes guidOutside = HeadRecord("GuidOutside", {1}, 200);
  InstallDefaults(DefaultsRecord("StdDefaults", Image(HeadRecord("List", {1}) + guidOutside + bootOnly)));
  Boot();
  EXPECT_THAT(Names(kVendor), ElementsAre(u"List", u"BootOnly"));
  const FlashContents before = SaveFlash();
  EXPECT_EQ(Set(u"List", {1}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"List", {2}, VARIABLE_BS_RT), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(SaveFlash() == before);

  ASSERT_EQ(Set(u"List", {2}, VARIABLE_NV_BS_RT | EFI_VARIABLE_APPEND_WRITE), EFI_SUCCESS);
  EXPECT_EQ(Get(u"List"), (Bytes{1, 2}));
  EnterRuntime();
  EXPECT_EQ(Set(u"BootOnly", {2}), EFI_INVALID_PARAMETER);
}

TEST_F(Defaults, ANewDefaultsImageMayOnlyChangeValues) {
  const auto image = [](const Bytes& first, std::string_view language) {
    return Image(first + HeadRecord("PlatformLang", Ascii(language), 1));
  };
  const auto replace = [&](const Bytes& value, uint32_t attributes = VARIABLE_NV_BS) {
    return Set(u"StdDefaults", value, attributes, gNvramDefaultsGuid);
  };
  InstallDefaults(DefaultsRecord("StdDefaults", image(HeadRecord("Value", {1}), "en-US")));
  Boot();

  EXPECT_EQ(replace(image(HeadRecord("Other", {2}), "en-US")), EFI_ACCESS_DENIED);
  EXPECT_EQ(replace(image(HeadRecord("Value", {2, 2}), "en-US")), EFI_ACCESS_DENIED);
  EXPECT_EQ(replace(image(Record(0x82, Bytes{0} + Ascii("Value") + Bytes{2}), "en-US")), EFI_ACCESS_DENIED);
  EXPECT_EQ(replace(image(HeadRecord("Value", {2}), "en;US")), EFI_ACCESS_DENIED);
  EXPECT_EQ(replace(image({}, "en-US")), EFI_ACCESS_DENIED);
  EXPECT_EQ(replace(image(HeadRecord("Value", {2}), "en-US"), VARIABLE_NV_BS | EFI_VARIABLE_APPEND_WRITE),
            EFI_ACCESS_DENIED);
  EXPECT_EQ(Get(u"Value"), Bytes{1});

  EXPECT_EQ(replace(image(HeadRecord("Value", {2}), "zh-Hans")), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Value"), Bytes{2});
  EXPECT_EQ(GetGlobal(u"PlatformLang"), Ascii("zh-Hans"));
}

}  // namespace
