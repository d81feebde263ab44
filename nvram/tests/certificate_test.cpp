// The certificate reader, on what openssl makes and on certificates spelled out element by element.

#include "nvram/x509/certificate.h"

#include <gtest/gtest.h>

#include <chrono>

#include "nvram/tests/signing.h"
#include "nvram/x509/calendar.h"
#include "nvram/x509/pool.h"

namespace {

Bytes Der(uint8_t identifier, const Bytes& content) {
  const auto size = static_cast<uint16_t>(content.size());
  return Bytes{identifier, 0x82, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)} + content;
}

Bytes Sequence(const Bytes& content) { return Der(0x30, content); }
Bytes Text(uint8_t identifier, std::string_view text) { return Der(identifier, {text.begin(), text.end()}); }
Bytes Version(uint8_t version) { return Der(0xA0, Der(2, {version})); }

Bytes Extension(uint8_t lastArc, const Bytes& critical, const Bytes& value) {
  return Der(0xA3, Sequence(Sequence(Der(6, {0x55, 0x1D, lastArc}) + critical + Der(4, value))));
}

Bytes CommonNames(size_t count, size_t length = 1) {
  Bytes names;
  while (count-- > 0) names = names + Der(0x31, Sequence(Der(6, {0x55, 4, 3}) + Der(12, Bytes(length, 'x'))));
  return names;
}

struct Parts {
  Bytes Version = ::Version(2);
  Bytes Serial = {1};
  Bytes Algorithm = {0x88, 0x37};  // 2.999
  Bytes Issuer = CommonNames(1);
  Bytes NotBefore = Text(23, "491231235959Z");
  Bytes Modulus = Bytes{0} + Bytes(256, 0xC5);
  Bytes Tail{};
  Bytes Signature = {0, 1};

  Bytes Encode() const {
    const Bytes algorithm = Sequence(Der(6, Algorithm));
    const Bytes key = Sequence(algorithm + Der(3, Bytes{0} + Sequence(Der(2, Modulus))));
    const Bytes validity = Sequence(NotBefore + Text(23, "500101000000Z"));
    return Sequence(
        Sequence(Version + Der(2, Serial) + algorithm + Sequence(Issuer) + validity + Sequence({}) + key + Tail) +
        algorithm + Der(3, Signature));
  }
};

TEST(Certificate, ReadsWhatOpensslWrites) {
  signing::MakeKey(
      "ca",
      "-newkey rsa:2048 -days 10 -set_serial 0x8001 -subj /C=NL/O=Works/CN=Root/emailAddress=a@b.example "
      "-addext basicConstraints=critical,CA:true,pathlen:300 -addext keyUsage=digitalSignature,decipherOnly");
  const Bytes der = signing::Certificate("ca");
  X509PoolReset();
  const X509_CERT_STATE* state = X509ParseCertificate(der);
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(SameBytes({state->SerialNumber, state->SerialNumberLength}, Bytes{0x80, 0x01}));
  ASSERT_EQ(state->Subject.Count, 3U);
  EXPECT_EQ(state->Subject.Entries[1].Type, X509NameType::Organization);
  EXPECT_STREQ(state->Subject.Entries[2].Value, "Root");
  EXPECT_STREQ(state->Issuer.Email, "a@b.example");
  EXPECT_EQ(state->NotAfter - state->NotBefore, 10 * 86400U);
  EXPECT_EQ(state->PublicKeyAlgorithm, Oid(1, 2, 840, 113549, 1, 1, 1));
  EXPECT_TRUE(state->IsCa);
  EXPECT_EQ(state->PathLength, 300U);
  EXPECT_EQ(state->KeyUsage, 0x101U);
  EXPECT_TRUE(SameBytes(*X509GetRsaModulus(*state), signing::Modulus("ca")));
  EXPECT_TRUE(SameBytes(state->SignatureValue, signing::RawSignature("ca", {state->Tbs.begin(), state->Tbs.end()})));

  for (size_t size = 0; size < der.size(); ++size) {
    ASSERT_EQ(X509CheckRsaKeySize(Bytes(der.data(), der.data() + size)), EFI_INVALID_PARAMETER) << size;
  }
  signing::MakeKey("curve", "-newkey ec -pkeyopt ec_paramgen_curve:P-256");
  EXPECT_EQ(X509CheckRsaKeySize(signing::Certificate("curve")), EFI_UNSUPPORTED);
}

TEST(Certificate, IsStrictWhereDerIs) {
  const Bytes isTrue = {1, 1, 0xFF};
  const struct {
    const char* What;
    Parts Certificate;
    EFI_STATUS Status = EFI_INVALID_PARAMETER;
  } cases[] = {
      {"an authority without a path length", {.Tail = Extension(19, isTrue, Sequence(isTrue))}, EFI_SUCCESS},
      {"version 1 with anything behind it", {.Version = {}, .Tail = {0xFF}}, EFI_SUCCESS},
      {"unique identifiers", {.Version = Version(1), .Tail = Der(0x81, {0}) + Der(0x82, {0})}, EFI_SUCCESS},
      {"a generalized time", {.NotBefore = Text(24, "20500101000000.5Z")}, EFI_SUCCESS},
      {"20 arcs and 20 names", {.Algorithm = Bytes(19, 1), .Issuer = CommonNames(20)}, EFI_SUCCESS},
      {"21 arcs", {.Algorithm = Bytes(20, 1)}},
      {"an arc cut short", {.Algorithm = {1, 0x81}}},
      {"21 names", {.Issuer = CommonNames(21)}},
      {"a name larger than a block", {.Issuer = CommonNames(1, 32640)}},
      {"version 4", {.Version = Version(3)}},
      {"extensions in version 2", {.Version = Version(1), .Tail = Extension(99, {}, {})}},
      {"an explicit FALSE", {.Tail = Extension(99, {1, 1, 0}, {})}},
      {"a TRUE of 1", {.Tail = Extension(99, {1, 1, 1}, {})}},
      {"an empty key usage", {.Tail = Extension(15, {}, Der(3, {}))}},
      {"five length bytes", {.Tail = {0x81, 0x85, 0, 0, 0, 0, 0}}},
      {"a length beyond the end", {.Tail = {0x81, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}}},
      {"a serial number of 21 bytes", {.Serial = Bytes(21, 1)}},
      {"a local time", {.NotBefore = Text(23, "4912312359590")}},
      {"a thirteenth month", {.NotBefore = Text(23, "491331235959Z")}},
      {"unused signature bits", {.Signature = {1, 0}}},
      {"an empty modulus", {.Modulus = {}}, EFI_UNSUPPORTED},
      {"a modulus a byte short", {.Modulus = Bytes(255, 0x45)}, EFI_UNSUPPORTED},
      {"a modulus padded to size", {.Modulus = Bytes{0} + Bytes(255, 0xC5)}, EFI_UNSUPPORTED},
  };
  for (const auto& [what, parts, status] : cases) EXPECT_EQ(X509CheckRsaKeySize(parts.Encode()), status) << what;

  const Bytes der = Parts{}.Encode();
  const X509_CERT_STATE* state = X509ParseCertificate(der);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->SignatureAlgorithm, Oid(2, 999));
  EXPECT_EQ(state->NotBefore, 2524607999U) << "49 is 2049";
  EXPECT_EQ(state->NotAfter, 0U) << "50 is 1950";
}

TEST(Certificate, CountsDaysAsTheCalendarDoes) {
  using namespace std::chrono;
  for (sys_days day{}; day < sys_days(year(2401) / 1 / 1); day += days(13)) {
    const year_month_day date(day);
    const EFI_TIME time = {static_cast<uint16_t>(int{date.year()}),
                           static_cast<uint8_t>(unsigned{date.month()}),
                           static_cast<uint8_t>(unsigned{date.day()}),
                           1,
                           2,
                           3};
    ASSERT_EQ(X509DateToSeconds(time), sys_seconds(day + 1h + 2min + 3s).time_since_epoch().count());
  }
}

TEST(Certificate, ThePoolReusesBlocksAndRunsOut) {
  X509PoolReset();
  auto* first = static_cast<uint8_t*>(X509PoolAlloc(300));
  SetMem(first, 300, 1);
  EXPECT_NE(X509PoolAlloc(32640), nullptr);
  EXPECT_EQ(X509PoolAlloc(32640), nullptr);
  X509PoolFree(first);
  EXPECT_EQ(X509PoolAlloc(200), first);
  EXPECT_TRUE(IsFilledWith({first, 200}, 0));
}

}  // namespace
