// What a firmware update does to the store: locks it, loads a new image, or moves it.

#include "nvram/tests/smm_test.h"
#include "platform/board/nor_flash.h"
#include "protocol/nvram_update.h"

namespace {

constexpr size_t kNewMain = 0x1000000;
constexpr size_t kNewBackup = 0x1100000;
constexpr size_t kNewSize = 0x50000;

class FirmwareUpdate : public SmmTest {
 protected:
  void SetUp() override {
    Boot();
    const Bytes header = Bytes(16) + Raw(uint32_t{24}) + Bytes{0x00, 0x02, 0xF1, 0x0E} +
                         Raw(Guid("4AAFD29D-68DF-49EE-8AA9-347D375665A7"));
    ASSERT_EQ(Set(u"PK", header + pk_, 0x27, gEfiGlobalVariableGuid), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", {9}), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Old", {1}), EFI_SUCCESS);
    counter_ = Counter();
  }

  uint32_t Counter() {
    const std::optional<Bytes> counter = Get(u"MonotonicCounter", gFirmwareVendorVariableGuid);
    return counter && counter->size() == sizeof(uint32_t) ? LoadUnaligned<uint32_t>(counter->data()) : 0;
  }

  template <typename Slot, typename... Arguments>
  EFI_STATUS Update(Slot slot, Arguments... arguments) {
    return InSmm([&] {
      const auto* update = FindSmmProtocol<NVRAM_UPDATE_PROTOCOL>(gNvramUpdateProtocolGuid);
      return (update->*slot)(update, arguments...);
    });
  }

  EFI_STATUS Relocate(uint64_t main = kNewMain, uint64_t backup = kNewBackup, size_t size = kNewSize) {
    return Update(&NVRAM_UPDATE_PROTOCOL::RelocateStore, main, backup, size);
  }

  // As an image builder leaves it, with the one variable "Shipped" and whatever else it is given.
  static Bytes NewImage(size_t size, const Bytes& more = {}) {
    Bytes image(size);
    // The builder's counter lies behind every board's.
    const Bytes counter = Record(0x87, Raw(gFirmwareVendorVariableGuid) + Ascii("MonotonicCounter") + Raw(uint32_t{0}));
    WriteStoreImage(image, {.StoredState = kNeverUsed}, HeadRecord("Shipped", {2}) + counter + more, {kVendor});
    const MutableByteView file = MutableByteView(image).subspan(72);
    file.Store(0, Guid("CEF5B9A3-476D-497F-9FDC-E98143E0422C"));
    file.Store<uint8_t>(18, 1);
    CopyBytes(file.subspan(20, 3), Raw(file.size()));
    return image;
  }

  NorFlash& Flash() { return machine_.Board().Get<NorFlash>(); }
  MutableByteView NewArea(size_t offset) { return Flash().Bytes.subspan(offset, kNewSize); }

  void ExpectCarriedOver(const Variables& vendorVariables) {
    EXPECT_EQ(GetGlobal(u"PK"), pk_);
    EXPECT_EQ(GetGlobal(u"BootOrder"), (Bytes{1, 0}));
    EXPECT_EQ(GetGlobal(u"Boot0001"), Bytes{9});
    EXPECT_EQ(VendorVariables(), vendorVariables);
    EXPECT_GE(Counter(), counter_) << "the monotonic counter went back";
  }

  const Bytes pk_ = Raw(Guid("3C5766E8-269C-4E34-AA14-ED776E85B3B6")) + Raw(uint32_t{28 + 272}) + Raw(uint32_t{0}) +
                    Raw(uint32_t{272}) + Bytes(272, 0xC5);
  uint32_t counter_ = 0;
};

TEST_F(FirmwareUpdate, MovesTheStoreAndIsThenReadThroughSmm) {
  EXPECT_EQ(Update(&NVRAM_UPDATE_PROTOCOL::Unlock), EFI_NOT_STARTED);
  ASSERT_EQ(Update(&NVRAM_UPDATE_PROTOCOL::Lock), EFI_SUCCESS);
  EXPECT_EQ(Update(&NVRAM_UPDATE_PROTOCOL::Lock), EFI_ALREADY_STARTED);
  EXPECT_EQ(Set(u"Old", {5}), EFI_DEVICE_ERROR);
  CopyBytes(NewArea(kNewMain), NewImage(kNewSize));
  ASSERT_EQ(Relocate(), EFI_SUCCESS);
  ASSERT_EQ(Update(&NVRAM_UPDATE_PROTOCOL::Unlock), EFI_SUCCESS);

  EXPECT_GT(SmisOf([&] { ExpectCarriedOver({{u"Shipped", {2}}}); }), 0U);
  uint64_t maximum = 0;
  uint64_t other = 0;
  EXPECT_EQ(Call(gRT->QueryVariableInfo, VARIABLE_NV_BS_RT, &maximum, &other, &other), EFI_SUCCESS);
  EXPECT_EQ(maximum, kNewSize);
  EXPECT_EQ(AttributesOf(u"PK", gEfiGlobalVariableGuid), 0x27U);
  EnterRuntime();
  EXPECT_EQ(Set(u"New", {3}), EFI_SUCCESS);
  EXPECT_EQ(Get(u"New"), Bytes{3});

  beforeDriver_ = [](NVRAM_LOCATION_HOB& location) {
    location = {FLASH_WINDOW_BASE + kNewMain, FLASH_WINDOW_BASE + kNewBackup, kNewSize};
  };
  Boot();
  ExpectCarriedOver({{u"Shipped", {2}}, {u"New", {3}}});
}

TEST_F(FirmwareUpdate, WritesAfterAMoveAreNotJudgedByTheOutdatedCopies) {
  const auto offer = [&](std::string_view codes) {
    return Set(u"PlatformLangCodes", Ascii(codes), VARIABLE_BS_RT, gEfiGlobalVariableGuid);
  };
  ASSERT_EQ(offer("en-US"), EFI_SUCCESS);
  CopyBytes(NewArea(kNewMain), NewImage(kNewSize));
  ASSERT_EQ(Relocate(), EFI_SUCCESS);
  ASSERT_EQ(offer("fr-FR"), EFI_SUCCESS);
  EXPECT_EQ(SetGlobal(u"PlatformLang", Ascii("fr-FR")), EFI_SUCCESS);
  EXPECT_EQ(SetGlobal(u"PlatformLang", Ascii("en-US")), EFI_INVALID_PARAMETER);
}

TEST_F(FirmwareUpdate, ARefusedOrFailedMoveLeavesTheStoreWhereItWas) {
  EXPECT_EQ(Relocate(), EFI_SECURITY_VIOLATION) << "no image";
  CopyBytes(NewArea(kNewMain), NewImage(kNewSize));
  EXPECT_EQ(Relocate(kNewMain, kNewBackup, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Relocate(kNewMain, FLASH_SIZE - 0x1000), EFI_SECURITY_VIOLATION) << "beyond the window";
  EXPECT_EQ(Relocate(kNewMain, UINT64_MAX - 0x1000), EFI_SECURITY_VIOLATION) << "wraps";
  EXPECT_EQ(Relocate(kNewMain, kNewBackup, kNewSize - 0x1000), EFI_SECURITY_VIOLATION) << "not the image's size";
  NewArea(kNewBackup).back() = 0xFE;
  EXPECT_EQ(Relocate(), EFI_SECURITY_VIOLATION) << "the backup area is not blank";
  NewArea(kNewBackup).back() = 0xFF;
  Flash().Inject({.What = NorFlash::Fault::Kind::Failure});
  EXPECT_EQ(Relocate(), EFI_DEVICE_ERROR);

  EXPECT_EQ(Set(u"New", {3}), EFI_SUCCESS);
  EXPECT_EQ(SmisOf([&] { ExpectCarriedOver({{u"Old", {1}}, {u"New", {3}}}); }), 0U);
  Boot();
  ExpectCarriedOver({{u"Old", {1}}, {u"New", {3}}});
}

// Full but for less room than the key takes: the move fails before the new place is written, and the image waits there
// as it was shipped.
TEST_F(FirmwareUpdate, NoMoveGoesOntoAnImageThatCannotInherit) {
  Bytes filler;
  for (uint8_t i = 0; i < 5; ++i) filler = filler + HeadRecord("Fill" + std::to_string(i), Bytes(60000, i));
  const Bytes shipped = NewImage(kNewSize, filler + HeadRecord("Fill5", Bytes(27200, 5)));
  CopyBytes(NewArea(kNewMain), shipped);
  EXPECT_EQ(Relocate(), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(std::ranges::equal(NewArea(kNewMain), shipped)) << "the new image changed";
  EXPECT_TRUE(std::ranges::all_of(NewArea(kNewBackup), [](uint8_t byte) { return byte == 0xFF; }));

  EXPECT_EQ(Set(u"New", {3}), EFI_SUCCESS);
  ExpectCarriedOver({{u"Old", {1}}, {u"New", {3}}});
  Boot();
  ExpectCarriedOver({{u"Old", {1}}, {u"New", {3}}});
}

TEST_F(FirmwareUpdate, NoMoveGoesOntoTheCopyThatWasReplaced) {
  ForceCompaction();
  ASSERT_EQ(Set(u"Old", {4}), EFI_SUCCESS);
  const bool mainInUse = StoredState(kMain) == kInUse;
  const size_t replaced = mainInUse ? FLASH_NVRAM_BACKUP_OFFSET : FLASH_NVRAM_OFFSET;
  // As an earlier firmware left it, which did not retire replaced copies.
  Area(mainInUse ? kBackup : kMain)[Frame{}.RecordOffset() - 1] = kReplaced;
  const FlashContents before = SaveFlash();
  EXPECT_EQ(Relocate(replaced, kNewBackup, FLASH_NVRAM_SIZE), EFI_SECURITY_VIOLATION);
  EXPECT_TRUE(SaveFlash() == before);
  EXPECT_EQ(Get(u"Old"), Bytes{4});
  ExpectCarriedOver({{u"Old", {4}}});
}

TEST_F(FirmwareUpdate, ANewImageInheritsKeysAndBootOptions) {
  const auto load = [&](Bytes& image, bool programNow) {
    return Update(&NVRAM_UPDATE_PROTOCOL::LoadImage, image.data(), image.size(), programNow);
  };
  Bytes junk(FLASH_NVRAM_SIZE);
  EXPECT_EQ(load(junk, true), EFI_VOLUME_CORRUPTED);
  Bytes larger = NewImage(kNewSize);
  EXPECT_EQ(load(larger, true), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(load(larger, false), EFI_SUCCESS);
  EXPECT_NE(Find(larger, Ascii("PK") + pk_), nullptr);
  ExpectCarriedOver({{u"Old", {1}}});

  Bytes image = NewImage(FLASH_NVRAM_SIZE);
  EXPECT_EQ(load(image, true), EFI_SUCCESS);
  ExpectCarriedOver({{u"Shipped", {2}}});
  Boot();
  ExpectCarriedOver({{u"Shipped", {2}}});
}

TEST_F(FirmwareUpdate, ANewImageThatTheNextWriteComesUponInheritsTheSame) {
  CopyBytes(Area(StoredState(kMain) == kInUse ? kBackup : kMain), NewImage(FLASH_NVRAM_SIZE));
  EXPECT_EQ(Set(u"New", {3}), EFI_SUCCESS);
  ExpectCarriedOver({{u"Shipped", {2}}, {u"New", {3}}});
  Boot();
  ExpectCarriedOver({{u"Shipped", {2}}, {u"New", {3}}});
}

// A power cut at any flash operation of an update leaves every variable of every vendor as it was before the update
// or as the update makes it, and the monotonic counter never goes back.
enum class UpdateStep : uint8_t { LoadImage, RelocateStore };

class InterruptedUpdate : public FirmwareUpdate, public testing::WithParamInterface<UpdateStep> {
 protected:
  void SetUp() override {
    FirmwareUpdate::SetUp();
    // Records long enough that a cut can fall well inside them: one that is carried over, one that is not.
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(1500, 9)), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Large", Bytes(2500, 6)), EFI_SUCCESS);
    if (GetParam() == UpdateStep::RelocateStore) CopyBytes(NewArea(kNewMain), NewImage(kNewSize));
    prepared_ = SaveAll();
    before_ = NonVolatileVariables();
  }

  std::pair<FlashContents, FlashContents> SaveAll() {
    const auto copy = [](ByteView area) { return Bytes(area.begin(), area.end()); };
    return {SaveFlash(), {copy(NewArea(kNewMain)), copy(NewArea(kNewBackup))}};
  }

  void Start() {
    RestoreFlash(prepared_.first);
    CopyBytes(NewArea(kNewMain), prepared_.second.first);
    CopyBytes(NewArea(kNewBackup), prepared_.second.second);
    beforeDriver_ = nullptr;
    Boot();
  }

  // Without asking for an answer, which a cut takes away.
  void Act() {
    if (GetParam() == UpdateStep::LoadImage) {
      Bytes image = NewImage(FLASH_NVRAM_SIZE);
      Update(&NVRAM_UPDATE_PROTOCOL::LoadImage, image.data(), image.size(), true);
    } else {
      Relocate();
      LookInTheNewPlace();
    }
  }

  // As the firmware that moved the store does from then on.
  void LookInTheNewPlace() {
    beforeDriver_ = [](NVRAM_LOCATION_HOB& location) {
      location = {FLASH_WINDOW_BASE + kNewMain, FLASH_WINDOW_BASE + kNewBackup, kNewSize};
    };
  }

  std::pair<FlashContents, FlashContents> prepared_;
  AllVariables before_;
};

TEST_P(InterruptedUpdate, LeavesTheStoreAsItWasOrAsItBecomes) {
  Start();
  const auto [operations, after] = RunWhole([&] { Act(); });
  ASSERT_GT(operations, 0U);
  AllVariables old = before_;
  if (GetParam() == UpdateStep::RelocateStore) {
    // The old place is left as it was. In the new one, what was there before is the new image as it was shipped, with
    // nothing carried over.
    Start();
    LookInTheNewPlace();
    Boot();
    old = NonVolatileVariables();
    ASSERT_EQ(old.count({u"PK", std::string(reinterpret_cast<const char*>(&gEfiGlobalVariableGuid), 16)}), 0U);
  }
  ASSERT_NE(after, old);
  for (size_t operation = 0; operation < operations; operation += 1 + operation / 16) {
    for (const size_t bytesDone : {0, 5, 1200}) {
      SCOPED_TRACE(testing::Message() << "operation " << operation << " of " << operations << " after " << bytesDone);
      Start();
      const AllVariables now = RunCut([&] { Act(); }, operation, bytesDone);
      EXPECT_TRUE(now == old || now == after) << testing::PrintToString(now);
      EXPECT_GE(Counter(), counter_) << "the monotonic counter went back";
      EXPECT_EQ(Set(u"Afterwards", {1}), EFI_SUCCESS);
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedUpdate, testing::Values(UpdateStep::LoadImage, UpdateStep::RelocateStore),
                         [](const auto& info) {
                           return info.param == UpdateStep::LoadImage ? "LoadImage" : "RelocateStore";
                         });

}  // namespace

namespace {

// A new image with too little room for what it must inherit is not taken into use, whether the start or the health
// check before a write comes upon it: the store in use stays so, the new image stays as it was shipped, to be tried
// again at the next start, and each start says so once.
enum class FoundBy : uint8_t { TheStart, AWrite };

class UninheritableImage : public VariableTest, public testing::WithParamInterface<std::tuple<FoundBy, Drivers>> {
 protected:
  UninheritableImage() : VariableTest(std::get<Drivers>(GetParam())) {}

  void SetUp() override {
    beforeDriver_ = RecordStatusCodes;
    Boot();
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(3000, 9)), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Old", {1}), EFI_SUCCESS);
    spare_ = StoredState(kMain) == kInUse ? kBackup : kMain;
    // Full but for less room than the boot option takes.
    Bytes records;
    for (int i = 0; i < 4; ++i) records = records + HeadRecord("Fill" + std::to_string(i), Bytes(60000, i));
    Install(spare_, records + HeadRecord("Fill4", Bytes(20500, 4)), {.StoredState = kNeverUsed});
    shipped_.assign(Area(spare_).begin(), Area(spare_).end());
  }

  // The store of before, with what was written since, and the image as it came.
  void ExpectTheOldStoreInUse(const AllVariables& expected) {
    EXPECT_TRUE(NonVolatileVariables() == expected);
    EXPECT_EQ(GetGlobal(u"Boot0001"), Bytes(3000, 9));
    EXPECT_EQ(Get(u"Fill4"), std::nullopt);
    EXPECT_TRUE(std::ranges::equal(Area(spare_), shipped_)) << "the new image changed";
    EXPECT_EQ(std::ranges::count(ReportedStatusCodes(), kNotInherited), 1);
  }

  static constexpr uint32_t kNotInherited = 0x00051009;
  StoreArea spare_ = kMain;
  Bytes shipped_;
};

TEST_P(UninheritableImage, LeavesTheStoreInUseAndItselfUnused) {
  ReportedStatusCodes().clear();
  if (std::get<FoundBy>(GetParam()) == FoundBy::TheStart) Boot();
  const AllVariables before = NonVolatileVariables();
  ASSERT_EQ(Set(u"New", {2}), EFI_SUCCESS);
  AllVariables expected = before;
  expected[{u"New", std::string(reinterpret_cast<const char*>(&kVendor), sizeof kVendor)}] = {VARIABLE_NV_BS_RT, {2}};
  ExpectTheOldStoreInUse(expected);

  ReportedStatusCodes().clear();
  Boot();
  ExpectTheOldStoreInUse(expected);
}

INSTANTIATE_TEST_SUITE_P(, UninheritableImage,
                         testing::Combine(testing::Values(FoundBy::TheStart, FoundBy::AWrite),
                                          testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm)),
                         [](const auto& info) {
                           return std::string(std::get<FoundBy>(info.param) == FoundBy::TheStart ? "AtTheStart"
                                                                                                 : "ByAWrite") +
                                  (std::get<Drivers>(info.param) == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly");
                         });

}  // namespace
