// The whole board against callers that want more than they are given: a boot application, started once the setup
// was left and ReadyToBoot signalled, and an operating system after ExitBootServices and the address change.

#include "lib/variables.h"
#include "platform/board/cmos.h"
#include "protocol/secure_boot.h"
#include "protocol/setup_services.h"
#include "tests/harness/machine.h"
#include "tests/machine/boot_steps.h"
#include "uefi/variable_authentication.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kGlobal = gEfiGlobalVariableGuid;
constexpr EFI_GUID kDatabases = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");
constexpr EFI_GUID kCounterGuid = Guid("01368881-C4AD-4B1D-B631-D57A8EC8DB6B");
constexpr EFI_GUID kMailboxGuid = Guid("45AC8863-E3FA-4A38-A23C-00BCD10CBD50");
constexpr EFI_GUID kVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");
constexpr uint32_t kSigned = 0x27;
constexpr uint8_t kCmosUnlockIndex = 0x53;

template <typename T>
Bytes Raw(const T& value) {
  const ByteView bytes = BytesOf(value);
  return {bytes.begin(), bytes.end()};
}

Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// A time stamp and a certificate without a signature in it: all that a caller without the keys can offer.
Bytes Unsigned(uint8_t day, const Bytes& payload = {}) {
  const EFI_TIME time = {.Year = 2026, .Month = 3, .Day = day};
  return Raw(EFI_VARIABLE_AUTHENTICATION_2{time, {{24, 0x0200, 0x0EF1}, gEfiCertPkcs7Guid}}) + payload;
}

Bytes List(const EFI_GUID& type, const Bytes& entry) {
  const auto entrySize = static_cast<uint32_t>(16 + entry.size());
  return Raw(EFI_SIGNATURE_LIST{type, 28 + entrySize, 0, entrySize}) + Bytes(16) + entry;
}

uint32_t NextHighCount(Machine& machine) {
  uint32_t high = 0;
  EXPECT_EQ(machine.Call([&] { return gRT->GetNextHighMonotonicCount(&high); }), EFI_SUCCESS);
  return high;
}

TEST(HostileCallers, ABootApplicationCannotActAsTheAdministratorToChangeTheKeys) {
  Machine machine;
  const Bytes pk = List(gEfiCertRsa2048Guid, Bytes(256, 0xC5));
  machine.Call([&] {
    // With no platform key yet, nothing needs a signature.
    EXPECT_EQ(Write(u"db", kDatabases, kSigned, Unsigned(1, List(gEfiCertSha256Guid, Bytes(32, 1)))), EFI_SUCCESS);
    EXPECT_EQ(Write(u"PK", kGlobal, kSigned, Unsigned(1, pk)), EFI_SUCCESS);
    EXPECT_EQ(Read(u"SetupMode", kGlobal), Bytes{0});
  });
  VisitTheSetup(machine);
  // What runs before ReadyToBoot is still trusted: it may leave the administrator's marks behind.
  machine.Call([] {
    EXPECT_EQ(Write(kSystemAccessName, gSystemAccessGuid, VARIABLE_BS, {SYSTEM_ACCESS_ADMINISTRATOR}), EFI_SUCCESS);
    uint32_t attributes = VARIABLE_NV_BS;
    Read(u"SecureBootSetup", gSetupFormSetGuid, &attributes);
    EXPECT_EQ(Write(u"SecureBootSetup", gSetupFormSetGuid, attributes, {1, 1, 0, 0, 0, 0, 0}), EFI_SUCCESS);
  });
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);

  machine.Board().Get<Cmos>().Bytes[kCmosUnlockIndex] |= 0x80;
  machine.Call([&] {
    const Bytes administrator = {SYSTEM_ACCESS_ADMINISTRATOR};
    // Storing what is stored already changes nothing, and succeeds; it allows nothing either.
    EXPECT_EQ(Write(kSystemAccessName, gSystemAccessGuid, VARIABLE_BS, administrator), EFI_SUCCESS);
    EXPECT_EQ(Write(kSystemAccessName, gSystemAccessGuid, VARIABLE_BS, {SYSTEM_ACCESS_USER}), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Write(kSystemAccessName, gSystemAccessGuid, 0, {}), EFI_WRITE_PROTECTED);
    uint32_t attributes = VARIABLE_NV_BS;
    Read(u"SecureBootSetup", gSetupFormSetGuid, &attributes);
    EXPECT_EQ(Write(u"SecureBootSetup", gSetupFormSetGuid, attributes, {0, 1, 0, 0, 0, 0, 0}), EFI_WRITE_PROTECTED)
        << "not even with the CMOS bit";
    const Bytes more = List(gEfiCertSha256Guid, Bytes(32, 2));
    EXPECT_EQ(Write(u"db", kDatabases, kSigned | EFI_VARIABLE_APPEND_WRITE, Unsigned(2, more)), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Write(u"PK", kGlobal, kSigned, Unsigned(2)), EFI_SECURITY_VIOLATION);
    // Audit mode would give up the platform key.
    EXPECT_EQ(Write(u"AuditMode", kGlobal, VARIABLE_BS_RT, {1}), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Read(u"PK", kGlobal), pk);
  });
  EXPECT_EQ(machine.Board().Get<Cmos>().Bytes[kCmosUnlockIndex] & 0x80, 0x80);
  ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);

  machine.PowerCycle();
  EXPECT_EQ(Read(u"PK", kGlobal), pk);
  EXPECT_EQ(Read(u"SetupMode", kGlobal), Bytes{0});
  EXPECT_EQ(Read(u"db", kDatabases), List(gEfiCertSha256Guid, Bytes(32, 1)));
}

TEST(HostileCallers, TheOperatingSystemCanNeitherSetTheCounterBackNorCostTheBoardItsSettings) {
  Machine machine;
  machine.Call([] {
    EXPECT_EQ(Write(u"Vendor", kVendor, VARIABLE_NV_BS_RT, {1}), EFI_SUCCESS);
    // As the setup stores the owner's password.
    EXPECT_EQ(Write(u"OxuQevSetup", gPasswordVariableGuid, VARIABLE_NV_BS, Bytes(81, 0x5A)), EFI_SUCCESS);
  });
  uint32_t setupAttributes = 0;
  const std::optional<Bytes> setup = Read(kSetupVariableName, gSetupVariableGuid, &setupAttributes);
  ASSERT_EQ(setup->size(), sizeof(SETUP_DATA));
  const uint32_t high = NextHighCount(machine);
  ASSERT_EQ(machine.ReadyToBoot(), Outcome::Returned);
  ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine.SetVirtualAddressMap(), Outcome::Returned);

  machine.Call([&] {
    EXPECT_EQ(Write(u"MonotonicCounter", kCounterGuid, VARIABLE_NV_BS_RT, Raw(uint32_t{0})), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Write(u"MonotonicCounter", kCounterGuid, 0, {}), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Write(u"MonotonicCounter", kCounterGuid, kSigned, Unsigned(1, Raw(uint32_t{0}))), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Write(u"NvramMailBox", kMailboxGuid, kSigned, Unsigned(1, Bytes(32))), EFI_WRITE_PROTECTED);
    const Bytes shorter(setup->begin(), setup->end() - 1);
    EXPECT_EQ(Write(kSetupVariableName, gSetupVariableGuid, setupAttributes, shorter), EFI_INVALID_PARAMETER);
  });
  EXPECT_EQ(NextHighCount(machine), high + 1);

  machine.PowerCycle();
  EXPECT_GT(NextHighCount(machine), high + 1);
  EXPECT_EQ(Read(u"Vendor", kVendor), Bytes{1});
  EXPECT_EQ(Read(kSetupVariableName, gSetupVariableGuid), setup);
  EXPECT_EQ(Read(u"OxuQevSetup", gPasswordVariableGuid), Bytes(81, 0x5A));
}

}  // namespace
