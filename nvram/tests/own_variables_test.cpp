// What the variable drivers keep for themselves: the monotonic counter and the hand-over to SMM. Nobody else writes
// either, and what an earlier firmware let somebody store under their names is cleared away at the start.

#include "nvram/tests/signing.h"
#include "nvram/tests/variable_test.h"

namespace {

constexpr EFI_GUID kCounterGuid = gFirmwareVendorVariableGuid;
constexpr EFI_GUID kMailboxGuid = Guid("45AC8863-E3FA-4A38-A23C-00BCD10CBD50");
constexpr uint32_t kSigned = 0x27;

// A time-based signed record with its GUID inline, as the store would hold one that its creator signed.
Bytes SignedRecord(const EFI_GUID& guid, std::string_view name, const Bytes& value) {
  const Bytes extension = Bytes{0x20} + Raw(uint64_t{5}) + Bytes(32, 9) + Raw(uint16_t{43});
  return Record(0xD7, Raw(guid) + Ascii(name) + value + extension);
}

class OwnVariables : public VariableTest, public testing::WithParamInterface<Drivers> {
 protected:
  OwnVariables() : VariableTest(GetParam()) {}

  uint32_t NextHigh() {
    uint32_t high = 0;
    EXPECT_EQ(Call(gRT->GetNextHighMonotonicCount, &high), EFI_SUCCESS);
    return high;
  }
  std::optional<Bytes> Counter() { return Get(u"MonotonicCounter", kCounterGuid); }

  // Every way in which somebody else could set the counter back or take it over.
  void ExpectTheCounterRefusesOthers() {
    const Bytes zero = Raw(uint32_t{0});
    EXPECT_EQ(Set(u"MonotonicCounter", zero, VARIABLE_NV_BS_RT, kCounterGuid), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Delete(u"MonotonicCounter", kCounterGuid), EFI_WRITE_PROTECTED);
    const Bytes signedZero = signing::Sign({"MonotonicCounter", kCounterGuid, zero, "a", 1});
    EXPECT_EQ(Set(u"MonotonicCounter", signedZero, kSigned, kCounterGuid), EFI_WRITE_PROTECTED);
    const Bytes signedBox = signing::Sign({"NvramMailBox", kMailboxGuid, Bytes(32), "a", 1});
    EXPECT_EQ(Set(u"NvramMailBox", signedBox, kSigned, kMailboxGuid), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Set(u"Other", {1}, VARIABLE_NV_BS_RT, kMailboxGuid), EFI_WRITE_PROTECTED);
  }
};

INSTANTIATE_TEST_SUITE_P(, OwnVariables, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

TEST_P(OwnVariables, NobodyElseSetsTheCounterBackAndItsHighHalfNeverRepeats) {
  Boot();
  ExpectTheCounterRefusesOthers();
  EXPECT_EQ(NextHigh(), 2U);
  EnterRuntime();
  ExpectTheCounterRefusesOthers();
  EXPECT_EQ(NextHigh(), 3U);
  EXPECT_EQ(Counter(), Raw(uint32_t{3}));

  Boot();
  EXPECT_EQ(Counter(), Raw(uint32_t{4}));
  // Rebuilt from the defaults at the start, the store keeps it.
  Boot(NVRAM_LOCATION_RESET_TO_DEFAULTS);
  EXPECT_EQ(Counter(), Raw(uint32_t{5}));
}

TEST_P(OwnVariables, WhatOthersStoredUnderTheirNamesIsReplacedAtTheStart) {
  const struct {
    const char* What;
    Bytes Records;
    uint32_t High;
  } cases[] = {
      {"a signed counter", SignedRecord(kCounterGuid, "MonotonicCounter", Raw(uint32_t{7})), 8},
      {"a counter for boot services only",
       Record(0x86, Raw(kCounterGuid) + Ascii("MonotonicCounter") + Raw(uint32_t{7})), 8},
      {"a counter of another size", Record(0x87, Raw(kCounterGuid) + Ascii("MonotonicCounter") + Bytes{7}), 1},
      {"a signed mailbox", SignedRecord(kMailboxGuid, "NvramMailBox", Bytes(32)), 1},
      {"a stored mailbox", Record(0x87, Raw(kMailboxGuid) + Ascii("NvramMailBox") + Bytes(32)), 1},
      {"another name under the mailbox's GUID", SignedRecord(kMailboxGuid, "Other", {1}), 1},
  };
  for (const auto& [what, records, high] : cases) {
    SCOPED_TRACE(what);
    std::ranges::fill(Area(kBackup), 0xFF);
    Install(kMain, HeadRecord("Ordinary", {1}) + records);
    Boot();
    EXPECT_EQ(Counter(), Raw(high));
    EXPECT_EQ(AttributesOf(u"MonotonicCounter", kCounterGuid), VARIABLE_NV_BS_RT);
    EXPECT_EQ(Get(u"Other", kMailboxGuid), std::nullopt);
    EXPECT_EQ(Get(u"Ordinary"), Bytes{1});
    EXPECT_EQ(NextHigh(), high + 1);
  }
}

}  // namespace
