// Builds the graphical setup's image resource file: the base font, with every character that the given string files
// use, and a larger font for headings.
//
//   font_file OUTPUT LATIN_FONT CJK_FONT STRINGS...

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "record/image_resource.h"
#include "tools/font_file/repertoire.h"
#include "tools/font_file/typeface.h"

namespace {

constexpr int kHeadingCell = 48;

// Capitals come out centred in the line, with room for accents above and descenders below.
constexpr CellLayout kLatinLayout = {.EmSize = 19, .Baseline = 19};
constexpr CellLayout kCjkLayout = {.EmSize = 20, .Baseline = 20};
// A code has one glyph for all languages, so one regional cut of the collection has to serve: simplified Chinese.
constexpr int kCjkFace = 2;

template <typename Record>
void Append(std::string& bytes, const Record& record) {
  bytes.append(reinterpret_cast<const char*>(&record), sizeof(record));
}

// The first typeface that has the character, or null.
const Typeface* TypefaceFor(std::span<const Typeface> typefaces, char16_t code) {
  const auto found = std::ranges::find_if(typefaces, [code](const Typeface& typeface) { return typeface.Has(code); });
  return found != typefaces.end() ? &*found : nullptr;
}

std::string FontRecord(uint8_t slot, int cell, const Repertoire& repertoire, std::span<const Typeface> typefaces) {
  if (repertoire.size() > FONT_MAX_GLYPHS) {
    throw std::runtime_error(std::to_string(repertoire.size()) + " characters are more than a font holds");
  }
  std::string package;
  Append(package, FONT_PACKAGE{.Signature = FONT_SIGNATURE,
                               .CellSize = static_cast<uint16_t>(cell),
                               .Mode = FONT_MODE_PRINTABLE,
                               .GlyphCount = static_cast<uint16_t>(repertoire.size())});
  for (const char16_t code : repertoire) {
    const Typeface* typeface = TypefaceFor(typefaces, code);
    if (typeface == nullptr) throw std::runtime_error("no typeface has character number " + std::to_string(code));
    Append(package, FONT_GLYPH{code, static_cast<int16_t>(typeface->Advance(code) * cell / FONT_BASE_CELL)});
    const std::vector<uint8_t> coverage = typeface->Draw(code, cell);
    package.append(coverage.begin(), coverage.end());
  }
  std::string record;
  Append(record,
         IMAGE_RESOURCE_RECORD{IMAGE_RESOURCE_TAG, slot, IMAGE_KIND_FONT, static_cast<uint32_t>(package.size())});
  return record + package;
}

void BuildFontFile(std::span<const std::filesystem::path> arguments) {
  if (arguments.size() < 3) throw std::runtime_error("usage: font_file OUTPUT LATIN_FONT CJK_FONT STRINGS...");
  const Typeface typefaces[] = {{arguments[1], 0, kLatinLayout}, {arguments[2], kCjkFace, kCjkLayout}};

  // The common ranges have a few holes in every typeface; only a character that a string needs is an error.
  Repertoire repertoire = CommonCharacters();
  std::erase_if(repertoire, [&](char16_t code) { return TypefaceFor(typefaces, code) == nullptr; });
  repertoire.merge(CharactersIn(arguments.subspan(3)));

  const std::string records = FontRecord(0, FONT_BASE_CELL, repertoire, typefaces) +
                              FontRecord(1, kHeadingCell, HeadingCharacters(), typefaces);
  std::ofstream output(arguments[0], std::ios::binary);
  if (!(output << records << std::flush)) throw std::runtime_error("cannot write " + arguments[0].string());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    BuildFontFile(std::vector<std::filesystem::path>(argv + 1, argv + argc));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "font_file: " << error.what() << '\n';
    return 1;
  }
}
