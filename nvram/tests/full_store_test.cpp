// A store that is full: what does not fit is refused, and only a record of the firmware's own, before a boot option
// runs, may make room at the cost of what the firmware can do without. After ready-to-lock only the SMM driver writes,
// so it is here.

#include "nvram/tests/variable_test.h"
#include "protocol/setup_services.h"

namespace {

constexpr uint32_t kAppend = VARIABLE_NV_BS_RT | EFI_VARIABLE_APPEND_WRITE;

class FullStore : public VariableTest {
 protected:
  explicit FullStore(Drivers drivers = Drivers::WithSmm) : VariableTest(drivers) {}

  void SetUp() override {
    Boot();
    for (int i = 0; i < 16; ++i) ASSERT_EQ(Set(Numbered(u"Vendor", i).c_str(), Bytes(20, i)), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(80, 1)), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Log", Bytes(20000, 2)), EFI_SUCCESS);
  }

  // Writes until nothing more fits, smaller and smaller, down to the last few bytes.
  void Fill(const char16_t* stem, uint32_t attributes = VARIABLE_NV_BS_RT) {
    int number = 0;
    for (size_t size = 30000; size > 0; size /= 2) {
      for (int writes = 0;
           writes < 40 && Set(Numbered(stem, number).c_str(), Bytes(size, 3), attributes) == EFI_SUCCESS; ++writes)
        ++number;
    }
  }

  // A caller from outside the firmware gets no room at anybody's cost.
  void ExpectRefusalWithEverythingInPlace() {
    const AllVariables before = NonVolatileVariables();
    EXPECT_EQ(Set(u"Log", Bytes(800, 4), kAppend), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(Set(u"Small", Bytes(100, 5)), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(SetGlobal(u"Boot0002", Bytes(10, 6)), EFI_OUT_OF_RESOURCES);
    EXPECT_TRUE(NonVolatileVariables() == before);
  }

  // At the next start the firmware still writes its own settings and boot options, and they last.
  void ExpectTheFirmwaresOwnWritesAtTheNextStart() {
    Boot();
    EXPECT_EQ(Set(kSetupVariableName, Bytes(549, 7), VARIABLE_NV_BS_RT, gSetupVariableGuid), EFI_SUCCESS);
    EXPECT_EQ(SetGlobal(u"BootOrder", {2, 0, 1, 0}), EFI_SUCCESS);
    EXPECT_EQ(SetGlobal(u"Boot0002", Bytes(80, 8)), EFI_SUCCESS);
    Boot();
    EXPECT_EQ(Get(kSetupVariableName, gSetupVariableGuid), Bytes(549, 7));
    EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{2, 0, 1, 0}));
    EXPECT_EQ(GetGlobal(u"Boot0002"), Bytes(80, 8));
  }
};

TEST_F(FullStore, ABootApplicationOrTheSystemCannotPushOutOtherVariables) {
  ASSERT_EQ(machine_.ReadyToBoot(), Outcome::Returned);
  Fill(u"Application");
  ExpectRefusalWithEverythingInPlace();
  EXPECT_EQ(Get(u"Log"), Bytes(20000, 2));

  EnterRuntime();
  Fill(u"System");
  ExpectRefusalWithEverythingInPlace();
  EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{1, 0}));
  EXPECT_EQ(GetGlobal(u"Boot0001"), Bytes(80, 1));
}

// Without the SMM driver the runtime driver writes at runtime itself, and must be as careful.
class FullStoreWithoutSmm : public FullStore {
 protected:
  FullStoreWithoutSmm() : FullStore(Drivers::RuntimeOnly) {}
};

TEST_F(FullStoreWithoutSmm, TheSystemCannotPushOutOtherVariablesAndTheFirmwareStillWrites) {
  EnterRuntime();
  Fill(u"System");
  ExpectRefusalWithEverythingInPlace();
  ExpectTheFirmwaresOwnWritesAtTheNextStart();
}

TEST_F(FullStore, FilledToTheLastByteItStillBootsAndTakesTheFirmwaresOwnWrites) {
  EnterRuntime();
  Fill(u"System");
  ExpectTheFirmwaresOwnWritesAtTheNextStart();
}

// Before ReadyToBoot a record of the firmware's own makes room step by step. What only boot services see, a boot
// loader's records for instance, goes after the boot options, and what the firmware cannot do without stays.
class MakingRoom : public FullStore, public testing::WithParamInterface<Drivers> {
 protected:
  MakingRoom() : FullStore(GetParam()) {}

  void SetUp() override {
    Boot();
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(700, 1)), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Kept", Bytes(40, 2), VARIABLE_NV_BS, gFirmwareVendorVariableGuid), EFI_SUCCESS);
    Fill(u"Loader", VARIABLE_NV_BS);
  }
};

TEST_P(MakingRoom, TheBootOptionsGoBeforeABootLoadersRecordsAndThoseBeforeWhatTheFirmwareNeeds) {
  const Variables loaders = VendorVariables();
  ASSERT_THAT(loaders, SizeIs(testing::Gt(8u)));
  EXPECT_EQ(Set(u"CardSettings", Bytes(100, 4), VARIABLE_NV_BS), EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(Set(kSetupVariableName, Bytes(549, 5), VARIABLE_NV_BS_RT, gSetupVariableGuid), EFI_SUCCESS);
  EXPECT_EQ(GetGlobal(u"BootOrder"), std::nullopt);
  EXPECT_EQ(GetGlobal(u"Boot0001"), std::nullopt);
  EXPECT_EQ(VendorVariables(), loaders);

  Fill(u"More", VARIABLE_NV_BS);
  const Bytes passwords(kPasswordVariableSize, 6);
  EXPECT_EQ(Set(kPasswordVariableName, passwords, VARIABLE_NV_BS, gPasswordVariableGuid), EFI_SUCCESS);
  EXPECT_THAT(VendorVariables(), testing::IsEmpty());

  Boot();
  EXPECT_EQ(Get(kPasswordVariableName, gPasswordVariableGuid), passwords);
  EXPECT_EQ(Get(kSetupVariableName, gSetupVariableGuid), Bytes(549, 5));
  EXPECT_EQ(Get(u"Kept", gFirmwareVendorVariableGuid), Bytes(40, 2));
}

INSTANTIATE_TEST_SUITE_P(Drivers, MakingRoom, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

}  // namespace
