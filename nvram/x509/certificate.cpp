#include "nvram/x509/certificate.h"

#include <algorithm>

#include "nvram/x509/calendar.h"
#include "nvram/x509/pool.h"

namespace {

constexpr size_t kMinModulusSize = 2048 / 8;

struct NameAttribute {
  X509_OID Id;
  X509NameType Type;
};

constexpr NameAttribute kNameAttributes[] = {
    {Oid(0, 9, 2342, 19200300, 100, 1, 25), X509NameType::DomainComponent},
    {Oid(2, 5, 4, 3), X509NameType::CommonName},
    {Oid(2, 5, 4, 6), X509NameType::Country},
    {Oid(2, 5, 4, 7), X509NameType::Locality},
    {Oid(2, 5, 4, 8), X509NameType::StateOrProvince},
    {Oid(2, 5, 4, 10), X509NameType::Organization},
    {Oid(2, 5, 4, 11), X509NameType::OrganizationalUnit},
};
constexpr X509_OID kEmailOid = Oid(1, 2, 840, 113549, 1, 9, 1);
constexpr X509_OID kKeyUsageOid = Oid(2, 5, 29, 15);
constexpr X509_OID kBasicConstraintsOid = Oid(2, 5, 29, 19);

// The context-specific elements at the end of the signed part.
enum TbsTag : uint8_t { kIssuerUniqueId = 1, kSubjectUniqueId = 2, kExtensions = 3 };

// What has been taken off the front of `whole` when `rest` is left.
ByteView Taken(ByteView whole, ByteView rest) { return whole.first(rest.data() - whole.data()); }

// Takes the next element only if it is of that type.
std::optional<ByteView> ReadOptional(ByteView& rest, ASN1_TAG tag) {
  ByteView ahead = rest;
  const Result<ByteView> content = Asn1Read(ahead, tag);
  if (!content) return std::nullopt;
  rest = ahead;
  return *content;
}

struct BitString {
  uint8_t UnusedBits;
  ByteView Bytes;
};

Result<BitString> ReadBitString(ByteView& rest) {
  const ByteView content = TRY(Asn1Read(rest, ASN1_BIT_STRING));
  if (content.empty()) return kMalformedDer;
  return BitString{.UnusedBits = content[0], .Bytes = content.subspan(1)};
}

Result<X509_OID> X509ParseAlgorithmId(ByteView& rest) {
  ByteView algorithm = TRY(Asn1Read(rest, ASN1_SEQUENCE));
  return Asn1ReadOid(algorithm);
}

Result<char*> AllocateText(size_t length) {
  auto* text = static_cast<char*>(X509PoolAlloc(length + 1));
  if (text == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  return text;
}

EFI_STATUS AddNameAttribute(X509_NAME_LIST& name, const X509_OID& id, ByteView value) {
  if (id == kEmailOid) {
    X509PoolFree(name.Email);
    char* text = TRY(AllocateText(value.size()));
    CopyMem(text, value.data(), value.size());
    name.Email = text;
    return EFI_SUCCESS;
  }
  const NameAttribute* known = std::ranges::find(kNameAttributes, id, &NameAttribute::Id);
  if (known == std::end(kNameAttributes)) return EFI_SUCCESS;
  if (name.Count == std::size(name.Entries)) return kMalformedDer;
  char* text = TRY(AllocateText(value.size()));
  std::ranges::remove_copy(value, text, 0);  // which turns the Latin letters of a wide string into 8-bit text
  name.Entries[name.Count++] = {.Type = known->Type, .Value = text};
  return EFI_SUCCESS;
}

EFI_STATUS X509ParseName(ByteView& rest, X509_NAME_LIST& name) {
  for (ByteView sets = TRY(Asn1Read(rest, ASN1_SEQUENCE)); !sets.empty();) {
    ByteView set = TRY(Asn1Read(sets, ASN1_SET));
    ByteView attribute = TRY(Asn1Read(set, ASN1_SEQUENCE));
    const X509_OID id = TRY(Asn1ReadOid(attribute));
    const Asn1Element value = TRY(Asn1ReadHeader(attribute));
    if (value.Class != Asn1Class::Universal) return kMalformedDer;
    RETURN_IF_ERROR(AddNameAttribute(name, id, value.Content));
  }
  return EFI_SUCCESS;
}

// Takes `count` characters, and answers the number that they start with, after any blanks.
uint16_t X509ParseDecimal(ByteView& text, size_t count) {
  const ByteView field = text.first(count);
  text = text.subspan(count);
  auto digit = std::ranges::find_if(field, [](uint8_t c) { return c != ' ' && c != '\t'; });
  uint16_t value = 0;
  for (; digit != field.end() && *digit >= '0' && *digit <= '9'; ++digit) value = value * 10 + (*digit - '0');
  return value;
}

Result<uint64_t> X509ParseTime(ByteView& rest) {
  constexpr size_t kUtcLength = sizeof("YYMMDDhhmmssZ") - 1;
  constexpr size_t kGeneralizedLength = sizeof("YYYYMMDDhhmmssZ") - 1;
  const Asn1Element element = TRY(Asn1ReadHeader(rest));
  ByteView text = element.Content;
  const bool utc = element.Is(ASN1_UTC_TIME) && text.size() == kUtcLength;
  const bool generalized = element.Is(ASN1_GENERALIZED_TIME) && text.size() >= kGeneralizedLength;
  if ((!utc && !generalized) || text.back() != 'Z') return kMalformedDer;

  EFI_TIME time = {.Year = X509ParseDecimal(text, utc ? 2 : 4)};
  if (utc) time.Year += time.Year < 50 ? 2000 : 1900;
  for (uint8_t* field : {&time.Month, &time.Day, &time.Hour, &time.Minute, &time.Second}) {
    *field = static_cast<uint8_t>(X509ParseDecimal(text, 2));
  }
  const std::optional<uint64_t> seconds = X509DateToSeconds(time);
  if (!seconds && time.Year >= kEpochYear) return kMalformedDer;
  return seconds.value_or(0);
}

EFI_STATUS X509ParseValidity(ByteView& rest, X509_CERT_STATE& state) {
  ByteView validity = TRY(Asn1Read(rest, ASN1_SEQUENCE));
  state.NotBefore = TRY(X509ParseTime(validity));
  state.NotAfter = TRY(X509ParseTime(validity));
  return EFI_SUCCESS;
}

EFI_STATUS X509ParseSubjectPublicKeyInfo(ByteView& rest, X509_CERT_STATE& state) {
  ByteView info = TRY(Asn1Read(rest, ASN1_SEQUENCE));
  state.PublicKeyAlgorithm = TRY(X509ParseAlgorithmId(info));
  state.PublicKey = TRY(ReadBitString(info)).Bytes;
  return EFI_SUCCESS;
}

EFI_STATUS X509ParseBasicConstraints(ByteView value, X509_CERT_STATE& state) {
  ByteView constraints = TRY(Asn1Read(value, ASN1_SEQUENCE));
  state.ExtensionFlags |= X509_HAS_BASIC_CONSTRAINTS;
  if (const auto isCa = ReadOptional(constraints, ASN1_BOOLEAN)) state.IsCa = isCa->front() != 0;
  if (constraints.empty()) return EFI_SUCCESS;

  const ByteView pathLength = TRY(Asn1Read(constraints, ASN1_INTEGER));
  state.PathLength = 0;
  for (const uint8_t byte : pathLength) state.PathLength = state.PathLength << 8 | byte;
  state.ExtensionFlags |= X509_HAS_PATH_LENGTH;
  return EFI_SUCCESS;
}

// DER numbers the bits of a byte from the top.
uint32_t X509DecodeKeyUsage(ByteView bits) {
  uint32_t usage = 0;
  for (size_t i = 0; i < std::min(bits.size(), sizeof(usage)); ++i) {
    usage |= uint32_t{__builtin_bitreverse8(bits[i])} << (8 * i);
  }
  return usage;
}

EFI_STATUS X509ParseExtensions(ByteView content, X509_CERT_STATE& state) {
  for (ByteView extensions = TRY(Asn1Read(content, ASN1_SEQUENCE)); !extensions.empty();) {
    ByteView extension = TRY(Asn1Read(extensions, ASN1_SEQUENCE));
    const X509_OID id = TRY(Asn1ReadOid(extension));
    const auto critical = ReadOptional(extension, ASN1_BOOLEAN);
    if (critical && critical->front() == 0) return kMalformedDer;  // DER leaves a default out
    ByteView value = TRY(Asn1Read(extension, ASN1_OCTET_STRING));

    if (id.StartsWith(kKeyUsageOid)) {
      state.KeyUsage = X509DecodeKeyUsage(TRY(ReadBitString(value)).Bytes);
      state.ExtensionFlags |= X509_HAS_KEY_USAGE;
    } else if (id.StartsWith(kBasicConstraintsOid)) {
      RETURN_IF_ERROR(X509ParseBasicConstraints(value, state));
    }
  }
  return EFI_SUCCESS;
}

Result<X509_VERSION> ParseVersion(ByteView& rest) {
  ByteView ahead = rest;
  Asn1Element wrapper = TRY(Asn1ReadHeader(ahead));
  if (wrapper.Class != Asn1Class::ContextSpecific) return X509_V1;
  rest = ahead;
  const ByteView version = TRY(Asn1Read(wrapper.Content, ASN1_INTEGER));
  if (version.size() != 1 || version[0] > X509_V3) return kMalformedDer;
  return static_cast<X509_VERSION>(version[0]);
}

EFI_STATUS ParseSerialNumber(ByteView& rest, X509_CERT_STATE& state) {
  ByteView serial = TRY(Asn1Read(rest, ASN1_INTEGER));
  if (serial.empty() || serial.size() > sizeof(state.SerialNumber)) return kMalformedDer;
  while (!serial.empty() && serial[0] == 0) serial = serial.subspan(1);
  state.SerialNumberLength = CopyBytes(state.SerialNumber, serial);
  return EFI_SUCCESS;
}

EFI_STATUS ParseLaterVersionsFields(ByteView rest, X509_CERT_STATE& state) {
  while (!rest.empty()) {
    const Asn1Element field = TRY(Asn1ReadHeader(rest));
    if (field.Class != Asn1Class::ContextSpecific) return kMalformedDer;
    if (field.Tag == kIssuerUniqueId || field.Tag == kSubjectUniqueId) continue;
    if (field.Tag != kExtensions) break;
    if (state.Version != X509_V3) return kMalformedDer;
    RETURN_IF_ERROR(X509ParseExtensions(field.Content, state));
  }
  return EFI_SUCCESS;
}

EFI_STATUS X509ParseTbsCertificate(ByteView& rest, X509_CERT_STATE& state) {
  const ByteView start = rest;
  ByteView tbs = TRY(Asn1Read(rest, ASN1_SEQUENCE));
  state.Tbs = Taken(start, rest);
  state.Version = TRY(ParseVersion(tbs));
  RETURN_IF_ERROR(ParseSerialNumber(tbs, state));
  state.TbsSignatureAlgorithm = TRY(X509ParseAlgorithmId(tbs));
  RETURN_IF_ERROR(X509ParseName(tbs, state.Issuer));
  RETURN_IF_ERROR(X509ParseValidity(tbs, state));
  RETURN_IF_ERROR(X509ParseName(tbs, state.Subject));
  RETURN_IF_ERROR(X509ParseSubjectPublicKeyInfo(tbs, state));
  return state.Version == X509_V1 ? EFI_SUCCESS : ParseLaterVersionsFields(tbs, state);
}

EFI_STATUS ParseInto(ByteView der, X509_CERT_STATE& state) {
  ByteView rest = der;
  ByteView certificate = TRY(Asn1Read(rest, ASN1_SEQUENCE));
  state.Certificate = Taken(der, rest);
  RETURN_IF_ERROR(X509ParseTbsCertificate(certificate, state));
  state.SignatureAlgorithm = TRY(X509ParseAlgorithmId(certificate));
  const BitString signature = TRY(ReadBitString(certificate));
  if (signature.UnusedBits != 0) return kMalformedDer;
  state.SignatureValue = signature.Bytes;
  return EFI_SUCCESS;
}

}  // namespace

const X509_CERT_STATE* X509ParseCertificate(ByteView der) {
  auto* state = static_cast<X509_CERT_STATE*>(X509PoolAlloc(sizeof(X509_CERT_STATE)));
  return state != nullptr && !IsError(ParseInto(der, *state)) ? state : nullptr;
}

Result<ByteView> X509GetRsaModulus(const X509_CERT_STATE& certificate) {
  ByteView bits = certificate.PublicKey;
  ByteView key = TRY(Asn1Read(bits, ASN1_SEQUENCE));
  const ByteView modulus = TRY(Asn1Read(key, ASN1_INTEGER));
  if (modulus.empty()) return kMalformedDer;
  if (modulus[0] != 0) return modulus;
  if (modulus.size() % 2 == 0) return kMalformedDer;
  return modulus.From(1);
}

EFI_STATUS X509CheckRsaKeySize(ByteView der) {
  X509PoolReset();
  const ScopeExit reset(X509PoolReset);
  const X509_CERT_STATE* certificate = X509ParseCertificate(der);
  if (certificate == nullptr) return EFI_INVALID_PARAMETER;
  return X509GetRsaModulus(*certificate).ValueOr({}).size() >= kMinModulusSize ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
