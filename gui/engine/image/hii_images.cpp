#include "gui/engine/image/hii_images.h"

#include "gui/engine/image/decode.h"
#include "gui/engine/raster/bitmap.h"
#include "uefi/hii_package.h"

namespace {

// Each block is passed from after its type byte, and its size is answered without that byte.
class ImagePackageWalk {
 public:
  ImagePackageWalk(std::span<GUI_BITMAP> images, EFI_STATUS& status) : images_(images), status_(status) {}

  EFI_STATUS Run(ByteView package) {
    size_t offset = sizeof(EFI_HII_IMAGE_PACKAGE_HDR);
    for (;;) {
      const uint8_t type = TRY(package.Load<uint8_t>(offset++));
      if (type == EFI_HII_IIBT_END) return EFI_SUCCESS;
      offset += TRY(TakeBlock(type, TRY(package.From(offset))));
    }
  }

 private:
  Result<size_t> TakeBlock(uint8_t type, ByteView block) {
    switch (type) {
      case EFI_HII_IIBT_IMAGE_JPEG:
      case EFI_HII_IIBT_IMAGE_PNG: return TakeImage(type, block);
      case EFI_HII_IIBT_DUPLICATE: return TakeDuplicate(block);
      case EFI_HII_IIBT_SKIP1: return TakeSkip<uint8_t>(block);
      case EFI_HII_IIBT_SKIP2: return TakeSkip<uint16_t>(block);
      case EFI_HII_IIBT_EXT1: return ExtensionSize<uint8_t>(block);
      case EFI_HII_IIBT_EXT2: return ExtensionSize<uint16_t>(block);
      case EFI_HII_IIBT_EXT4: return ExtensionSize<uint32_t>(block);
      default: return Fail(EFI_VOLUME_CORRUPTED);
    }
  }

  Result<size_t> TakeImage(uint8_t type, ByteView block) {
    const uint32_t size = TRY(block.Load<uint32_t>());
    const ByteView file = TRY(block.Slice(sizeof(size), size));
    if (GUI_BITMAP* image = NextEntry()) status_ = GfxDecodeImage(type, size, file.data(), image);
    return sizeof(size) + size;
  }

  Result<size_t> TakeDuplicate(ByteView block) {
    const EFI_IMAGE_ID original = TRY(block.Load<EFI_IMAGE_ID>());
    if (GUI_BITMAP* image = NextEntry()) image->HorizontalSlices = original;
    return sizeof(original);
  }

  template <typename Count>
  Result<size_t> TakeSkip(ByteView block) {
    index_ += TRY(block.Load<Count>());
    return sizeof(Count);
  }

  // A second type byte, then the length of the whole block.
  template <typename Length>
  static Result<size_t> ExtensionSize(ByteView block) {
    const size_t length = TRY(block.Load<Length>(1));
    if (length < 2 + sizeof(Length)) return Fail(EFI_VOLUME_CORRUPTED);
    return length - 1;
  }

  // Emptied, since every package counts from 1 and so may replace an earlier one's images.
  GUI_BITMAP* NextEntry() {
    const size_t index = index_++;
    if (index >= images_.size()) return nullptr;
    GfxBitmapFreePixels(&images_[index]);
    images_[index] = {};
    return &images_[index];
  }

  std::span<GUI_BITMAP> images_;
  EFI_STATUS& status_;
  size_t index_ = 1;
};

}  // namespace

EFI_STATUS GfxParseHiiImagePackages(ByteView packageList, std::span<GUI_BITMAP> images) {
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t offset = sizeof(EFI_HII_PACKAGE_LIST_HEADER);;) {
    const Result<EFI_HII_PACKAGE_HEADER> header = packageList.Load<EFI_HII_PACKAGE_HEADER>(offset);
    if (!header || header->Type == EFI_HII_PACKAGE_END) return status;
    const Result<ByteView> package = packageList.Slice(offset, header->Length);
    if (!package || package->size() < sizeof(*header)) return EFI_VOLUME_CORRUPTED;
    if (header->Type == EFI_HII_PACKAGE_IMAGES && IsError(ImagePackageWalk(images, status).Run(*package))) {
      status = EFI_VOLUME_CORRUPTED;
    }
    offset += package->size();
  }
}
