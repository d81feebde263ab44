// Every kind of write is interrupted at every one of its flash operations, by a power cut and by a failing flash.

#include "nvram/tests/signing.h"
#include "nvram/tests/variable_test.h"
#include "platform/board/nor_flash.h"
#include "protocol/setup_services.h"
#include "uefi/variable_authentication.h"

namespace {

constexpr EFI_GUID kNewVendor = Guid("FFFFFFFF-7B2D-4E69-9C84-1D3F5B7A9E20");  // its first bytes look blank

// An empty Before means that the variable does not exist yet, an empty After that the write
// deletes it. With Appended set, only those bytes are submitted, and After has to be Before
// followed by them, or the checks would wait for a value that no write produces. StoreFull also
// promises that the write moves the store to the other area.
struct Write {
  const char* Label;
  const char16_t* Name;
  EFI_GUID Guid;
  std::optional<Bytes> Before;
  std::optional<Bytes> After;
  bool StoreFull = false;
  std::optional<Bytes> Appended;  // what an append adds to Before to make After
};

void PrintTo(const Write& write, std::ostream* out) { *out << write.Label; }

// How much of the interrupted operation gets done: nothing, part of a link, a signature, a size or a GUID, part of a
// frame, and all of anything small.
constexpr size_t kBytesDone[] = {0, 1, 2, 3, 5, 12, 44, 95, 1000, 3000};

using Case = std::tuple<Write, Drivers>;

// The constructor prepares one flash image and keeps it in start_. AtEveryPoint counts the flash
// operations of an undisturbed write, then repeats that write from the same image once for each
// operation and byte count, with the test's fault in place. ExpectSoundStore judges what is left.
class Interrupted : public VariableTest, public testing::WithParamInterface<Case> {
 protected:
  // Hides the inherited GetParam, so that the tests get the write alone. The choice of drivers is
  // reached through the qualified name.
  static const Write& GetParam() { return std::get<Write>(WithParamInterface::GetParam()); }

  Interrupted() : VariableTest(std::get<Drivers>(WithParamInterface::GetParam())) {
    // "First" is the first record of the store, on which the validity of all the others hangs.
    const Bytes image = BareImage(HeadRecord("Default", {1}), {gFirmwareVendorVariableGuid});
    const Bytes defaults = Record(0x82, Bytes{1} + Ascii("StdDefaults") + image);
    WriteStoreImage(Area(kMain), {}, HeadRecord("First", {1}) + defaults, {kVendor, gNvramDefaultsGuid});
    Boot();
    // Three writes of one name leave two superseded records behind the current one, whose value,
    // 300 bytes of 3, is what the "Chain" cases give as Before.
    for (uint8_t version = 1; version <= 3; ++version) EXPECT_EQ(Set(u"Chain", Bytes(300, version)), EFI_SUCCESS);
    EXPECT_EQ(Set(u"Bystander", {42}), EFI_SUCCESS);
    if (GetParam().StoreFull) {
      ForceCompaction();  // so that the other area holds an outdated copy
      FillWithSupersededRecords();
    }
    // A Before that disagrees with the store prepared here would let ExpectSoundStore accept or
    // reject the wrong value later.
    EXPECT_EQ(Get(GetParam().Name, GetParam().Guid), GetParam().Before);
    others_ = Others();
    start_ = SaveFlash();
  }

  // Writes the same name over and over, so that the area fills up while hardly any of it is live.
  // A compaction can then win the room back, which is what the StoreFull cases need.
  void FillWithSupersededRecords() {
    // Looks at a window of the given size that ends 512 bytes before the end of the area, and
    // takes it for free if it is blank throughout.
    const auto hasRoom = [&](size_t size) { return IsFilledWith(CurrentArea().last(size + 512).first(size), 0xFF); };
    // The remainder keeps the filler between 0 and 199. A record full of 0xFF would look like free
    // room to hasRoom and the loop would misjudge how far it has come.
    uint8_t version = 0;
    // Large steps first, then small ones. At the end the window of 1100 bytes is no longer blank,
    // so that fewer than 1612 bytes are free at the end of the area, and the 3000 bytes of a
    // StoreFull case cannot fit without a compaction.
    for (const size_t size : {20000, 1000}) {
      while (hasRoom(size + 100)) ASSERT_EQ(Set(u"Filler", Bytes(size, ++version % 200)), EFI_SUCCESS);
    }
  }

  NorFlash& Flash() { return machine_.Board().Get<NorFlash>(); }

  // Every vendor's, with their attributes.
  AllVariables Others() {
    AllVariables others = NonVolatileVariables();
    // The map is keyed by the name and the 16 raw bytes of the GUID, so an entry can only be
    // erased with a key built the same way.
    const auto own = [](const EFI_GUID& guid) {
      return std::string(reinterpret_cast<const char*>(&guid), sizeof(guid));
    };
    // Both exceptions change legitimately: the tested variable through the write itself,
    // "Afterwards" through ExpectSoundStore, which compares the others again after storing it.
    others.erase({GetParam().Name, own(GetParam().Guid)});
    others.erase({u"Afterwards", own(kVendor)});
    return others;
  }

  // Runs inside machine_.Call in every test, because the fault may strike before SetVariable
  // returns.
  EFI_STATUS DoWrite() {
    const Write& write = GetParam();
    // The appended part goes first, as After holds the whole value in that case. A deletion has
    // neither and submits no bytes. All three choices are existing objects, so the reference binds
    // without a copy.
    const Bytes& value = write.Appended ? *write.Appended : write.After ? *write.After : none_;
    const uint32_t attributes = VARIABLE_NV_BS_RT | (write.Appended ? EFI_VARIABLE_APPEND_WRITE : 0);
    return gRT->SetVariable(write.Name, &write.Guid, attributes, value.size(), value.data());
  }

  // Restoring the flash is not enough, since the running driver still holds the store as the
  // previous round left it. The restart makes it read the restored one, and gives operation N the
  // same meaning in each round.
  void Rewind() {
    RestoreFlash(start_);
    Boot();
  }

  size_t CountOperations() {
    Rewind();
    // The address tells the two areas apart: it has to change exactly when the case is meant to
    // compact. Otherwise a case labelled as a compaction could pass without one.
    const uint8_t* area = CurrentArea().data();
    const size_t before = Flash().Count.Operations();
    EXPECT_EQ(machine_.Call([&] { return DoWrite(); }), EFI_SUCCESS);
    EXPECT_EQ(CurrentArea().data() != area, GetParam().StoreFull);
    return Flash().Count.Operations() - before;
  }

  // The variable has one of its two values and keeps it, no other is harmed, and the store takes writes.
  void ExpectSoundStore() {
    const Write& write = GetParam();
    // Kept for the comparison after the next write, which must not bring the other value back to
    // life or lose this one.
    const std::optional<Bytes> value = Get(write.Name, write.Guid);
    EXPECT_TRUE(value == write.Before || value == write.After);
    EXPECT_TRUE(Others() == others_);
    EXPECT_EQ(Set(u"Afterwards", {7}), EFI_SUCCESS);
    EXPECT_TRUE(Get(write.Name, write.Guid) == value);
    // Whichever value survived, even none, the variable must still accept an ordinary write.
    EXPECT_EQ(Set(write.Name, {8}, VARIABLE_NV_BS_RT, write.Guid), EFI_SUCCESS);
    // Until here the answers may come from memory. After the restart they come from what really
    // reached the flash.
    Boot();
    EXPECT_EQ(Get(u"Afterwards"), Bytes{7});
    EXPECT_EQ(Get(write.Name, write.Guid), Bytes{8});
    EXPECT_TRUE(Others() == others_);
  }

  template <typename Check>
  void AtEveryPoint(Check check) {
    // Also kept in the member, from which ByAFlashThatStaysBroken recognizes the last operation.
    const size_t operations = operations_ = CountOperations();
    ASSERT_GT(operations, 0U);
    for (size_t operation = 0; operation < operations; ++operation) {
      for (const size_t bytesDone : kBytesDone) {
        SCOPED_TRACE(testing::Message() << "operation " << operation << " after " << bytesDone << " bytes");
        Rewind();
        check(operation, bytesDone);
        // One broken point is enough, as the following ones would mostly repeat it. This also ends
        // the loops after an ASSERT inside check, which by itself leaves only the lambda.
        if (HasFailure()) return;
      }
    }
  }

 protected:
  // Set by AtEveryPoint before it calls the first check, and zero until then.
  size_t operations_ = 0;

 private:
  // A member rather than a temporary, so that DoWrite can refer to it.
  const Bytes none_;
  AllVariables others_;
  FlashContents start_;
};

TEST_P(Interrupted, ByAPowerCut) {
  AtEveryPoint([&](size_t operation, size_t bytesDone) {
    // After is the number of operations that still go through: with 0 the very first one is hit,
    // with operations - 1 the last.
    Flash().Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = operation, .BytesDone = bytesDone});
    // Demanding the cut proves that the repeated write got as far as this operation, and so that
    // the count still applies.
    ASSERT_EQ(machine_.Call([&] { DoWrite(); }), Outcome::PowerCut);
    ExpectSoundStore();
  });
}

TEST_P(Interrupted, ByAFlashFailure) {
  AtEveryPoint([&](size_t operation, size_t bytesDone) {
    Flash().Inject({.What = NorFlash::Fault::Kind::Failure, .After = operation, .BytesDone = bytesDone});
    // The driver may get over a single failure or report it. Only success is a promise, namely
    // that the new value is there. After an error either value will do, which ExpectSoundStore
    // checks.
    if (machine_.Call([&] { return DoWrite(); }) == EFI_SUCCESS) {
      EXPECT_TRUE(Get(GetParam().Name, GetParam().Guid) == GetParam().After);
    }
    ExpectSoundStore();
  });
}

TEST_P(Interrupted, ByAFlashThatStaysBroken) {
  AtEveryPoint([&](size_t operation, size_t bytesDone) {
    // A flash that keeps failing is tried once for each operation, with nothing done of the
    // failing one. The other byte counts are passed over.
    if (bytesDone != 0) return;
    Flash().Inject({.What = NorFlash::Fault::Kind::Failure, .After = operation, .Times = SIZE_MAX});
    const EFI_STATUS status = machine_.Call([&] { return DoWrite(); });
    // The last step of a compaction retires the replaced copy, once the new one is in use already.
    const bool done = GetParam().StoreFull && operation == operations_ - 1;
    EXPECT_EQ(IsError(status), !done);
    // Stricter than after a single failure: the value has to agree with the status, so an error
    // means that the old value is still the one read.
    EXPECT_TRUE(Get(GetParam().Name, GetParam().Guid) == (done ? GetParam().After : GetParam().Before));
    // An empty fault ends the failure. There is no restart in between, so the running driver
    // itself has to recover and take the writes that follow.
    Flash().Inject({});
    ExpectSoundStore();
  });
}

// Eight writes with two sets of drivers make sixteen runs of each test. The Before values repeat
// what the constructor stored. The 3000-byte values belong to the cases with a full store, whose
// remaining room they exceed, while those of 20 and 1500 bytes go into a store with room.
INSTANTIATE_TEST_SUITE_P(
    Writes, Interrupted,
    testing::Combine(testing::Values(Write{"Create", u"New", kNewVendor, std::nullopt, Bytes(20, 9)},
                                     Write{"UpdateOfTheFirstRecord", u"First", kVendor, Bytes{1}, Bytes(20, 9)},
                                     Write{"UpdateOfAChain", u"Chain", kVendor, Bytes(300, 3), Bytes(20, 9)},
                                     Write{"Append", u"Chain", kVendor, Bytes(300, 3), Bytes(300, 3) + Bytes(1500, 9),
                                           false, Bytes(1500, 9)},
                                     Write{"Delete", u"Chain", kVendor, Bytes(300, 3), std::nullopt},
                                     Write{"Compaction", u"Chain", kVendor, Bytes(300, 3), Bytes(3000, 9), true},
                                     Write{"CreateThatCompacts", u"New", kNewVendor, std::nullopt, Bytes(3000, 9),
                                           true},
                                     Write{"AppendThatCompacts", u"Chain", kVendor, Bytes(300, 3),
                                           Bytes(300, 3) + Bytes(3000, 9), true, Bytes(3000, 9)}),
                     testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm)),
    [](const testing::TestParamInfo<Case>& info) {
      // The names have to be unique within the suite, hence the drivers behind the label.
      return std::string(std::get<Write>(info.param).Label) +
             (std::get<Drivers>(info.param) == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly");
    });

}  // namespace

namespace {

// Operations that rewrite the whole store, or much of it: whatever a cut leaves, the next start shows the store as
// it was before or as it is after, every variable of every vendor alike.
enum class Replacement : uint8_t { MakingRoom, DefaultsReset, Salvage, NewImageAtStart, NewImageByAWrite, Erased };

// SetUp prepares the flash and notes what a start makes of it, Start brings a round to the moment
// before the operation, and Act carries it out. The test runs Act once undisturbed and then cuts
// it short at one point after another.
class InterruptedReplacement : public VariableTest,
                               public testing::WithParamInterface<std::tuple<Replacement, Drivers>> {
 protected:
  InterruptedReplacement() : VariableTest(std::get<Drivers>(GetParam())) {}

  Replacement What() const { return std::get<Replacement>(GetParam()); }
  // These replacements are done by the driver while it starts. Start must therefore not boot for
  // them, and Act is nothing but a power cycle.
  bool AtStart() const {
    return What() == Replacement::DefaultsReset || What() == Replacement::Salvage ||
           What() == Replacement::NewImageAtStart;
  }
  NorFlash& Flash() { return machine_.Board().Get<NorFlash>(); }

  void SetUp() override {
    Boot();
    ASSERT_EQ(SetGlobal(u"ConOut", {1}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"Boot0001", Bytes(1200, 2)), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Ordinary", Bytes(2500, 3)), EFI_SUCCESS);
    ASSERT_EQ(Set(kSetupVariableName, Bytes(549, 4), VARIABLE_NV_BS_RT, gSetupVariableGuid), EFI_SUCCESS);
    if (What() == Replacement::MakingRoom) {
      // Distinct names keep all these records live, so that a compaction alone frees nothing. The
      // loop ends when 20000 bytes are refused, and the next one fills the remainder in steps of
      // 700.
      for (int i = 0; Set(Numbered(u"Filler", i).c_str(), Bytes(20000, 5)) == EFI_SUCCESS; ++i) {
      }
      for (int i = 0; Set(Numbered(u"Small", i).c_str(), Bytes(700, 6)) == EFI_SUCCESS && i < 400; ++i) {
      }
    }
    // Flips a single bit in the byte right before the first record, which changes it whatever its
    // value was.
    if (What() == Replacement::Salvage) CurrentArea()[Frame{}.RecordOffset() - 1] ^= 0x04;
    if (What() == Replacement::NewImageAtStart || What() == Replacement::NewImageByAWrite) {
      // The image goes into the area that is not in use, so that the current store and the shipped
      // one exist side by side.
      Install(StoredState(kMain) == kInUse ? kBackup : kMain, HeadRecord("Shipped", {7}), {.StoredState = kNeverUsed});
    }
    prepared_ = SaveFlash();
    if (What() == Replacement::Erased) {
      // Behind the driver's back: the next write has only what it holds in memory to put back.
      erasedFrom_ = prepared_;
      Boot();
      std::ranges::fill(Area(kMain), 0xFF);
      std::ranges::fill(Area(kBackup), 0xFF);
      prepared_ = SaveFlash();
    }
    Boot(Flags());
    // Read after a start on the prepared flash. For the cases of AtStart this start already did
    // the replacement, and for Erased it found blank areas, which is also what a cut before the
    // first useful write leaves.
    before_ = NonVolatileVariables();
  }

  // Takes out what the operation itself writes, such as the passwords or "Later", so that the rest
  // of the store can be compared alone.
  static AllVariables WithoutOwn(AllVariables variables) {
    const std::string vendor(reinterpret_cast<const char*>(&kVendor), sizeof(kVendor));
    variables.erase({u"Small", vendor});
    variables.erase({kPasswordVariableName, std::string(reinterpret_cast<const char*>(&gPasswordVariableGuid), 16)});
    variables.erase({u"Later", vendor});
    return variables;
  }

  uint32_t Flags() const { return What() == Replacement::DefaultsReset ? NVRAM_LOCATION_RESET_TO_DEFAULTS : 0; }

  // The operation itself, on the flash as prepared.
  void Act() {
    switch (What()) {
      case Replacement::MakingRoom: WritePasswords(Bytes(kPasswordVariableSize, 8)); break;
      case Replacement::NewImageByAWrite: Write(u"Later", {9}); break;
      case Replacement::Erased: Write(u"Later", {9}); break;
      default: machine_.PowerCycle();
    }
  }

  // Without asking for an answer, which a cut takes away.
  void Write(const char16_t* name, const Bytes& value) {
    machine_.Call([&] { gRT->SetVariable(name, &kVendor, VARIABLE_NV_BS_RT, value.size(), value.data()); });
  }

  // A record of the firmware's own, for which a full store makes room.
  void WritePasswords(const Bytes& value) {
    machine_.Call([&] {
      gRT->SetVariable(kPasswordVariableName, &gPasswordVariableGuid, VARIABLE_NV_BS, value.size(), value.data());
    });
  }

  void Start() {
    if (What() == Replacement::Erased) {
      // The store in memory is the one from before the erase.
      RestoreFlash(erasedFrom_);
      Boot();
      std::ranges::fill(Area(kMain), 0xFF);
      std::ranges::fill(Area(kBackup), 0xFF);
      return;
    }
    RestoreFlash(prepared_);
    // A boot here would do the replacement before it can be counted or cut. Only the flags are
    // set, as the power cycle in Act passes none.
    if (AtStart()) {
      locationFlags_ = Flags();
    } else {
      Boot();
    }
  }

  FlashContents prepared_;
  // Used by the Erased case alone: the filled flash that the driver has to load before the areas
  // are blanked under it.
  FlashContents erasedFrom_;
  AllVariables before_;
};

TEST_P(InterruptedReplacement, LeavesTheStoreAsItWasOrAsItBecomes) {
  Start();
  const auto [operations, after] = RunWhole([&] { Act(); });
  ASSERT_GT(operations, 0U);
  // Every operation up to number 16 is tried, then the steps grow with the number: 16, 18, 20 and
  // so on to 32, then 35. Replacements can take many operations, and this keeps the rounds few
  // while the beginning stays fully covered.
  for (size_t operation = 0; operation < operations; operation += 1 + operation / 16) {
    for (const size_t bytesDone : {0, 5, 3000}) {
      SCOPED_TRACE(testing::Message() << "operation " << operation << " of " << operations << " after " << bytesDone);
      Start();
      // The variable that the operation writes, if any, has its old value or its new one as always.
      const AllVariables now = RunCut([&] { Act(); }, operation, bytesDone);
      // The third comparison is for a cut between the replacement and the record that caused it:
      // the store is the new one already, but "Later", for instance, is still absent.
      EXPECT_TRUE(now == before_ || now == after || WithoutOwn(now) == WithoutOwn(after))
          << testing::PrintToString(now);
      EXPECT_EQ(Set(u"Afterwards", {1}), EFI_SUCCESS);
      if (HasFailure()) return;
    }
  }
}

std::string NameOf(const testing::TestParamInfo<std::tuple<Replacement, Drivers>>& info) {
  // Indexed by the enumerator's value, so the order has to be that of Replacement, and a new
  // enumerator needs its name here.
  constexpr const char* kNames[] = {"MakingRoom",      "DefaultsReset",    "Salvage",
                                    "NewImageAtStart", "NewImageByAWrite", "Erased"};
  return std::string(kNames[static_cast<size_t>(std::get<Replacement>(info.param))]) +
         (std::get<Drivers>(info.param) == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly");
}

INSTANTIATE_TEST_SUITE_P(Replacements, InterruptedReplacement,
                         testing::Combine(testing::Values(Replacement::MakingRoom, Replacement::DefaultsReset,
                                                          Replacement::Salvage, Replacement::NewImageAtStart,
                                                          Replacement::NewImageByAWrite, Replacement::Erased),
                                          testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm)),
                         NameOf);

}  // namespace

namespace {

// Signed writes: the value and the time that guards it against replay come in one record, so that a cut leaves both
// as they were or both as they become.
enum class SignedWrite : uint8_t { DatabaseAppend, PrivateCreate, PrivateUpdate };

constexpr EFI_GUID kDatabases = gEfiImageSecurityDatabaseGuid;
constexpr uint32_t kSigned = 0x27;

// One signature list: a header of 28 bytes, then entries of 48, each a zero owner and a 32-byte
// hash. Thirty of them make 28 + 30 * 48 = 1468 bytes. The fill goes up by one per entry, because
// an append to a signature database drops hashes that it already holds.
Bytes Hashes(uint8_t fill, size_t count) {
  const auto size = static_cast<uint32_t>(28 + count * 48);
  Bytes entries;
  for (size_t i = 0; i < count; ++i) entries = entries + Bytes(16) + Bytes(32, static_cast<uint8_t>(fill + i));
  return Raw(gEfiCertSha256Guid) + Raw(size) + Raw(uint32_t{0}) + Raw(uint32_t{48}) + entries;
}

class InterruptedSignedWrite : public VariableTest,
                               public testing::WithParamInterface<std::tuple<SignedWrite, Drivers>> {
 protected:
  InterruptedSignedWrite() : VariableTest(std::get<Drivers>(GetParam())) {}

  SignedWrite What() const { return std::get<SignedWrite>(GetParam()); }
  NorFlash& Flash() { return machine_.Board().Get<NorFlash>(); }

  // Takes data that is signed already, so that the very same bytes can be submitted again as a
  // replay.
  EFI_STATUS Submit(const signing::Update& update, const Bytes& data) {
    const std::u16string name(update.Name.begin(), update.Name.end());
    // The signature covers the attributes, so the append flag has to be the one that the update
    // was signed with.
    return Set(name.c_str(), data, kSigned | (update.Append ? EFI_VARIABLE_APPEND_WRITE : 0), update.Guid);
  }
  EFI_STATUS Write(const signing::Update& update) { return Submit(update, signing::Sign(update)); }

  void SetUp() override {
    Boot();
    using signing::CertificateList;
    // PK comes last, as its enrolment ends setup mode. Until then the databases can be written
    // although their signers are not enrolled yet.
    ASSERT_EQ(Write({"db", kDatabases, CertificateList("db"), "kek", 1}), EFI_SUCCESS);
    ASSERT_EQ(Write({"KEK", kGlobal, CertificateList("kek"), "pk", 1}), EFI_SUCCESS);
    ASSERT_EQ(Write({"PK", kGlobal, CertificateList("pk"), "pk", 1}), EFI_SUCCESS);
    ASSERT_EQ(SetGlobal(u"BootOrder", {1, 0}), EFI_SUCCESS);
    ASSERT_EQ(Set(u"Bystander", Bytes(700, 3)), EFI_SUCCESS);
    if (What() == SignedWrite::PrivateUpdate)
      ASSERT_EQ(Write({"Private", kVendor, Bytes(900, 1), "owner", 1}), EFI_SUCCESS);
    switch (What()) {
      // Large enough that the cut can fall well inside the record.
      case SignedWrite::DatabaseAppend: update_ = {"db", kDatabases, Hashes(0x40, 30), "kek", 2, true}; break;
      case SignedWrite::PrivateCreate: update_ = {"Private", kVendor, Bytes(1500, 2), "owner", 2}; break;
      case SignedWrite::PrivateUpdate: update_ = {"Private", kVendor, Bytes(1500, 2), "owner", 2}; break;
    }
    data_ = signing::Sign(update_);
    // A later write by the same signer, which the stored time must still let through.
    next_ = update_;
    // Day 3 is later than the 2 of update_, whichever of the two values the cut leaves.
    next_.Day = 3;
    // The hash of 0x90 lies outside the 0x40 to 0x5D of the first append, so it is new to the
    // database in any case.
    next_.Payload = What() == SignedWrite::DatabaseAppend ? Hashes(0x90, 1) : Bytes{4};
    nextData_ = signing::Sign(next_);
    start_ = SaveFlash();
    before_ = NonVolatileVariables();
  }

  EFI_STATUS Act() { return Submit(update_, data_); }

  signing::Update update_;
  signing::Update next_;
  Bytes data_;
  Bytes nextData_;
  FlashContents start_;
  AllVariables before_;
  static constexpr EFI_GUID kGlobal = gEfiGlobalVariableGuid;
};

TEST_P(InterruptedSignedWrite, LeavesTheVariableAndItsTimeAsTheyWereOrAsTheyBecome) {
  RestoreFlash(start_);
  Boot();
  const size_t first = Flash().Count.Operations();
  ASSERT_EQ(Act(), EFI_SUCCESS);
  const size_t operations = Flash().Count.Operations() - first;
  // Restarted before reading, so that the expected state comes from the flash just as the state
  // after each cut does.
  Boot();
  const AllVariables after = NonVolatileVariables();
  // If the write changed nothing, old and new could not be told apart and every round would pass.
  ASSERT_NE(after, before_);
  ASSERT_GT(operations, 0U);
  for (size_t operation = 0; operation < operations; ++operation) {
    for (const size_t bytesDone : {0, 3, 44, 1200}) {
      SCOPED_TRACE(testing::Message() << "operation " << operation << " of " << operations << " after " << bytesDone);
      RestoreFlash(start_);
      Boot();
      Flash().Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = operation, .BytesDone = bytesDone});
      ASSERT_EQ(machine_.Call([&] { Act(); }), Outcome::PowerCut);
      Flash().Inject({});
      Boot();
      const AllVariables now = NonVolatileVariables();
      const bool old = now == before_;
      EXPECT_TRUE(old || now == after) << testing::PrintToString(now);
      // An old value takes the write again, a new one does not take it twice, and the signer's next write is fresh.
      if (old) EXPECT_EQ(Act(), EFI_SUCCESS);
      // Catches a value and a time that went separate ways. A new value with the old time would
      // let this replay through, and an old value with the new time would have failed the write
      // just before. Appends are left out, since UEFI does not refuse them for an older time.
      if (What() != SignedWrite::DatabaseAppend) EXPECT_EQ(Act(), EFI_SECURITY_VIOLATION) << "replayed";
      EXPECT_EQ(Submit(next_, nextData_), EFI_SUCCESS);
      EXPECT_EQ(Set(u"Afterwards", {1}), EFI_SUCCESS);
      if (HasFailure()) return;
    }
  }
}

std::string SignedWriteName(const testing::TestParamInfo<std::tuple<SignedWrite, Drivers>>& info) {
  constexpr const char* kNames[] = {"DatabaseAppend", "PrivateCreate", "PrivateUpdate"};
  return std::string(kNames[static_cast<size_t>(std::get<SignedWrite>(info.param))]) +
         (std::get<Drivers>(info.param) == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly");
}

INSTANTIATE_TEST_SUITE_P(SignedWrites, InterruptedSignedWrite,
                         testing::Combine(testing::Values(SignedWrite::DatabaseAppend, SignedWrite::PrivateCreate,
                                                          SignedWrite::PrivateUpdate),
                                          testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm)),
                         SignedWriteName);

}  // namespace
