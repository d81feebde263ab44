#include "gui/engine/text/font.h"

#include <algorithm>
#include <array>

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

// A font package, and the masters made from it so far.
struct Source {
  const FONT_PACKAGE* Package;
  GlyphMaster* Masters[FONT_MAX_GLYPHS];

  size_t Count() const { return Package != nullptr ? Package->GlyphCount : 0; }

  const FONT_GLYPH& Record(size_t index) const {
    return *reinterpret_cast<const FONT_GLYPH*>(reinterpret_cast<const uint8_t*>(Package + 1) +
                                                index * Package->RecordSize);
  }

  GlyphImage Image(size_t index) const {
    return {reinterpret_cast<const uint8_t*>(&Record(index) + 1), Package->CellSize};
  }

  const GlyphMaster* Master(size_t index) {
    if (Masters[index] == nullptr) {
      Masters[index] = static_cast<GlyphMaster*>(AllocateZeroPool(sizeof(GlyphMaster)));
      if (Masters[index] != nullptr) GfxBuildGlyphMaster(Image(index), *Masters[index]);
    }
    return Masters[index];
  }
};

// The base font decides which characters exist and how far they advance, at every size.
struct Typeface {
  Source Base;
  Source Second;
  uint16_t Places[kCodeCount];  // for each code, its index in the base font plus one
  bool WideScreen;
};

constinit Typeface* gTypeface = nullptr;
// Text styles point into this table, so it outlives the fonts.
constinit std::array<GUI_FONT_CACHE*, FONT_MASTER_CELL + 1> gCaches = {};

std::optional<size_t> BaseIndexOf(char16_t code) {
  const uint16_t place = gTypeface->Places[code];
  return place != 0 ? std::optional<size_t>(place - 1) : std::nullopt;
}

std::pair<Source&, size_t> SourceFor(size_t baseIndex, int32_t size) {
  Source& second = gTypeface->Second;
  for (size_t i = 0; size >= kSmallestHeading && i < second.Count(); ++i) {
    if (second.Record(i).Code == gTypeface->Base.Record(baseIndex).Code) return {second, i};
  }
  return {gTypeface->Base, baseIndex};
}

int32_t BaseAdvance(size_t index) { return std::max<int32_t>(gTypeface->Base.Record(index).Advance, 0); }

int32_t Scaled(int32_t baseWidth, int32_t size) {
  const int32_t width = baseWidth * size / FONT_BASE_CELL;
  return gTypeface->WideScreen ? width : (3 * width + 3) / 4;
}

bool IsDrawable(char16_t character) {
  const FONT_PACKAGE& base = *gTypeface->Base.Package;
  return character >= (base.Mode == FONT_MODE_PRINTABLE ? kFirstPrintable : base.FirstDrawable);
}

GUI_FONT_CACHE* CacheFor(int32_t size) {
  if (gCaches[size] == nullptr) gCaches[size] = static_cast<GUI_FONT_CACHE*>(AllocateZeroPool(sizeof(GUI_FONT_CACHE)));
  return gCaches[size];
}

const uint8_t* GfxFindGlyph(size_t baseIndex, int32_t size, GUI_FONT_CACHE& cache) {
  uint8_t*& glyph = cache.Glyphs[baseIndex];
  if (glyph != nullptr) return glyph;
  const auto [source, index] = SourceFor(baseIndex, size);
  if (source.Package->CellSize == size && gTypeface->WideScreen) return source.Image(index).Coverage;

  const GlyphMaster* master = source.Master(index);
  if (master == nullptr) return nullptr;
  glyph = static_cast<uint8_t*>(AllocateZeroPool(static_cast<size_t>(size) * size));
  // Advances are rounded down and nothing is drawn beyond them, so the ink is fitted to the rounded advance. Scaled
  // with the cell instead, an "m" would lose its last stem.
  const int32_t inked = std::min(BaseAdvance(baseIndex), FONT_BASE_CELL);
  if (glyph != nullptr)
    GfxRenderGlyph(*master, inked * FONT_MASTER_CELL / FONT_BASE_CELL, glyph, size, Scaled(inked, size));
  return glyph;
}

}  // namespace

EFI_STATUS GfxSetUpFonts(const FONT_PACKAGE& base, const FONT_PACKAGE* second, bool wideScreen) {
  GfxReleaseFonts();
  gTypeface = TRY(PoolPtr<Typeface>::Allocate()).Release();
  gTypeface->Base.Package = &base;
  gTypeface->Second.Package = second;
  gTypeface->WideScreen = wideScreen;
  // Backward, so that the first of two records for one code wins.
  for (uint16_t place = base.GlyphCount; place > 0; --place)
    gTypeface->Places[gTypeface->Base.Record(place - 1).Code] = place;
  return EFI_SUCCESS;
}

void GfxReleaseFonts() {
  if (gTypeface == nullptr) return;
  for (GUI_FONT_CACHE*& cache : gCaches) {
    if (cache == nullptr) continue;
    for (const uint8_t* glyph : std::span(cache->Glyphs, gTypeface->Base.Count())) FreePool(glyph);
    FreePool(std::exchange(cache, nullptr));
  }
  for (const Source* source : {&gTypeface->Base, &gTypeface->Second}) {
    for (const GlyphMaster* master : std::span(source->Masters, source->Count())) FreePool(master);
  }
  FreePool(std::exchange(gTypeface, nullptr));
}

EFI_STATUS AttachFont(GUI_TEXT_STYLE& style, int32_t size) {
  if (gTypeface != nullptr && CacheFor(size) == nullptr) return EFI_OUT_OF_RESOURCES;
  style.Mode = gTypeface != nullptr ? gTypeface->Base.Package->Mode : 0;
  style.Size = size;
  style.Font = &gCaches[size];
  return EFI_SUCCESS;
}

Font::Font(const GUI_TEXT_STYLE& style) {
  if (style.Font != nullptr && gTypeface != nullptr) size_ = static_cast<int32_t>(style.Font - gCaches.data());
}

int32_t Font::Advance(char16_t character) const {
  if (size_ == 0) return 0;
  return (character == u' ' ? GlyphAdvance(kFirstPrintable) : 0) +
         (IsDrawable(character) ? GlyphAdvance(character) : 0);
}

int32_t Font::GlyphAdvance(char16_t character) const {
  const std::optional<size_t> index = BaseIndexOf(character);
  return index ? Scaled(BaseAdvance(*index), size_) : 0;
}

const uint8_t* Font::Coverage(char16_t character) const {
  if (size_ == 0 || !IsDrawable(character)) return nullptr;
  const std::optional<size_t> index = BaseIndexOf(character);
  GUI_FONT_CACHE* cache = CacheFor(size_);
  return index && cache != nullptr ? GfxFindGlyph(*index, size_, *cache) : nullptr;
}
