#include "gui/engine/image/decode.h"

#include <algorithm>

#include "gui/engine/codec/jpeg.h"
#include "gui/engine/codec/png.h"
#include "lib/pool.h"

namespace {

// Groups may hold groups, but the stack is small.
constexpr int32_t kMaxGroupDepth = 4;

Result<GUI_BITMAP> DecodeRecord(IMAGE_KIND kind, ByteView data, int32_t depth);

// The decoder leaves alpha to us: a JPEG picture is opaque.
Result<GUI_BITMAP> DecodeJpeg(ByteView data) {
  GUI_COLOUR* pixels = nullptr;
  size_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowLength = 0;
  RETURN_IF_ERROR(JpegDecode(data.data(), data.size(), &pixels, &size, &height, &width, &rowLength));
  // Decoded rows are packed whenever the width leaves a gap.
  for (GUI_COLOUR& pixel : std::span(pixels, size_t{static_cast<uint32_t>(rowLength)} * height)) {
    pixel |= MakeColour(255, 0, 0, 0);
  }
  return GUI_BITMAP{
      .Width = rowLength, .Height = height, .Pixels = pixels, .HorizontalSlices = static_cast<uint32_t>(width)};
}

Result<GUI_BITMAP> DecodePng(ByteView data) {
  GUI_COLOUR* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  RETURN_IF_ERROR(GfxDecodePng(&pixels, &width, &height, data.data(), data.size()));
  return GUI_BITMAP{.Width = static_cast<int32_t>(width), .Height = static_cast<int32_t>(height), .Pixels = pixels};
}

Result<GUI_BITMAP> DecodeFont(ByteView data) {
  FONT_PACKAGE header = TRY(data.Load<FONT_PACKAGE>());
  const uint16_t cell = header.CellSize;
  if (header.Signature != FONT_SIGNATURE || cell == 0 || FONT_MASTER_CELL % cell != 0 ||
      header.GlyphCount > FONT_MAX_GLYPHS || !data.Holds(sizeof(header), header.GlyphCount * FontRecordSize(cell))) {
    return Fail(EFI_VOLUME_CORRUPTED);
  }
  header.RecordSize = static_cast<uint16_t>(FontRecordSize(cell));
  header.RowLength = cell;
  PoolBytes package = TRY(PoolBytes::CopyOf(data));
  StoreUnaligned(package.data(), header);
  return GUI_BITMAP{.Width = cell, .Height = cell, .Pixels = reinterpret_cast<GUI_COLOUR*>(package.Release().data())};
}

// A member that does not decode stays empty.
Result<GUI_BITMAP> DecodeGroup(ByteView data, int32_t depth) {
  if (depth == kMaxGroupDepth) return Fail(EFI_UNSUPPORTED);
  auto members = TRY(PoolArray<GUI_BITMAP>::Allocate(IMAGE_GROUP_SIZE));
  int32_t height = 0;
  for (size_t offset = 0;;) {
    const Result<IMAGE_GROUP_MEMBER> header = data.Load<IMAGE_GROUP_MEMBER>(offset);
    if (!header || header->Tag != GUI_IMAGE_GROUP_TAG) break;
    const Result<ByteView> body = data.Slice(offset + sizeof(*header), header->Length);
    if (!body) break;
    offset += sizeof(*header) + body->size();

    GUI_BITMAP& member = members[header->Index];
    GfxFreeImageRecord(member);
    member = DecodeRecord(header->Kind, *body, depth + 1).ValueOr({});
    member.VerticalSlices = header->Value;
    height = std::max(height, member.Height);
  }
  return GUI_BITMAP{.Height = height, .Pixels = reinterpret_cast<GUI_COLOUR*>(members.Release().data())};
}

Result<GUI_BITMAP> DecodeRecord(IMAGE_KIND kind, ByteView data, int32_t depth) {
  switch (kind) {
    case IMAGE_KIND_JPEG: return DecodeJpeg(data);
    case IMAGE_KIND_PNG: return DecodePng(data);
    case IMAGE_KIND_FONT: return DecodeFont(data);
    case IMAGE_KIND_GROUP: return DecodeGroup(data, depth);
  }
  return Fail(EFI_UNSUPPORTED);
}

}  // namespace

EFI_STATUS GfxDecodeImage(uint32_t type, uint32_t length, const void* data, GUI_BITMAP* bitmap) {
  if (type != GUI_IMAGE_TYPE_JPEG && type != GUI_IMAGE_TYPE_PNG) return EFI_UNSUPPORTED;
  if (data == nullptr || bitmap == nullptr) return EFI_INVALID_PARAMETER;
  return GfxDecodeImageRecord(type == GUI_IMAGE_TYPE_JPEG ? IMAGE_KIND_JPEG : IMAGE_KIND_PNG,
                              ByteView::At(data, length), *bitmap);
}

EFI_STATUS GfxDecodeImageRecord(IMAGE_KIND kind, ByteView data, GUI_BITMAP& bitmap) {
  GUI_BITMAP decoded = TRY(DecodeRecord(kind, data, 0));
  decoded.DrawMode = bitmap.DrawMode;
  decoded.EndSize = bitmap.EndSize;
  decoded.Orientation = bitmap.Orientation;
  bitmap = decoded;
  return EFI_SUCCESS;
}

void GfxFreeImageRecord(GUI_BITMAP& bitmap) {
  if (bitmap.Width == 0 && bitmap.Pixels != nullptr) {
    for (GUI_BITMAP& member : std::span(reinterpret_cast<GUI_BITMAP*>(bitmap.Pixels), IMAGE_GROUP_SIZE)) {
      GfxFreeImageRecord(member);
    }
  }
  FreePool(bitmap.Pixels);
  bitmap = {};
}
