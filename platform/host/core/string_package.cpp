/*
 * Converts between the block encoding of a string package and a map from string id to text. Parse
 * walks the blocks in order with a running id, which texts and duplicates take one by one and skip
 * blocks advance. Serialize walks the map and writes one UCS-2 block for each text, with skips
 * over the gaps. Fonts, extension blocks and the sharing of duplicates are therefore not kept over
 * a round trip.
 */
#include "platform/host/core/string_package.h"

namespace host {
namespace {

constexpr size_t kLanguageOffset = offsetof(EFI_HII_STRING_PACKAGE_HDR, Language);
constexpr EFI_STRING_ID kLanguageNameId = 1;

// The eight kinds of text block differ in three bits.
constexpr uint8_t kHasFont = EFI_HII_SIBT_STRING_SCSU_FONT ^ EFI_HII_SIBT_STRING_SCSU;
constexpr uint8_t kHasCount = EFI_HII_SIBT_STRINGS_SCSU ^ EFI_HII_SIBT_STRING_SCSU;
constexpr uint8_t kIsUcs2 = EFI_HII_SIBT_STRING_UCS2 ^ EFI_HII_SIBT_STRING_SCSU;

class Reader {
 public:
  Reader(ByteView bytes, size_t offset) : bytes_(bytes), offset_(offset) {}

  template <typename T>
  Result<T> Next() {
    return bytes_.Load<T>(std::exchange(offset_, offset_ + sizeof(T)));
  }

  template <typename Unit, typename Text = std::u16string>
  Result<Text> NextText() {
    Text text;
    for (;;) {
      const Unit unit = TRY(Next<Unit>());
      if (unit == 0) return text;
      text += static_cast<typename Text::value_type>(unit);
    }
  }

  // Of an extended block, whose length counts the two type bytes and itself.
  template <typename Length>
  EFI_STATUS SkipExtension() {
    // The first type byte has been read, so offset_ stands on the second. For a block at 40 with
    // an 8-bit length, start is 40, the length is read at 42, and a length of 10 continues at 50.
    const size_t start = offset_++ - 1;
    const size_t end = start + TRY(Next<Length>());
    // A length too short to cover its own header is refused; otherwise the reader could step back
    // and read the same block forever.
    return std::exchange(offset_, end) <= end ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  }

 private:
  ByteView bytes_;
  size_t offset_;
};

EFI_STATUS ReadTexts(Reader& reader, uint8_t type, EFI_STRING_ID& id, StringPackage& package) {
  // The bit tests below mean something only inside this range.
  if (type < EFI_HII_SIBT_STRING_SCSU || type > EFI_HII_SIBT_STRINGS_UCS2_FONT) return EFI_INVALID_PARAMETER;
  if ((type & kHasFont) != 0) RETURN_IF_ERROR(reader.Next<uint8_t>().Status());
  for (int left = (type & kHasCount) != 0 ? TRY(reader.Next<uint16_t>()) : 1; left > 0; --left) {
    package.Strings[id++] = TRY((type & kIsUcs2) != 0 ? reader.NextText<char16_t>() : reader.NextText<uint8_t>());
  }
  return EFI_SUCCESS;
}

EFI_STATUS ReadBlock(Reader& reader, uint8_t type, EFI_STRING_ID& id, StringPackage& package) {
  switch (type) {
    case EFI_HII_SIBT_DUPLICATE: {
      // Finds only ids that were given a text earlier in the package, so a forward reference
      // fails.
      const auto original = package.Strings.find(TRY(reader.Next<EFI_STRING_ID>()));
      if (original == package.Strings.end()) return EFI_INVALID_PARAMETER;
      package.Strings[id++] = original->second;
      return EFI_SUCCESS;
    }
    case EFI_HII_SIBT_SKIP1: id += TRY(reader.Next<uint8_t>()); return EFI_SUCCESS;
    case EFI_HII_SIBT_SKIP2: id += TRY(reader.Next<uint16_t>()); return EFI_SUCCESS;
    case EFI_HII_SIBT_EXT1: return reader.SkipExtension<uint8_t>();
    case EFI_HII_SIBT_EXT2: return reader.SkipExtension<uint16_t>();
    case EFI_HII_SIBT_EXT4: return reader.SkipExtension<uint32_t>();
    default: return ReadTexts(reader, type, id, package);
  }
}

void Append(std::vector<uint8_t>& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

}  // namespace

Result<StringPackage> StringPackage::Parse(ByteView bytes) {
  const auto* header = TRY(bytes.As<EFI_HII_STRING_PACKAGE_HDR>());
  StringPackage package;
  package.Language = TRY(Reader(bytes, kLanguageOffset).NextText<char, std::string>());
  Reader reader(bytes, header->StringInfoOffset);
  for (EFI_STRING_ID id = 1;;) {
    const uint8_t type = TRY(reader.Next<uint8_t>());
    if (type == EFI_HII_SIBT_END) return package;
    RETURN_IF_ERROR(ReadBlock(reader, type, id, package));
  }
}

std::vector<uint8_t> StringPackage::Serialize() const {
  std::vector<uint8_t> bytes(kLanguageOffset);
  Append(bytes, ByteView::At(Language.c_str(), Language.size() + 1));
  EFI_HII_STRING_PACKAGE_HDR header{};
  header.HdrSize = header.StringInfoOffset = bytes.size();
  header.LanguageName = kLanguageNameId;

  // Wider than an id, so that the successor of 0xFFFF does not wrap to 0.
  size_t nextId = 1;
  for (const auto& [id, text] : Strings) {
    // With ids 1 and 5, nextId is 2 after the first text, so a skip of 3 is written and Parse
    // arrives at 5 again.
    if (id != nextId) {
      bytes.push_back(EFI_HII_SIBT_SKIP2);
      Append(bytes, BytesOf(static_cast<uint16_t>(id - nextId)));
    }
    bytes.push_back(EFI_HII_SIBT_STRING_UCS2);
    Append(bytes, ByteView::At(text.c_str(), (text.size() + 1) * sizeof(char16_t)));
    nextId = id + 1;
  }
  bytes.push_back(EFI_HII_SIBT_END);

  header.Header = {.Length = static_cast<uint32_t>(bytes.size()), .Type = EFI_HII_PACKAGE_STRINGS};
  // Filled in last because Length is known only now, and copied only up to Language, whose text
  // already stands in bytes.
  CopyMem(bytes.data(), &header, kLanguageOffset);
  return bytes;
}

}  // namespace host
