#include "pci/acpi/aml.h"

#include <algorithm>

namespace {

enum Opcode : uint8_t {
  kZeroOp = 0x00,
  kOneOp = 0x01,
  kNameOp = 0x08,
  kBytePrefix = 0x0A,
  kWordPrefix = 0x0B,
  kDWordPrefix = 0x0C,
  kQWordPrefix = 0x0E,
  kExtOpPrefix = 0x5B,
  kRootChar = '\\',
  kParentPrefixChar = '^',
  kDeviceOp = 0x82,
};

constexpr size_t kNameSize = 4;
constexpr size_t kLongestPkgLength = 4;

// The lead byte's top two bits count the bytes that follow it. Its low nibble is the length's lowest, unless the
// lead byte is all there is.
constexpr int kFollowingBytesShift = 6;
constexpr uint8_t kLeadLengthBits = 0x0F;
constexpr unsigned kLeadLengthBitCount = 4;  // the following bytes continue above them

size_t PkgLengthSize(uint8_t lead) { return 1 + (lead >> kFollowingBytesShift); }

// The bytes are exactly one PkgLength.
size_t AmlDecodePkgLength(ByteView bytes) {
  if (bytes.size() == 1) return bytes[0];
  size_t length = bytes[0] & kLeadLengthBits;
  for (size_t i = 1; i < bytes.size(); ++i) length |= size_t{bytes[i]} << (8 * (i - 1) + kLeadLengthBitCount);
  return length;
}

// Answers what follows the first occurrence of the name for which `objectEnd`, given where the name starts with its
// prefix, finds an object.
template <typename ObjectEnd>
Result<MutableByteView> AmlFindNamedObject(MutableByteView code, std::string_view name, ObjectEnd objectEnd) {
  const uint32_t wanted = AmlMakeName(name);
  for (size_t at = 0; code.Holds(at, kNameSize); ++at) {
    if (LoadUnaligned<uint32_t>(&code[at]) != wanted) continue;
    const bool prefixed = at > 0 && (code[at - 1] == kRootChar || code[at - 1] == kParentPrefixChar);
    std::optional<size_t> end = objectEnd(at - (prefixed ? 1 : 0));
    // A byte of a PkgLength may look like a prefix.
    if (!end && prefixed) end = objectEnd(at);
    const size_t body = at + kNameSize;
    if (end && *end >= body) return code.Slice(body, std::min(*end, code.size()) - body);
  }
  return Fail(EFI_NOT_FOUND);
}

size_t IntegerSize(uint8_t prefix) {
  switch (prefix) {
    case kBytePrefix: return sizeof(uint8_t);
    case kWordPrefix: return sizeof(uint16_t);
    case kDWordPrefix: return sizeof(uint32_t);
    case kQWordPrefix: return sizeof(uint64_t);
    default: return 0;
  }
}

}  // namespace

uint32_t AmlMakeName(std::string_view text) {
  char name[kNameSize] = {'_', '_', '_', '_'};
  text.copy(name, kNameSize);
  return LoadUnaligned<uint32_t>(name);
}

Result<MutableByteView> AmlFindDevice(MutableByteView code, std::string_view name) {
  return AmlFindNamedObject(code, name, [&](size_t nameStart) -> std::optional<size_t> {
    for (size_t size = 1; size <= kLongestPkgLength && size + 2 <= nameStart; ++size) {
      const size_t package = nameStart - size;
      if (code[package - 2] == kExtOpPrefix && code[package - 1] == kDeviceOp && PkgLengthSize(code[package]) == size) {
        return package + AmlDecodePkgLength(code.subspan(package, size));
      }
    }
    return std::nullopt;
  });
}

EFI_STATUS AmlUpdateNamedInteger(MutableByteView code, std::string_view name, uint64_t value) {
  const MutableByteView data = TRY(AmlFindNamedObject(code, name, [&](size_t nameStart) {
    return nameStart > 0 && code[nameStart - 1] == kNameOp ? std::optional(code.size()) : std::nullopt;
  }));
  if (data.empty()) return EFI_INVALID_PARAMETER;

  if ((data[0] == kZeroOp || data[0] == kOneOp) && value <= 1) {
    data[0] = value == 0 ? kZeroOp : kOneOp;
    return EFI_SUCCESS;
  }
  const size_t size = IntegerSize(data[0]);
  if (size == 0 || !data.Holds(1, size)) return EFI_INVALID_PARAMETER;
  CopyMem(&data[1], &value, size);
  return EFI_SUCCESS;
}
