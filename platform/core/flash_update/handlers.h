// The firmware core's side of a firmware update, in SMM.
#pragma once

#include "lib/bytes.h"
#include "record/fw_update_smm.h"

EFI_STATUS StartFlashMessages();
EFI_STATUS StartSignedImages();

// Once the platform is locked, nobody outside is trusted with the flash.
bool IsPlatformLocked();

// This board holds no signing key. Its handler checks that an image arrives whole and in order, and leaves a receipt
// behind its reply.
struct SIGNED_IMAGE_RECEIPT {
  FW_UPDATE_BUFFER_REPLY Reply;
  uint32_t Chunks;
  uint32_t Size;
  uint64_t Digest;
  uint8_t Method;  // 0 until the image has been accepted
};

// The size is a multiple of 8. An image begins at 0.
inline uint64_t ExtendImageDigest(uint64_t digest, ByteView bytes) {
  constexpr uint64_t kPrime = 0x100000001B3;
  for (size_t at = 0; at < bytes.size(); at += sizeof digest) {
    digest = (digest ^ LoadUnaligned<uint64_t>(&bytes[at])) * kPrime;
  }
  return digest;
}
