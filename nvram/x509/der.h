// A reader of DER elements. Each function takes its element off the front of `rest`, and answers EFI_INVALID_PARAMETER
// when that is malformed or of another type.
#pragma once

#include "lib/bytes.h"

enum class Asn1Class : uint8_t { Universal, Application, ContextSpecific, Private };

enum ASN1_TAG : uint32_t {
  ASN1_BOOLEAN = 1,
  ASN1_INTEGER = 2,
  ASN1_BIT_STRING = 3,
  ASN1_OCTET_STRING = 4,
  ASN1_OID = 6,
  ASN1_SEQUENCE = 16,
  ASN1_SET = 17,
  ASN1_UTC_TIME = 23,
  ASN1_GENERALIZED_TIME = 24,
};

inline constexpr Failure kMalformedDer = Fail(EFI_INVALID_PARAMETER);

struct Asn1Element {
  Asn1Class Class;
  bool Constructed;
  uint32_t Tag;
  ByteView Content;

  bool Is(ASN1_TAG tag) const { return Class == Asn1Class::Universal && Tag == tag; }
};

Result<Asn1Element> Asn1ReadHeader(ByteView& rest);

// The content of a universal element.
Result<ByteView> Asn1Read(ByteView& rest, ASN1_TAG tag);

struct X509_OID {
  uint32_t Arcs[20];
  size_t ArcCount;

  bool StartsWith(const X509_OID& prefix) const {
    return ArcCount >= prefix.ArcCount && CompareMem(Arcs, prefix.Arcs, prefix.ArcCount * sizeof(Arcs[0])) == 0;
  }
  bool operator==(const X509_OID& other) const { return ArcCount == other.ArcCount && StartsWith(other); }
};

template <typename... Arcs>
constexpr X509_OID Oid(Arcs... arcs) {
  return {{static_cast<uint32_t>(arcs)...}, sizeof...(arcs)};
}

Result<X509_OID> Asn1ReadOid(ByteView& rest);
