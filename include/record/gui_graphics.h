// The graphical setup's drawing vocabulary: geometry, colours, bitmaps, text styles, and the words that name a text or
// an image. Plug-ins and the setup engine share these layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct GUI_POINT {
  int32_t X;
  int32_t Y;

  constexpr bool operator==(const GUI_POINT&) const = default;
};

struct GUI_SIZE {
  int32_t Width;
  int32_t Height;

  constexpr bool operator==(const GUI_SIZE&) const = default;
};

// Right and Bottom are exclusive.
struct GUI_RECT {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;

  // Wraps around instead of overflowing, which turns an absurd rectangle into an empty one.
  static constexpr GUI_RECT At(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, static_cast<int32_t>(int64_t{x} + width), static_cast<int32_t>(int64_t{y} + height)};
  }

  constexpr int32_t Width() const { return static_cast<int32_t>(int64_t{Right} - Left); }
  constexpr int32_t Height() const { return static_cast<int32_t>(int64_t{Bottom} - Top); }
  constexpr GUI_SIZE Size() const { return {Width(), Height()}; }
  constexpr GUI_POINT Origin() const { return {Left, Top}; }
  constexpr GUI_POINT Centre() const { return {Left + Width() / 2, Top + Height() / 2}; }
  constexpr bool HasArea() const { return Left < Right && Top < Bottom; }
  constexpr bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  constexpr bool Contains(const GUI_RECT& other) const {
    return other.Left >= Left && other.Top >= Top && other.Right <= Right && other.Bottom <= Bottom;
  }
  constexpr GUI_RECT Offset(int32_t dx, int32_t dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  constexpr GUI_RECT Inflated(int32_t dx, int32_t dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }

  // The common part; it has no area when the two only touch or lie apart.
  constexpr GUI_RECT Intersection(const GUI_RECT& other) const {
    return {Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
            Right < other.Right ? Right : other.Right, Bottom < other.Bottom ? Bottom : other.Bottom};
  }
  constexpr bool Overlaps(const GUI_RECT& other) const { return Intersection(other).HasArea(); }
  constexpr GUI_RECT Union(const GUI_RECT& other) const {
    return {Left < other.Left ? Left : other.Left, Top < other.Top ? Top : other.Top,
            Right > other.Right ? Right : other.Right, Bottom > other.Bottom ? Bottom : other.Bottom};
  }

  constexpr bool operator==(const GUI_RECT&) const = default;
};
static_assert(sizeof(GUI_RECT) == 16);

// A rectangle as it travels in four 64-bit message parameters.
struct GUI_RECT64 {
  int64_t Left;
  int64_t Top;
  int64_t Right;
  int64_t Bottom;
};

// A rectangle given by its corner and size, as layouts are written.
struct GUI_BOX {
  int32_t X;
  int32_t Y;
  int32_t Width;
  int32_t Height;
};

// 0xAARRGGBB, not premultiplied. In memory this is the graphics output's own pixel order.
using GUI_COLOUR = uint32_t;

inline constexpr GUI_COLOUR GUI_COLOUR_TRANSPARENT = 0x00000000;
inline constexpr GUI_COLOUR GUI_COLOUR_BLACK = 0xFF000000;
inline constexpr GUI_COLOUR GUI_COLOUR_WHITE = 0xFFFFFFFF;
inline constexpr GUI_COLOUR GUI_COLOUR_RGB_MASK = 0x00FFFFFF;

constexpr uint8_t AlphaOf(GUI_COLOUR colour) { return static_cast<uint8_t>(colour >> 24); }
constexpr uint8_t RedOf(GUI_COLOUR colour) { return static_cast<uint8_t>(colour >> 16); }
constexpr uint8_t GreenOf(GUI_COLOUR colour) { return static_cast<uint8_t>(colour >> 8); }
constexpr uint8_t BlueOf(GUI_COLOUR colour) { return static_cast<uint8_t>(colour); }

// Each channel is kept to its low 8 bits.
constexpr GUI_COLOUR MakeColour(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}
constexpr GUI_COLOUR WithAlpha(GUI_COLOUR colour, uint32_t alpha) {
  return alpha << 24 | (colour & GUI_COLOUR_RGB_MASK);
}

// How a transfer puts each source pixel. The lighten and darken modes blend, and shift the destination's brightness
// wherever the source is fully transparent.
enum GUI_BLIT_MODE : uint32_t {
  GUI_BLIT_COPY = 0,
  GUI_BLIT_BLEND = 1,
  GUI_BLIT_LIGHTEN_32 = 2,
  GUI_BLIT_LIGHTEN_64 = 3,
  GUI_BLIT_LIGHTEN_96 = 4,
  GUI_BLIT_DARKEN_32 = 5,
  GUI_BLIT_DARKEN_96 = 6,
  GUI_BLIT_DARKEN_176 = 7,
  GUI_BLIT_ALPHA_ONLY = 8,
};

enum GUI_GRADIENT : uint32_t {
  GUI_GRADIENT_VERTICAL = 0,  // the first colour at the top, the second toward the bottom
  GUI_GRADIENT_MIRRORED = 1,  // the second colour in the middle, the first at both edges
  GUI_GRADIENT_PLAIN = 2,     // this value up to GUI_GRADIENT_LAST_PLAIN: the first colour only
  GUI_GRADIENT_LAST_PLAIN = 5,
};

// How an image is fitted to a rectangle.
enum GUI_IMAGE_MODE : uint8_t {
  GUI_IMAGE_MODE_DEFAULT = 0,  // whatever the caller asks for
  GUI_IMAGE_MODE_STRETCH = 1,
  GUI_IMAGE_MODE_HIDDEN = 2,
  GUI_IMAGE_MODE_HIDDEN_ALTERNATE = 3,
  GUI_IMAGE_MODE_TILED_THIRDS = 4,
  GUI_IMAGE_MODE_NINE_SLICE = 5,
  GUI_IMAGE_MODE_THREE_SLICE = 6,
};

enum GUI_EDGE : uint32_t { GUI_EDGE_BOTTOM = 0, GUI_EDGE_TOP = 1, GUI_EDGE_RIGHT = 2, GUI_EDGE_LEFT = 3 };

inline constexpr uint8_t GUI_BITMAP_VERTICAL = 0x01;

struct GUI_BITMAP {
  int32_t Width;
  int32_t Height;
  GUI_COLOUR* Pixels;  // rows from top to bottom, without gaps
  // Two nine-slice cuts each, first | second << 16. Pointer shapes and slider knobs keep their hotspot here instead.
  uint32_t HorizontalSlices;
  uint32_t VerticalSlices;
  GUI_IMAGE_MODE DrawMode;
  uint8_t EndSize;      // of GUI_IMAGE_MODE_THREE_SLICE, in pixels
  uint8_t Orientation;  // GUI_BITMAP_VERTICAL

  constexpr GUI_RECT Bounds() const { return {0, 0, Width, Height}; }
  constexpr GUI_SIZE Size() const { return {Width, Height}; }
  constexpr bool HasPixels() const { return Pixels != nullptr && Width > 0 && Height > 0; }
  constexpr bool IsVertical() const { return (Orientation & GUI_BITMAP_VERTICAL) != 0; }
  constexpr GUI_POINT Hotspot() const {
    return {static_cast<uint16_t>(HorizontalSlices), static_cast<uint16_t>(VerticalSlices)};
  }
  constexpr GUI_COLOUR* Row(int32_t y) const { return Pixels + static_cast<ptrdiff_t>(y) * Width; }
};
static_assert(sizeof(GUI_BITMAP) == 32);

struct GUI_FONT_CACHE;

// Filled by GfxSelectFont. A zeroed style has no font and draws nothing.
struct GUI_TEXT_STYLE {
  uint32_t Mode;
  uint32_t Size;           // line height in pixels
  uint32_t LineGap;        // added at every line feed
  const GUI_BITMAP* Fill;  // texture of the letters; null for plain Colour
  GUI_COLOUR Colour;
  GUI_FONT_CACHE** Font;  // the size's entry in the cache table
};
static_assert(sizeof(GUI_TEXT_STYLE) == 40);

// One pointer-sized word that holds either a resource id or the resource's address; zero is "none". Ids stay below
// 1 MiB, where no allocation lives. It converts from ids, enumerators and pointers, also in constant tables.
template <typename Resource>
class IdOrPointer {
 public:
  static constexpr uintptr_t kFirstPointer = 0x100000;

  IdOrPointer() = default;
  constexpr IdOrPointer(decltype(nullptr)) : word_(0) {}
  constexpr IdOrPointer(Resource* pointer) : pointer_(pointer) {}
  template <typename Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number>
  constexpr IdOrPointer(Number idOrWord) : word_(static_cast<uintptr_t>(idOrWord)) {}

  // The whole word, for message parameters.
  constexpr uintptr_t Word() const { return word_; }
  constexpr bool IsPointer() const { return word_ >= kFirstPointer; }
  constexpr bool IsId() const { return word_ != 0 && !IsPointer(); }
  constexpr uint32_t Id() const { return IsPointer() ? 0 : static_cast<uint32_t>(word_); }
  constexpr Resource* Pointer() const { return IsPointer() ? pointer_ : nullptr; }

  constexpr explicit operator bool() const { return word_ != 0; }
  constexpr bool operator==(const IdOrPointer& other) const { return word_ == other.word_; }

 private:
  union {
    uintptr_t word_;
    Resource* pointer_;
  };
};

using TextRef = IdOrPointer<const char16_t>;  // a string id or a text
using ImageRef = IdOrPointer<GUI_BITMAP>;     // an image id or a bitmap
static_assert(sizeof(TextRef) == sizeof(void*) && std::is_trivially_copyable_v<TextRef>);
