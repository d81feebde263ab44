#include "gui/engine/text/font.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "gui/engine/text/glyph_scaling.h"
#include "lib/pool.h"

// The glyphs of one size, by their index in the base font; null until rendered.
struct GUI_FONT_CACHE {
  uint8_t* Glyphs[FONT_MAX_GLYPHS];
};

namespace {

constexpr char16_t kFirstPrintable = u'!';
constexpr size_t kCodeCount = 0x10000;
constexpr int32_t kSmallestHeading = 32;  // from this size on, the second font is the source

struct Typeface {
  const FONT_PACKAGE* Base;
  const FONT_PACKAGE* Second;
  uint16_t* Places;  // for each code, its index in the base font plus one
  bool WideScreen;
};

constinit Typeface gTypeface = {};
// Text styles point into this table, so it outlives the fonts.
constinit std::array<GUI_FONT_CACHE*, FONT_MASTER_CELL + 1> gCaches = {};

const FONT_GLYPH& RecordAt(const FONT_PACKAGE& font, size_t index) {
  return *reinterpret_cast<const FONT_GLYPH*>(reinterpret_cast<const uint8_t*>(&font + 1) + index * font.RecordSize);
}

GlyphImage ImageAt(const FONT_PACKAGE& font, size_t index) {
  return {reinterpret_cast<const uint8_t*>(&RecordAt(font, index) + 1), font.CellSize};
}

std::optional<size_t> BaseIndexOf(char16_t code) {
  const uint16_t place = gTypeface.Places[code];
  return place != 0 ? std::optional<size_t>(place - 1) : std::nullopt;
}

GlyphImage SourceFor(size_t index, int32_t size) {
  const FONT_PACKAGE* second = gTypeface.Second;
  if (second != nullptr && size >= kSmallestHeading) {
    for (size_t i = 0; i < second->GlyphCount; ++i) {
      if (RecordAt(*second, i).Code == RecordAt(*gTypeface.Base, index).Code) return ImageAt(*second, i);
    }
  }
  return ImageAt(*gTypeface.Base, index);
}

int32_t Condensed(int32_t width) { return gTypeface.WideScreen ? width : (3 * width + 3) / 4; }

bool IsDrawable(char16_t character) {
  const FONT_PACKAGE& base = *gTypeface.Base;
  return character >= (base.Mode == FONT_MODE_PRINTABLE ? kFirstPrintable : base.FirstDrawable);
}

GUI_FONT_CACHE* CacheFor(int32_t size) {
  if (gCaches[size] == nullptr) gCaches[size] = static_cast<GUI_FONT_CACHE*>(AllocateZeroPool(sizeof(GUI_FONT_CACHE)));
  return gCaches[size];
}

uint8_t* AllocateCell(int32_t size) {
  return static_cast<uint8_t*>(AllocateZeroPool(static_cast<size_t>(size) * size));
}

// Masters share their place with the largest size's glyphs.
const uint8_t* GfxRenderGlyph(size_t index, GlyphImage source, int32_t size) {
  GUI_FONT_CACHE* masters = CacheFor(FONT_MASTER_CELL);
  if (masters == nullptr) return nullptr;
  uint8_t*& master = masters->Glyphs[index];
  if (master == nullptr) {
    master = AllocateCell(FONT_MASTER_CELL);
    if (master == nullptr) return nullptr;
    GfxBuildGlyphMaster(source, master);
  }
  uint8_t* glyph = AllocateCell(size);
  if (glyph == nullptr) return nullptr;
  SampleGlyphMaster(master, size, Condensed(size), glyph);
  FreePool(std::exchange(gCaches[size]->Glyphs[index], glyph));
  return glyph;
}

}  // namespace

EFI_STATUS GfxSetUpFonts(const FONT_PACKAGE& base, const FONT_PACKAGE* second, bool wideScreen) {
  GfxReleaseFonts();
  auto places = TRY(PoolArray<uint16_t>::Allocate(kCodeCount));
  // Backward, so that the first of two records for one code wins.
  for (uint16_t place = base.GlyphCount; place > 0; --place) places[RecordAt(base, place - 1).Code] = place;
  gTypeface = {&base, second, places.Release().data(), wideScreen};
  return EFI_SUCCESS;
}

void GfxReleaseFonts() {
  for (GUI_FONT_CACHE*& cache : gCaches) {
    if (cache == nullptr) continue;
    for (const uint8_t* glyph : std::span(cache->Glyphs, gTypeface.Base->GlyphCount)) FreePool(glyph);
    FreePool(std::exchange(cache, nullptr));
  }
  FreePool(gTypeface.Places);
  gTypeface = {};
}

EFI_STATUS AttachFont(GUI_TEXT_STYLE& style, int32_t size) {
  if (gTypeface.Base != nullptr && CacheFor(size) == nullptr) return EFI_OUT_OF_RESOURCES;
  style.Mode = gTypeface.Base != nullptr ? gTypeface.Base->Mode : 0;
  style.Size = size;
  style.Font = &gCaches[size];
  return EFI_SUCCESS;
}

Font::Font(const GUI_TEXT_STYLE& style) {
  if (style.Font != nullptr && gTypeface.Base != nullptr) size_ = static_cast<int32_t>(style.Font - gCaches.data());
}

int32_t Font::Advance(char16_t character) const {
  if (size_ == 0) return 0;
  return (character == u' ' ? GlyphAdvance(kFirstPrintable) : 0) +
         (IsDrawable(character) ? GlyphAdvance(character) : 0);
}

int32_t Font::GlyphAdvance(char16_t character) const {
  const std::optional<size_t> index = BaseIndexOf(character);
  return index ? Condensed(std::max<int32_t>(RecordAt(*gTypeface.Base, *index).Advance, 0) * size_ / FONT_BASE_CELL)
               : 0;
}

const uint8_t* Font::Coverage(char16_t character) const {
  if (size_ == 0 || !IsDrawable(character)) return nullptr;
  const std::optional<size_t> index = BaseIndexOf(character);
  GUI_FONT_CACHE* cache = CacheFor(size_);
  if (!index || cache == nullptr) return nullptr;
  if (cache->Glyphs[*index] != nullptr) return cache->Glyphs[*index];
  const GlyphImage source = SourceFor(*index, size_);
  if (source.Cell == size_ && gTypeface.WideScreen) return source.Coverage;
  return GfxRenderGlyph(*index, source, size_);
}
