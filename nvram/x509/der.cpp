#include "nvram/x509/der.h"

#include <algorithm>

namespace {

constexpr uint8_t kConstructed = 0x20;
constexpr uint8_t kShortTagMask = 0x1F;  // all ones: the tag follows
constexpr uint8_t kMoreFollows = 0x80;
constexpr unsigned kClassShift = 6;  // the top two bits of an identifier
constexpr unsigned kBitsPerBase128Byte = 7;

Result<uint8_t> TakeByte(ByteView& rest) {
  if (rest.empty()) return kMalformedDer;
  const uint8_t byte = rest[0];
  rest = rest.subspan(1);
  return byte;
}

Result<uint32_t> TakeBase128(ByteView& rest) {
  for (uint32_t value = 0;;) {
    const uint8_t byte = TRY(TakeByte(rest));
    value = value << kBitsPerBase128Byte | (byte & ~kMoreFollows);
    if (!(byte & kMoreFollows)) return value;
  }
}

Result<uint32_t> TakeLength(ByteView& rest) {
  const uint8_t first = TRY(TakeByte(rest));
  if (!(first & kMoreFollows)) return first;
  const size_t count = first & ~kMoreFollows;
  if (count > sizeof(uint32_t)) return kMalformedDer;
  uint32_t length = 0;
  for (size_t i = 0; i < count; ++i) length = length << 8 | TRY(TakeByte(rest));
  return length;
}

bool IsBoolean(ByteView content) { return content.size() == 1 && (content[0] == 0 || content[0] == UINT8_MAX); }

Result<X509_OID> Asn1DecodeOid(ByteView content) {
  // The first number holds two arcs.
  constexpr uint32_t kSecondArcs = 40;
  const uint32_t both = TRY(TakeBase128(content));
  const uint32_t first = std::min<uint32_t>(both / kSecondArcs, 2);
  X509_OID oid = Oid(first, both - first * kSecondArcs);
  while (!content.empty()) {
    if (oid.ArcCount == std::size(oid.Arcs)) return kMalformedDer;
    oid.Arcs[oid.ArcCount++] = TRY(TakeBase128(content));
  }
  return oid;
}

}  // namespace

Result<Asn1Element> Asn1ReadHeader(ByteView& rest) {
  const uint8_t identifier = TRY(TakeByte(rest));
  uint32_t tag = identifier & kShortTagMask;
  if (tag == kShortTagMask) tag = TRY(TakeBase128(rest));
  const uint32_t length = TRY(TakeLength(rest));
  if (length > rest.size()) return kMalformedDer;

  const Asn1Element element = {.Class = static_cast<Asn1Class>(identifier >> kClassShift),
                               .Constructed = (identifier & kConstructed) != 0,
                               .Tag = tag,
                               .Content = rest.first(length)};
  if (element.Is(ASN1_BOOLEAN) && !IsBoolean(element.Content)) return kMalformedDer;
  rest = rest.subspan(length);
  return element;
}

Result<ByteView> Asn1Read(ByteView& rest, ASN1_TAG tag) {
  const Asn1Element element = TRY(Asn1ReadHeader(rest));
  if (!element.Is(tag)) return kMalformedDer;
  return element.Content;
}

Result<X509_OID> Asn1ReadOid(ByteView& rest) { return Asn1DecodeOid(TRY(Asn1Read(rest, ASN1_OID))); }
