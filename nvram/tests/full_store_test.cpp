// A store that is full: what does not fit is refused, and only the firmware itself, before a boot option runs, may
// make room at the cost of what it can do without. After ready-to-lock only the SMM driver writes, so it is here.

#include "nvram/tests/variable_test.h"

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
  void Fill(const char16_t* stem) {
    int number = 0;
    for (size_t size = 30000; size > 0; size /= 2) {
      for (int writes = 0; writes < 40 && Set(Numbered(stem, number).c_str(), Bytes(size, 3)) == EFI_SUCCESS; ++writes)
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

}  // namespace
