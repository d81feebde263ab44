// What a start makes of a store that lost a bit in flash: nothing outside the damaged record may be lost, and no copy
// that was replaced may come back.

#include "nvram/tests/variable_test.h"

namespace {

constexpr size_t kFirstRecord = 96;

class OneFlippedBit : public VariableTest, public testing::WithParamInterface<Drivers> {
 protected:
  OneFlippedBit() : VariableTest(GetParam()) {}

  // A store as the machine makes it, with values that must survive, whose current copy has a replaced one beside it.
  void SetUp() override {
    Boot();
    ASSERT_EQ(Set(u"Ordinary", {1, 2, 3}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"ConOut", {4}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(60, 5)), EFI_SUCCESS);
    ASSERT_EQ(Set(kSetupVariableName, Bytes(549, 6), VARIABLE_NV_BS_RT, gSetupVariableGuid), EFI_SUCCESS);
    ForceCompaction();
    // The second area, so that no rule that goes by position can hide a wrong choice.
    if (StoredState(kMain) == kInUse) ForceCompaction();
    ASSERT_EQ(Set(u"Ordinary", {7}), EFI_SUCCESS);
    ASSERT_EQ(StoredState(kBackup), kInUse) << "the copy in use should be the second one, and the first retired";
    ASSERT_EQ(StoredState(kMain), kRetired);
    before_ = NonVolatileVariables();
    start_ = SaveFlash();
    const ByteView area = Area(kBackup);
    firstRecord_ = Bytes(area.begin() + kFirstRecord, area.begin() + kFirstRecord + *area.Load<uint16_t>(100));
  }

  static bool IsDefaultsImage(const std::u16string& name) { return name == u"StdDefaults" || name == u"MfgDefaults"; }

  // Inside the first record, which holds the standard defaults, the damage may reach the defaults and whatever reads
  // them; every other variable keeps its value and attributes.
  void ExpectNothingLostBeyond(size_t offset) {
    const AllVariables after = NonVolatileVariables();
    const bool inFirstRecord = offset >= kFirstRecord;
    for (const auto& [key, variable] : before_) {
      const auto found = after.find(key);
      if (found != after.end() && found->second == variable) continue;
      const bool mayDiffer = inFirstRecord && (IsDefaultsImage(key.first) || ReadsADefault(key.first));
      EXPECT_TRUE(mayDiffer) << testing::PrintToString(key.first) << " changed";
    }
    if (!inFirstRecord) EXPECT_EQ(after.size(), before_.size()) << "a variable appeared";
  }

  bool ReadsADefault(const std::u16string& name) {
    const std::string narrow(name.begin(), name.end());
    return Find(firstRecord_, Ascii(narrow)) != nullptr;
  }

  AllVariables before_;
  FlashContents start_;
  Bytes firstRecord_;
};

TEST_P(OneFlippedBit, AnywhereInTheFrameOrTheFirstRecordLosesOnlyThatRecord) {
  constexpr size_t kBytes = 160;
  for (size_t bit = 0; bit < kBytes * 8; ++bit) {
    // With both drivers, one bit of each byte: the start path is the same, only slower.
    if (GetParam() == Drivers::WithSmm && bit % 8 != (bit / 8) % 8) continue;
    const size_t offset = bit / 8;
    SCOPED_TRACE(testing::Message() << "byte " << offset << " bit " << bit % 8);
    RestoreFlash(start_);
    Area(kBackup)[offset] ^= 1U << (bit % 8);
    Boot();
    ExpectNothingLostBeyond(offset);
    EXPECT_EQ(Set(u"Later", {9}), EFI_SUCCESS);
    const AllVariables repaired = NonVolatileVariables();
    Boot();
    EXPECT_EQ(NonVolatileVariables(), repaired) << "the store is sound again";
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, OneFlippedBit, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

class DamagedStore : public OneFlippedBit {};

// The records after the first one: a bit lost in a header, a GUID index, a name or a value costs that record alone.
TEST_P(DamagedStore, ABitLostInALaterRecordCostsOnlyThatRecord) {
  for (const std::string_view name : {"ConOut", "Boot0001", "BootOrder"}) {
    RestoreFlash(start_);
    const MutableByteView area = Area(kBackup);
    size_t record = 0;
    for (uint8_t* at = Find(area, Ascii(name)); at != nullptr;
         at = Find(area.subspan(at - area.data() + 1), Ascii(name))) {
      if (at - area.data() >= 11 && Bytes(at - 11, at - 7) == Bytes{'N', 'V', 'A', 'R'}) record = at - area.data() - 11;
    }
    ASSERT_NE(record, 0U) << name;  // the last match, past the defaults images
    const size_t bytes = std::min<size_t>(*Area(kBackup).Load<uint16_t>(record + 4), 24);
    const std::u16string wide(name.begin(), name.end());
    for (size_t bit = 0; bit < bytes * 8; ++bit) {
      if (GetParam() == Drivers::WithSmm && bit % 8 != (bit / 8) % 8) continue;
      SCOPED_TRACE(testing::Message() << name << " byte " << bit / 8 << " bit " << bit % 8);
      RestoreFlash(start_);
      Area(kBackup)[record + bit / 8] ^= 1U << (bit % 8);
      Boot();
      const AllVariables after = NonVolatileVariables();
      size_t appeared = 0;
      for (const auto& [id, variable] : after) appeared += before_.contains(id) ? 0 : 1;
      EXPECT_LE(appeared, 1U);
      for (const auto& [id, variable] : before_) {
        if (id.first == wide) continue;
        const auto kept = after.find(id);
        EXPECT_TRUE(kept != after.end() && kept->second == variable) << testing::PrintToString(id.first) << " changed";
      }
      EXPECT_EQ(Set(u"Later", {9}), EFI_SUCCESS);
      const AllVariables repaired = NonVolatileVariables();
      Boot();
      EXPECT_EQ(NonVolatileVariables(), repaired) << "the store is sound again";
      if (HasFailure()) return;
    }
  }
}

// Lengths in the frame that no store of this area can have: the records are still there, and still read.
TEST_P(DamagedStore, AFrameThatPointsPastTheAreaLosesNothing) {
  const uint64_t size = Area(kBackup).size();
  // The volume's length at 32, its header length at 48 and its extension's offset at 52.
  const struct {
    size_t Offset;
    uint64_t Value;
    size_t Width;
  } kCases[] = {
      {32, size * 4, 8}, {32, size + 0x3000, 8}, {32, ~uint64_t{0}, 8},
      {48, 0xFFFF, 2},   {48, 0x7F00, 2},        {52, 0xFFF0, 2},
  };
  for (const auto& damage : kCases) {
    SCOPED_TRACE(testing::Message() << "offset " << damage.Offset << " value " << damage.Value);
    RestoreFlash(start_);
    CopyMem(Area(kBackup).data() + damage.Offset, &damage.Value, damage.Width);
    Boot();
    EXPECT_EQ(NonVolatileVariables(), before_);
    EXPECT_EQ(Set(u"Later", {9}), EFI_SUCCESS);
    Boot();
    EXPECT_EQ(Get(u"Later"), Bytes{9});
    EXPECT_EQ(Get(u"Ordinary"), Bytes{7});
  }
}

// With a bit lost in the frame of each copy, the one that was retired still says so, and its values are the old ones.
TEST_P(DamagedStore, ABitLostInBothFramesKeepsTheCurrentValues) {
  for (const size_t offset : {size_t{32 + 2}, size_t{40}, size_t{48}}) {
    SCOPED_TRACE(testing::Message() << "byte " << offset);
    RestoreFlash(start_);
    Area(kMain)[offset] ^= 0x04;
    Area(kBackup)[offset] ^= 0x04;
    Boot();
    EXPECT_EQ(NonVolatileVariables(), before_);
    Boot();
    EXPECT_EQ(NonVolatileVariables(), before_) << "the salvaged copy is the one in use";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DamagedStore, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

}  // namespace
