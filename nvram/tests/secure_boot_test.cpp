// Signed variables and the secure-boot modes. Each test runs with the runtime driver alone, and with the SMM driver.

#include "protocol/secure_boot.h"
#include "lib/protocols.h"
#include "nvram/tests/signing.h"
#include "nvram/tests/variable_test.h"
#include "platform/board/cmos.h"
#include "platform/board/nor_flash.h"
#include "uefi/event_groups.h"
#include "uefi/variable_authentication.h"

namespace {

using signing::CertificateList, signing::Update;

constexpr uint32_t kSigned = 0x27;
constexpr EFI_GUID kGlobal = gEfiGlobalVariableGuid;
constexpr EFI_GUID kDatabases = gEfiImageSecurityDatabaseGuid;

Bytes List(const EFI_GUID& type, uint32_t entrySize, const Bytes& entries, uint32_t headerSize = 0) {
  return Raw(EFI_SIGNATURE_LIST{type, static_cast<uint32_t>(28 + entries.size()), headerSize, entrySize}) + entries;
}

Bytes Hashes(const Bytes& fills, uint8_t owner = 0) {
  Bytes entries;
  for (const uint8_t fill : fills) entries = entries + Bytes(16, owner) + Bytes(32, fill);
  return List(gEfiCertSha256Guid, 48, entries);
}

Bytes Descriptor(const EFI_TIME& time = {2026, 2, 1}) {
  return Raw(EFI_VARIABLE_AUTHENTICATION_2{time, {{24, 0x0200, 0x0EF1}, gEfiCertPkcs7Guid}});
}

class SecureBoot : public VariableTest, public testing::WithParamInterface<Drivers> {
 protected:
  // "SetupMode", "AuditMode" and "DeployedMode", then "DeploymentModeNv".
  static inline const Bytes kUser = {0, 0, 0, 0};
  static inline const Bytes kSetup = {1, 0, 0, 1};
  static inline const Bytes kAudit = {1, 1, 0, 2};
  static inline const Bytes kDeployed = {0, 0, 1, 3};

  SecureBoot() : VariableTest(GetParam()) {}
  void SetUp() override { Boot(); }

  EFI_STATUS Submit(const Update& update, const Bytes& data) {
    const std::u16string name(update.Name.begin(), update.Name.end());
    return Set(name.c_str(), data, kSigned | (update.Append ? EFI_VARIABLE_APPEND_WRITE : 0), update.Guid);
  }
  EFI_STATUS Write(const Update& update) { return Submit(update, signing::Sign(update)); }

  EFI_STATUS WritePk(int day) { return Write({"PK", kGlobal, CertificateList("pk"), "pk", day}); }

  void Enrol() {
    ASSERT_EQ(Write({"db", kDatabases, CertificateList("db"), "kek", 1}), EFI_SUCCESS);
    ASSERT_EQ(Write({"KEK", kGlobal, CertificateList("kek"), "pk", 1}), EFI_SUCCESS);
    ASSERT_EQ(WritePk(1), EFI_SUCCESS);
  }

  void LogIn(SYSTEM_ACCESS access) {
    ASSERT_EQ(Set(u"SystemAccess", {access}, VARIABLE_BS, gSystemAccessGuid), EFI_SUCCESS);
  }

  EFI_STATUS Choose(uint8_t secureBoot, uint8_t unsignedChanges) {
    return Set(u"SecureBootSetup", {secureBoot, unsignedChanges, 0, 0, 0, 0, 0}, VARIABLE_NV_BS_RT,
               gSecureBootSetupGuid);
  }

  EFI_STATUS SetMode(const char16_t* name, uint8_t value) { return Set(name, {value}, VARIABLE_BS_RT, kGlobal); }

  Bytes Mode() {
    return GetGlobal(u"SetupMode").value() + GetGlobal(u"AuditMode").value() + GetGlobal(u"DeployedMode").value() +
           Get(u"DeploymentModeNv", gDeploymentModeNvGuid).value();
  }

  // The three changes of mode that write more than one variable, each from the mode that Before leaves.
  struct ModeChange {
    const char* Label;
    std::function<void()> Before;
    std::function<EFI_STATUS()> Make;
    Bytes From, To;
  };
  // From a blank flash to the change's first mode, saved as start; then the change itself, whose flash operations are
  // counted.
  void Rehearse(const FlashContents& blank, const ModeChange& change, FlashContents& start, size_t& operations) {
    NorFlash& flash = machine_.Board().Get<NorFlash>();
    RestoreFlash(blank);
    Boot();
    change.Before();
    ASSERT_EQ(Mode(), change.From);
    start = SaveFlash();
    Boot();
    const size_t before = flash.Count.Operations();
    ASSERT_EQ(change.Make(), EFI_SUCCESS);
    ASSERT_EQ(Mode(), change.To);
    operations = flash.Count.Operations() - before;
  }

  // Rehearses each change of mode on a blank flash, then lets check(change, start, operation) try it once for each of
  // its flash operations, start being the flash that the change begins from. Stops at the first failure.
  template <typename Check>
  void ForEachOperationOfEachModeChange(const Check& check) {
    const FlashContents blank = SaveFlash();
    for (const ModeChange& change : ModeChanges()) {
      SCOPED_TRACE(change.Label);
      FlashContents start;
      size_t operations = 0;
      ASSERT_NO_FATAL_FAILURE(Rehearse(blank, change, start, operations));
      for (size_t operation = 0; operation < operations; ++operation) {
        check(change, start, operation);
        if (HasFailure()) return;
      }
    }
  }

  std::vector<ModeChange> ModeChanges() {
    return {
        {"enrolment", [] {}, [this] { return WritePk(1); }, kSetup, kUser},
        {"audit", [this] { WritePk(1); }, [this] { return SetMode(u"AuditMode", 1); }, kUser, kAudit},
        {"deployment", [this] { WritePk(1), SetMode(u"AuditMode", 1); }, [this] { return WritePk(2); }, kAudit,
         kDeployed},
    };
  }
};

INSTANTIATE_TEST_SUITE_P(, SecureBoot, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

TEST_P(SecureBoot, EnrollingKeysSwitchesItOn) {
  EXPECT_EQ(Mode(), kSetup);
  EXPECT_THAT(GetGlobal(u"SignatureSupport"), Optional(SizeIs(144)));
  LogIn(SYSTEM_ACCESS_ADMINISTRATOR);
  ASSERT_EQ(Choose(1, 0), EFI_SUCCESS);
  EXPECT_EQ(GetGlobal(u"SecureBoot"), Bytes{0});
  Enrol();
  for (int boot = 0; boot < 2; ++boot, Boot()) {
    EXPECT_EQ(Mode(), kUser);
    EXPECT_EQ(GetGlobal(u"SecureBoot"), Bytes{1});
    EXPECT_EQ(GetGlobal(u"VendorKeys"), Bytes{1});
    EXPECT_EQ(GetGlobal(u"PK"), CertificateList("pk"));
  }

  EnterRuntime();
  EXPECT_EQ(Write({"db", kDatabases, Hashes({1}), "kek", 2}), EFI_SUCCESS);
  EXPECT_EQ(Write({"KEK", kGlobal, CertificateList("db"), "pk", 2}), EFI_SUCCESS);
}

TEST_P(SecureBoot, DatabasesTakeOnlyFreshUpdatesFromTheirKeys) {
  Enrol();
  int day = 1;
  for (const char* digest : {"", "sha256", "sha384", "sha512"}) {
    SCOPED_TRACE(digest);
    ++day;
    const Update update = {"db", kDatabases, Hashes({static_cast<uint8_t>(day)}), "kek", day, false, digest};
    Bytes forged = signing::Sign(update);
    forged.back() ^= 1;
    EXPECT_EQ(Submit(update, forged), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Write(update), EFI_SUCCESS);
    EXPECT_EQ(Write(update), EFI_SECURITY_VIOLATION) << "replayed";
    EXPECT_EQ(Get(u"db", kDatabases), update.Payload);
  }
  // The same value again still uses up its time.
  EXPECT_EQ(Write({"db", kDatabases, Hashes({5}), "kek", 9}), EFI_SUCCESS);
  EXPECT_EQ(Write({"db", kDatabases, Hashes({6}), "kek", 8}), EFI_SECURITY_VIOLATION);

  EXPECT_EQ(Write({"db", kDatabases, Hashes({7}), "kek", 10, false, "sha1"}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"db", Descriptor() + Hashes({7}), kSigned, kDatabases), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Delete(u"db", kDatabases), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Submit({"dbx", kDatabases}, signing::Sign({"db", kDatabases, Hashes({7}), "kek", 10})),
            EFI_SECURITY_VIOLATION);
}

TEST_P(SecureBoot, EachVariableHasItsOwnSigners) {
  Enrol();
  ASSERT_EQ(Write({"dbr", kDatabases, CertificateList("recovery"), "kek", 1}), EFI_SUCCESS);
  signing::MakeKey("byKek", "-newkey rsa:2048 -CA kek.crt -CAkey kek.key");
  signing::MakeKey("byPk", "-newkey rsa:2048 -CA pk.crt -CAkey pk.key");
  const struct {
    Update Write;
    std::vector<std::string> Signers;
  } cases[] = {
      {{"PK", kGlobal, CertificateList("pk")}, {"pk"}},
      {{"KEK", kGlobal, CertificateList("kek")}, {"pk"}},
      {{"dbx", kDatabases, Hashes({1})}, {"pk", "kek", "byKek"}},
      {{"OsRecovery00A1", kVendor, {1}}, {"pk", "kek", "byKek", "recovery"}},
      {{"OsRecovery00a1", kVendor, {1}}, {"db"}},  // a private variable, and that is the first to ask
  };
  for (auto [update, signers] : cases) {
    update.Day = 1;
    for (const char* key : {"db", "pk", "byPk", "kek", "byKek", "recovery"}) {
      update.Key = key;
      ++update.Day;
      EXPECT_EQ(Write(update), std::ranges::count(signers, key) != 0 ? EFI_SUCCESS : EFI_SECURITY_VIOLATION)
          << update.Name << " signed by " << key;
    }
  }
}

TEST_P(SecureBoot, ThePlatformKeyMayBeABareModulus) {
  ASSERT_EQ(Write({"PK", kGlobal, List(gEfiCertRsa2048Guid, 272, Bytes(16) + signing::Modulus("pk")), "pk", 1}),
            EFI_SUCCESS);
  EXPECT_EQ(Write({"KEK", kGlobal, CertificateList("kek"), "kek", 2}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Write({"KEK", kGlobal, CertificateList("kek"), "pk", 2}), EFI_SUCCESS);
}

TEST_P(SecureBoot, AnAppendAddsOnlyWhatIsNew) {
  Enrol();
  ASSERT_EQ(Write({"dbx", kDatabases, Hashes({1}), "kek", 5}), EFI_SUCCESS);
  const Update append = {"dbx", kDatabases, Hashes({1, 2}, 0xEE), "kek", 2, true};
  const Bytes data = signing::Sign(append);
  EXPECT_EQ(Submit(append, data), EFI_SUCCESS);
  Bytes expected = Hashes({1}) + Hashes({2}, 0xEE);
  EXPECT_EQ(Get(u"dbx", kDatabases), expected);
  EXPECT_EQ(data, signing::Sign(append)) << "the caller's buffer is not the place to merge in";

  const FlashContents before = SaveFlash();
  EXPECT_EQ(Write({"dbx", kDatabases, Hashes({2}), "kek", 5, true}), EFI_SUCCESS);
  EXPECT_TRUE(SaveFlash() == before);
  EXPECT_EQ(Write({"dbx", kDatabases, Hashes({2}), "kek", 7, true}), EFI_SUCCESS);
  EXPECT_EQ(Write({"dbx", kDatabases, Hashes({3}), "kek", 6}), EFI_SECURITY_VIOLATION) << "only its time was stored";

  // An emptied list leaves its header, and what lies behind that is still found.
  EXPECT_EQ(Write({"dbx", kDatabases, Hashes({1, 2}) + Hashes({3}), "kek", 7, true}), EFI_SUCCESS);
  EXPECT_EQ(Write({"dbx", kDatabases, Hashes({3}), "kek", 7, true}), EFI_SUCCESS);
  EXPECT_EQ(Get(u"dbx", kDatabases), expected + Hashes({}) + Hashes({3}));
}

TEST_P(SecureBoot, MalformedKeysAreRefusedEvenInSetupMode) {
  signing::MakeKey("weak", "-newkey rsa:1024");
  const Bytes good = Hashes({1});
  const Bytes cutShort(good.begin(), good.end() - 1);
  const struct {
    const char* What;
    Bytes Data;
    EFI_STATUS Status = EFI_INVALID_PARAMETER;
  } cases[] = {
      {"an unknown type", Descriptor() + List(kVendor, 48, Bytes(48))},
      {"part of an entry", Descriptor() + List(gEfiCertSha256Guid, 48, Bytes(47))},
      {"entries smaller than their owner", Descriptor() + List(gEfiCertSha256Guid, 8, Bytes(48))},
      {"a header of its own", Descriptor() + List(gEfiCertSha256Guid, 48, Bytes(52), 4)},
      {"no entries", Descriptor() + Hashes({})},
      {"a remainder", Descriptor() + good + Bytes(27)},
      {"a second list cut short", Descriptor() + good + cutShort},
      {"no certificate", Descriptor() + List(gEfiCertX509Guid, 48, Bytes(48))},
      {"a weak key", Descriptor() + CertificateList("weak"), EFI_UNSUPPORTED},
      {"a first list cut short", Descriptor() + cutShort, EFI_SECURITY_VIOLATION},
      {"a thirteenth month", Descriptor({2026, 13, 1}) + good, EFI_SECURITY_VIOLATION},
      {"a time zone", Descriptor({.Year = 2026, .Month = 1, .Day = 1, .TimeZone = 60}) + good, EFI_SECURITY_VIOLATION},
  };
  for (const auto& [what, data, status] : cases) EXPECT_EQ(Set(u"db", data, kSigned, kDatabases), status) << what;
  EXPECT_EQ(Get(u"db", kDatabases), std::nullopt);
  EXPECT_EQ(Set(u"PK", Descriptor() + good + good, kSigned, kGlobal), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"PK", Descriptor() + good, kSigned | EFI_VARIABLE_APPEND_WRITE, kGlobal), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"db", Descriptor({}) + good + good, kSigned, kDatabases), EFI_SUCCESS);
}

TEST_P(SecureBoot, APrivateVariableStaysItsCreators) {
  ASSERT_EQ(Write({"Own", kVendor, {1}, "a", 1}), EFI_SUCCESS);
  ASSERT_EQ(Write({"Own", kVendor, {2}, "a", 3}), EFI_SUCCESS);
  ForceCompaction();
  Boot();
  EXPECT_EQ(Write({"Own", kVendor, {3}, "b", 4}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Write({"Own", kVendor, {}, "b", 4}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Write({"Own", kVendor, {3}, "a", 2}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"Own", {3}), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Get(u"Own"), Bytes{2});
  EXPECT_EQ(Write({"Own", kVendor, {}, "a", 4}), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Own"), std::nullopt);
}

TEST_P(SecureBoot, ACounterBasedVariableCanOnlyBeDeletedByItsOwner) {
  const Bytes extension = Bytes{0x10} + Raw(uint64_t{5}) + signing::Sha256(signing::Modulus("a")) + Raw(uint16_t{43});
  std::ranges::fill(Area(kBackup), 0xFF);
  Install(kMain, Record(0xD3, Bytes{0} + Ascii("Old") + Bytes{1} + extension));
  Boot();
  const auto deletion = [](uint64_t count, const std::string& key, const std::string& signer) {
    return Raw(count) + Raw(WIN_CERTIFICATE_UEFI_GUID{{552, 0x0200, 0x0EF1}, gEfiCertTypeRsa2048Sha256Guid}) +
           Bytes(16) + signing::Modulus(key) + signing::RawSignature(signer, Raw(count));
  };
  EXPECT_EQ(Set(u"Old", deletion(6, "a", "a"), 0x17), EFI_UNSUPPORTED);
  EXPECT_EQ(Set(u"Old", deletion(5, "a", "a"), 0), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"Old", deletion(6, "a", "b"), 0), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"Old", deletion(6, "b", "b"), 0), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"Old", deletion(6, "a", "a"), 0), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Old"), std::nullopt);
}

TEST_P(SecureBoot, SignaturesCannotBeCheckedBeforeTheCryptographyArrives) {
  const Bytes data = signing::Sign({"Own", kVendor, {1}, "a", 1});
  EFI_STATUS early = EFI_SUCCESS;
  beforeCrypto_ = [&] { early = WriteVariable(u"Own", kVendor, kSigned, data); };
  Boot();
  EXPECT_EQ(early, EFI_UNSUPPORTED);
  EXPECT_EQ(Set(u"Own", data, kSigned), EFI_SUCCESS);
}

TEST_P(SecureBoot, AuditModeGivesUpThePlatformKeyAndEndsDeployed) {
  EXPECT_EQ(SetMode(u"DeployedMode", 1), EFI_WRITE_PROTECTED);
  Enrol();
  EXPECT_EQ(SetMode(u"AuditMode", 2), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetMode(u"AuditMode", 0), EFI_SUCCESS);
  EXPECT_EQ(Set(u"AuditMode", {1}, 0x14, kGlobal), EFI_UNSUPPORTED) << "its locks would not have been asked";
  EXPECT_EQ(Mode(), kUser);
  EXPECT_EQ(SetMode(u"AuditMode", 1), EFI_SUCCESS);
  EXPECT_EQ(GetGlobal(u"PK"), std::nullopt);
  EXPECT_EQ(Mode(), kAudit);
  EXPECT_EQ(SetMode(u"AuditMode", 0), EFI_WRITE_PROTECTED);
  Boot();
  EXPECT_EQ(Mode(), kAudit);

  ASSERT_EQ(WritePk(2), EFI_SUCCESS);
  EXPECT_EQ(Mode(), kDeployed);
  EXPECT_EQ(SetMode(u"AuditMode", 1), EFI_WRITE_PROTECTED);
  EXPECT_EQ(SetMode(u"DeployedMode", 0), EFI_WRITE_PROTECTED);
  EnterRuntime();
  EXPECT_EQ(Write({"PK", kGlobal, {}, "pk", 3}), EFI_SUCCESS);
  EXPECT_EQ(Mode(), kSetup);
}

TEST_P(SecureBoot, AnAdministratorMayChangeKeysWithoutSigning) {
  const auto writeUnsigned = [&] { return Set(u"db", Descriptor() + Hashes({1}), kSigned, kDatabases); };
  Enrol();
  ASSERT_EQ(SetMode(u"DeployedMode", 1), EFI_SUCCESS);
  EXPECT_EQ(Mode(), kDeployed);
  LogIn(SYSTEM_ACCESS_ADMINISTRATOR);
  EXPECT_EQ(writeUnsigned(), EFI_SECURITY_VIOLATION) << "not wanted";
  ASSERT_EQ(Choose(1, 1), EFI_SUCCESS);
  LogIn(SYSTEM_ACCESS_USER);
  EXPECT_EQ(writeUnsigned(), EFI_SECURITY_VIOLATION);

  LogIn(SYSTEM_ACCESS_ADMINISTRATOR);
  EXPECT_EQ(SetMode(u"DeployedMode", 0), EFI_SUCCESS);
  EXPECT_EQ(Mode(), kUser);
  EXPECT_EQ(writeUnsigned(), EFI_SUCCESS);
  EXPECT_EQ(GetGlobal(u"VendorKeys"), Bytes{0});
  EnterRuntime();
  EXPECT_EQ(Set(u"db", Descriptor({2027, 1, 1}) + Hashes({2}), kSigned, kDatabases), EFI_SECURITY_VIOLATION);

  ASSERT_EQ(Set(u"SystemAccess", {0}, VARIABLE_NV_BS_RT, gSystemAccessGuid), EFI_WRITE_PROTECTED);
  Boot();
  EXPECT_EQ(GetGlobal(u"VendorKeys"), Bytes{0});
  // Only in its own form, which does not outlast boot services.
  EXPECT_EQ(Set(u"SystemAccess", {0}, VARIABLE_NV_BS_RT, gSystemAccessGuid), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"dbx", Descriptor() + Hashes({1}), kSigned, kDatabases), EFI_SECURITY_VIOLATION)
      << "anyone can store that";
}

TEST_P(SecureBoot, TheAdministratorsAllowanceEndsWhenTheBootOptionsMayRun) {
  uint8_t& unlock = machine_.Board().Get<Cmos>().Bytes[0x53];
  Enrol();
  LogIn(SYSTEM_ACCESS_ADMINISTRATOR);
  ASSERT_EQ(Choose(1, 1), EFI_SUCCESS);
  ASSERT_EQ(Set(u"db", Descriptor({2026, 1, 2}) + Hashes({1}), kSigned, kDatabases), EFI_SUCCESS);

  // The event alone, without the lock that the platform brings with it.
  machine_.Call([] { SignalEventGroup(gEfiEventReadyToBootGuid); });
  // Anybody can install the protocol that tells of the phase before it; it comes too late to count.
  machine_.Call([] { InstallProtocol(gAuthVarPhaseSignalProtocolGuid, nullptr); });
  EXPECT_EQ(Set(u"db", Descriptor({2026, 3, 1}) + Hashes({2}), kSigned, kDatabases), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Set(u"PK", Descriptor({2026, 3, 1}), kSigned, kGlobal), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(SetMode(u"AuditMode", 1), EFI_WRITE_PROTECTED) << "it would give up the platform key";
  EXPECT_EQ(SetMode(u"DeployedMode", 1), EFI_SUCCESS);
  EXPECT_EQ(SetMode(u"DeployedMode", 0), EFI_WRITE_PROTECTED);
  // Storing the administrator's mark again changes nothing, and succeeds; it allows nothing either.
  EXPECT_EQ(Set(u"SystemAccess", {SYSTEM_ACCESS_ADMINISTRATOR}, VARIABLE_BS, gSystemAccessGuid), EFI_SUCCESS);
  EXPECT_EQ(Set(u"SystemAccess", {SYSTEM_ACCESS_USER}, VARIABLE_BS, gSystemAccessGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Delete(u"SystemAccess", gSystemAccessGuid), EFI_WRITE_PROTECTED);
  unlock = 0x80;
  EXPECT_EQ(Choose(0, 1), EFI_WRITE_PROTECTED);
  EXPECT_EQ(unlock, 0x80);
  // The signed way stays open.
  EXPECT_EQ(Write({"db", kDatabases, Hashes({3}), "kek", 3}), EFI_SUCCESS);

  Boot();
  EXPECT_EQ(GetGlobal(u"PK"), CertificateList("pk"));
  EXPECT_EQ(Get(u"SecureBootSetup", gSecureBootSetupGuid), (Bytes{1, 1, 0, 0, 0, 0, 0}));
}

TEST_P(SecureBoot, ItsOwnVariablesAreGuarded) {
  uint8_t& unlock = machine_.Board().Get<Cmos>().Bytes[0x53];
  EXPECT_EQ(Choose(1, 0), EFI_WRITE_PROTECTED);
  unlock = 0x85;
  EXPECT_EQ(Choose(1, 0), EFI_SUCCESS);
  EXPECT_EQ(unlock, 0x05);
  EXPECT_EQ(Choose(1, 1), EFI_WRITE_PROTECTED);

  EXPECT_EQ(SetMode(u"SecureBoot", 1), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Delete(u"DeploymentModeNv", gDeploymentModeNvGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(u"DeploymentModeNv", {4}, VARIABLE_NV_BS_RT, gDeploymentModeNvGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(SetMode(u"PKDefault", 1), EFI_SUCCESS);
  EXPECT_EQ(SetMode(u"PKDefault", 2), EFI_WRITE_PROTECTED);

  EnterRuntime();
  unlock = 0x80;
  EXPECT_EQ(Delete(u"SecureBootSetup", gSecureBootSetupGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(u"DeploymentModeNv", {4}, VARIABLE_NV_BS_RT, gDeploymentModeNvGuid), EFI_WRITE_PROTECTED);
  EXPECT_EQ(unlock, 0x80);
}

TEST_P(SecureBoot, APowerCutInAModeChangeLeavesTheOldModeOrTheNew) {
  NorFlash& flash = machine_.Board().Get<NorFlash>();
  ForEachOperationOfEachModeChange([&](const ModeChange& change, const FlashContents& start, size_t operation) {
    for (const size_t bytesDone : {0, 1, 1000}) {
      SCOPED_TRACE(testing::Message() << "operation " << operation << " after " << bytesDone << " bytes");
      RestoreFlash(start);
      Boot();
      flash.Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = operation, .BytesDone = bytesDone});
      ASSERT_EQ(machine_.Call([&] { change.Make(); }), Outcome::PowerCut);
      Boot();
      const Bytes mode = Mode();
      EXPECT_TRUE(mode == change.From || mode == change.To) << testing::PrintToString(mode);
      const bool withKey = mode == kUser || mode == kDeployed;
      EXPECT_EQ(GetGlobal(u"PK").has_value(), withKey);
      if (HasFailure()) return;
    }
  });
}

// A change of mode is several writes, and the flash may refuse any of them: the answer says whether the change took
// effect, as the next start sees it.
TEST_P(SecureBoot, AModeChangeAnswersWhetherItTookEffectWhateverTheFlashRefuses) {
  NorFlash& flash = machine_.Board().Get<NorFlash>();
  ForEachOperationOfEachModeChange([&](const ModeChange& change, const FlashContents& start, size_t operation) {
    SCOPED_TRACE(testing::Message() << "flash operations refused from " << operation);
    RestoreFlash(start);
    Boot();
    flash.Inject({.What = NorFlash::Fault::Kind::Failure, .After = operation, .Times = SIZE_MAX});
    const EFI_STATUS status = change.Make();
    flash.Inject({});
    Boot();
    const Bytes mode = Mode();
    EXPECT_TRUE(mode == change.From || mode == change.To) << testing::PrintToString(mode);
    EXPECT_EQ(status == EFI_SUCCESS, mode == change.To) << "answered " << std::hex << status;
  });
}

TEST_P(SecureBoot, AStoredModeHasToAgreeWithThePlatformKey) {
  const auto bootWithStoredMode = [&](uint8_t mode) {
    ForceCompaction();
    const Bytes name = Ascii("DeploymentModeNv");
    Find(CurrentArea(), name)[name.size()] = mode;
    Boot();
    return Mode();
  };
  EXPECT_EQ(bootWithStoredMode(3), kSetup);
  ASSERT_EQ(WritePk(1), EFI_SUCCESS);
  EXPECT_EQ(bootWithStoredMode(2), kDeployed);
  EXPECT_EQ(bootWithStoredMode(200), kUser);
}

TEST_P(SecureBoot, LateInTheBootItsStateIsSettled) {
  const auto phase = [&] { return Get(u"AuthVarPreBootPhase", gSecureBootSetupGuid); };
  LogIn(SYSTEM_ACCESS_ADMINISTRATOR);
  ASSERT_EQ(Choose(1, 0), EFI_SUCCESS);
  EXPECT_EQ(phase(), Bytes{1});
  machine_.Call([] { InstallProtocol(gAuthVarPhaseSignalProtocolGuid, nullptr); });
  EXPECT_EQ(phase(), Bytes{2});
  if (GetParam() == Drivers::WithSmm) {
    machine_.ReadyToBoot();
    EXPECT_EQ(phase(), Bytes{0});
  }
  ASSERT_EQ(WritePk(1), EFI_SUCCESS);
  EXPECT_EQ(Mode(), kUser);
  EXPECT_EQ(GetGlobal(u"SecureBoot"), Bytes{0});
}

}  // namespace
