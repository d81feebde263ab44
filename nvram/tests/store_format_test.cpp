// What the drivers put into the flash, and what they make of what they find there.

#include "nvram/tests/variable_test.h"

namespace {

using StoreFormat = VariableTest;

TEST_F(StoreFormat, BlankFlashGetsOneCurrentCopyWithTheDefaults) {
  Boot();
  // Either area may hold the current copy, so the order is left open.
  EXPECT_THAT((Bytes{StoredState(kMain), StoredState(kBackup)}), UnorderedElementsAre(kInUse, kRetired));
  EXPECT_THAT(Get(kSetupVariableName, gSetupVariableGuid), Optional(SizeIs(549)));
  EXPECT_EQ(Get(u"MonotonicCounter", gFirmwareVendorVariableGuid), Raw(uint32_t{1}));
  Boot();
  EXPECT_EQ(Get(u"MonotonicCounter", gFirmwareVendorVariableGuid), Raw(uint32_t{2}));
}

TEST_F(StoreFormat, CreateUpdateAndDeleteAreSmallAppendsThatSurviveReboots) {
  Boot();
  ASSERT_EQ(Set(u"Test", {1, 2, 3, 4}), EFI_SUCCESS);
  const uint8_t* name = Find(CurrentArea(), Ascii("Test") + Bytes{1, 2, 3, 4});
  ASSERT_NE(name, nullptr);
  // The name follows the 10-byte head and one byte of GUID index. The size of 20 below is those
  // 11, the 5 of "Test" with its terminator, and the 4 of data.
  const uint8_t* head = name - 11;
  EXPECT_EQ(Bytes(head, head + 10), (Bytes{'N', 'V', 'A', 'R', 20, 0, 0xFF, 0xFF, 0xFF, 0x83}));
  EXPECT_EQ(*CurrentArea().Load<EFI_GUID>(CurrentArea().size() - size_t{16} * (head[10] + 1)), kVendor);
  Boot();
  EXPECT_EQ(Get(u"Test"), (Bytes{1, 2, 3, 4}));

  ASSERT_EQ(Set(u"Test", {5, 6}), EFI_SUCCESS);
  // The link counts from the start of the head record. It was 0xFFFFFF, and setting it only clears
  // bits, which flash allows without an erase.
  const uint8_t* update = head + (LoadUnaligned<uint32_t>(head + 6) & 0xFFFFFF);
  // An update holds just the new data; name and GUID stay with the head.
  EXPECT_EQ(Bytes(update, update + 12), Record(0x88, {5, 6}));
  Boot();
  EXPECT_EQ(Get(u"Test"), (Bytes{5, 6}));

  ASSERT_EQ(Delete(u"Test"), EFI_SUCCESS);
  // Deleting clears the top bit of the attributes in place, 0x83 to 0x03, and writes no new
  // record.
  EXPECT_EQ(head[9], 0x03);
  Boot();
  EXPECT_EQ(Get(u"Test"), std::nullopt);
}

// Each copy holds its own name as the value of "Copy", so the answer tells which one was used.
// Between two equal states the main copy wins, a shipped image that was never used wins over a
// copy in use, and a replaced copy still serves where the other has only its header. In the last
// pair neither is usable.
TEST_F(StoreFormat, TheStateBytesDecideWhichCopyIsUsed) {
  struct Case {
    uint8_t Main, Backup;
    std::optional<Bytes> Expected;
  };
  const Bytes main = Ascii("main");
  const Bytes backup = Ascii("backup");
  for (const Case& c : std::initializer_list<Case>{{kInUse, kInUse, main},
                                                   {kInUse, kReplaced, main},
                                                   {kReplaced, kInUse, backup},
                                                   {kReplaced, kHeaderOnly, main},
                                                   {kHeaderOnly, kReplaced, backup},
                                                   {kInUse, kNeverUsed, backup},
                                                   {kNeverUsed, kNeverUsed, main},
                                                   {0xFF, kNeverUsed, backup},
                                                   {kHeaderOnly, 0xD0, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << std::hex << +c.Main << " against " << +c.Backup);
    Install(kMain, HeadRecord("Copy", main), {.StoredState = c.Main});
    Install(kBackup, HeadRecord("Copy", backup), {.StoredState = c.Backup});
    // The second start must not go back to the copy that lost.
    for (int start = 0; start < 2; ++start) {
      Boot();
      EXPECT_EQ(Get(u"Copy"), c.Expected);
    }
  }
}

TEST_F(StoreFormat, VolumeExtensionHeadersMoveTheRecordsWithinLimits) {
  // The second case sits on both limits, offset 212 and size 160, and the next two each go past
  // one of them by a single byte.
  const std::pair<Frame, bool> cases[] = {{{.ExtHeaderOffset = 72, .ExtHeaderSize = 20}, true},
                                          {{.ExtHeaderOffset = 212, .ExtHeaderSize = 160}, true},
                                          {{.ExtHeaderOffset = 213, .ExtHeaderSize = 20}, false},
                                          {{.ExtHeaderOffset = 72, .ExtHeaderSize = 161}, false}};
  for (const auto& [frame, usable] : cases) {
    // Otherwise the copy that the last round's compaction made could answer for this round's
    // image.
    std::ranges::fill(Area(kBackup), 0xFF);
    Install(kMain, HeadRecord("Framed", {1}), frame);
    Boot();
    // Makes the driver write a copy of its own, so the start after it reads a store that has been
    // rebuilt and not only the installed one.
    ForceCompaction();
    Boot();
    EXPECT_EQ(Get(u"Framed").has_value(), usable) << frame.ExtHeaderOffset << "+" << frame.ExtHeaderSize;
  }
}

TEST_F(StoreFormat, DamagedRecordsAreSteppedOver) {
  const auto checksummed = [](std::string_view name, uint8_t error) {
    // The last four bytes are the extension: a flag for the checksum, the checksum, and a 16-bit
    // size of 4. The 7 before them is the value.
    Bytes record = Record(0x93, Bytes{0} + Ascii(name) + Bytes{7, 0x01, 0, 4, 0});
    // Picks the checksum so that the low byte of the size and the bytes from the attributes on add
    // up to `error` modulo 256. 0 makes a good record and 1 a bad one. The link is left out of the
    // sum.
    record[record.size() - 3] = error - record[4] - Sum8(ByteView(record).subspan(9));
    return record;
  };
  Bytes unfinished = HeadRecord("Unfinished", {1});
  // Only the signature is blank. The size behind it is intact, so the records that follow can
  // still be reached.
  std::fill_n(unfinished.begin(), 4, 0xFF);

  // A bad link alone does not cost a variable its value: 0xFFFF40 leads out of the store, and 24,
  // the record's own length, leads to the next head, which is no update. Both keep the data in
  // their heads. A link of 4 falls inside the record's own head, and that record is dropped, as
  // are an extension larger than its record, a name without an end, an empty name and an update
  // that nothing links to.
  Install(kMain, unfinished + checksummed("GoodSum", 0) + checksummed("BadSum", 1) +
                     Record(0x93, Bytes{0} + Ascii("HugeExtension") + Bytes{1, 0, 0xFF, 0x7F}) +
                     Record(0x83, Bytes{0} + Ascii("LinkIntoItself") + Bytes{1}, 4) +
                     Record(0x83, {0, 'N', 'o', 'E', 'n', 'd'}) + Record(0x83, {0, 0, 1}) + Record(0x88, {9}) +
                     Record(0x83, Bytes{0} + Ascii("LinkToNowhere") + Bytes{2}, 0xFFFF40) +
                     Record(0x83, Bytes{0} + Ascii("LinkToAHead") + Bytes{4}, 24) +
                     Record(0x85, Raw(kVendor) + Raw(u"Wide\u4E16") + Bytes{3}));
  Boot();
  const Variables expected = {{u"GoodSum", {7}}, {u"LinkToNowhere", {2}}, {u"LinkToAHead", {4}}, {u"Wide\u4E16", {3}}};
  EXPECT_EQ(VendorVariables(), expected);
  ForceCompaction();
  // The compaction must come to the same judgement as the start did, or a dropped record would
  // return or a good one be lost.
  EXPECT_EQ(VendorVariables(), expected);
}

TEST_F(StoreFormat, ACompactionKeepsTheAuthenticationState) {
  const auto extension = [](uint8_t kind, uint64_t count) {
    // 43 bytes: the kind, 8 of count, 32 of digest and the 2 that hold this size.
    return Bytes{kind} + Raw(count) + Bytes(32, 0xD1) + Bytes{43, 0};
  };
  for (const uint8_t kind : {0x10, 0x20}) {
    const Bytes name = Ascii("Signed");
    const Bytes body = Bytes{0} + name + Bytes{1} + extension(kind, 5);
    std::ranges::fill(Area(kBackup), 0xFF);
    // The link is the head's own length, so the update comes right behind it. The update brings
    // the value 2 and the count 6, but its extension of 11 bytes has no digest.
    Install(kMain, Record(0xD3, body, 10 + body.size()) + Record(0xD8, Bytes{2, 0} + Raw(uint64_t{6}) + Bytes{11, 0}));
    Boot();
    ForceCompaction();
    EXPECT_EQ(AttributesOf(u"Signed"), VARIABLE_NV_BS_RT | kind);
    // The compacted record joins both: value and count from the update, kind and digest from the
    // head.
    EXPECT_NE(Find(CurrentArea(), name + Bytes{2} + extension(kind, 6)), nullptr);
  }
}

TEST_F(StoreFormat, GuidsBeyondTheTableGoIntoTheirRecords) {
  const auto vendor = [](uint32_t number) {
    EFI_GUID guid = kVendor;
    guid.Data1 = number;
    return guid;
  };
  // More than the 256 GUIDs that a one-byte index can tell apart.
  constexpr uint32_t kCount = 260;
  Boot();
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(Set(u"Same", Raw(i), VARIABLE_NV_BS_RT, vendor(i)), EFI_SUCCESS);
  // 0x87 marks a record that carries the whole GUID in place of an index.
  EXPECT_NE(Find(CurrentArea(), Bytes{0x87} + Raw(vendor(kCount - 1)) + Ascii("Same")), nullptr);
  ForceCompaction();
  Boot();
  for (uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(Get(u"Same", vendor(i)), Raw(i));
}

TEST_F(StoreFormat, AStoreErasedBehindTheDriverIsRestoredByTheNextWrite) {
  Boot();
  ASSERT_EQ(Set(u"Old", {1}), EFI_SUCCESS);
  // Both copies vanish while the driver runs, so "Old" survives only in its memory. The next write
  // has to put the whole store back, not just append "New".
  std::ranges::fill(Area(kMain), 0xFF);
  std::ranges::fill(Area(kBackup), 0xFF);
  ASSERT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  Boot();
  EXPECT_EQ(VendorVariables(), (Variables{{u"Old", {1}}, {u"New", {2}}}));
}

TEST_F(StoreFormat, ANewlyFlashedImageInheritsOnlyWhatIsPreserved) {
  // Found by the next write, or by the next start.
  for (const bool writeFirst : {true, false}) {
    SCOPED_TRACE(writeFirst ? "a write first" : "a start first");
    std::ranges::fill(Area(kBackup), 0xFF);
    Install(kMain, HeadRecord("Ordinary", {1}));
    Boot();
    ASSERT_EQ(SetGlobal(u"ConOut", {2}), EFI_SUCCESS);
    // Little-endian 0x01AB, which makes Boot01AB an option in use. Its hex letters check that the
    // name is matched in upper case.
    ASSERT_EQ(SetGlobal(u"BootOrder", {0xAB, 0x01}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot01AB", {3}), EFI_SUCCESS);
    Install(kBackup, HeadRecord("Shipped", {4}), {.StoredState = kNeverUsed});
    if (writeFirst) ASSERT_EQ(Set(u"Later", {5}), EFI_SUCCESS);
    Boot();
    if (!writeFirst) ASSERT_EQ(Set(u"Later", {5}), EFI_SUCCESS);
    Boot();
    // "Ordinary" stays behind with the old store, while the console and boot variables below are
    // carried into the new one.
    EXPECT_EQ(VendorVariables(), (Variables{{u"Shipped", {4}}, {u"Later", {5}}}));
    EXPECT_EQ(GetGlobal(u"ConOut"), Bytes{2});
    EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{0xAB, 0x01}));
    EXPECT_EQ(GetGlobal(u"Boot01AB"), Bytes{3});
  }
}

TEST_F(StoreFormat, AMemoryOnlyStoreStartsEmptyWhereTheFlashHasNoUsableCopy) {
  // Neither blank nor a store, so any attempt to repair or format it would change the bytes
  // compared below.
  std::ranges::fill(Area(kMain), 0x5A);
  const FlashContents untouched = SaveFlash();
  Boot(NVRAM_LOCATION_MEMORY_ONLY);
  EXPECT_THAT(Get(kSetupVariableName, gSetupVariableGuid), Optional(SizeIs(549))) << "from the firmware file";
  ASSERT_EQ(Set(u"Kept", {1}), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Kept"), Bytes{1});
  EXPECT_TRUE(SaveFlash() == untouched);
  Boot(NVRAM_LOCATION_MEMORY_ONLY);
  // The variable lived in memory alone, so a new start begins without it.
  EXPECT_EQ(Get(u"Kept"), std::nullopt);
  EXPECT_TRUE(SaveFlash() == untouched);
}

}  // namespace
