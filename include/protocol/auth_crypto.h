// The firmware core's cryptography, as the variable drivers use it. SMM has an instance of its own.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gAuthCryptoProtocolGuid = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");
inline constexpr EFI_GUID gSmmAuthCryptoProtocolGuid = Guid("91ABC830-16FC-4D9E-A189-5FC8BB411402");

inline constexpr EFI_GUID gEfiHashAlgorithmSha256Guid = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");
inline constexpr EFI_GUID gEfiHashAlgorithmSha384Guid = Guid("EFA96432-DE33-4DD2-AEE6-328C33DF777A");
inline constexpr EFI_GUID gEfiHashAlgorithmSha512Guid = Guid("CAA4381E-750C-4770-B870-7A23B4E42130");

// A key or a digest.
struct CRYPTO_BLOB {
  EFI_GUID Type;
  uint32_t Size;
  const uint8_t* Bytes;
};

inline constexpr uint32_t RSA_VERIFY_PKCS1_V15 = 1;

// All but the second check the signature over the digest.
enum PKCS7_OPERATION : uint8_t {
  PKCS7_VERIFY = 1,                  // against the trusted certificate
  PKCS7_GET_DIGEST_ALGORITHM = 6,    // stores a PKCS7_DIGEST_ALGORITHM in the byte that `*data` points to
  PKCS7_GET_SIGNER_CERTIFICATE = 8,  // against the trusted certificate
  PKCS7_GET_SIGNER_IDENTITY = 9,     // 32 bytes
  PKCS7_GET_SIGNER_KEY = 11,         // the RSA modulus
};

enum PKCS7_MODE : uint32_t { PKCS7_MODE_INSPECT = 1, PKCS7_MODE_VERIFY = 2 };

enum PKCS7_DIGEST_ALGORITHM : uint8_t { PKCS7_SHA256 = 1, PKCS7_SHA384 = 2, PKCS7_SHA512 = 3 };

struct AUTH_CRYPTO_PROTOCOL {
  EFI_STATUS (*Rsa2048Verify)(const AUTH_CRYPTO_PROTOCOL* self, const CRYPTO_BLOB* key, const CRYPTO_BLOB* digest,
                              const uint8_t* signature, size_t signatureSize, uint32_t flags);
  // `*data` and `*dataSize` bring the digest of the signed content, and take the result, which lasts until the next
  // call.
  EFI_STATUS (*Pkcs7Operation)(const AUTH_CRYPTO_PROTOCOL* self, const uint8_t* signedData, size_t signedDataSize,
                               const uint8_t* trusted, size_t trustedSize, uint8_t** data, size_t* dataSize,
                               PKCS7_OPERATION operation, PKCS7_MODE mode);
  EFI_STATUS (*HashFragments)(const AUTH_CRYPTO_PROTOCOL* self, const EFI_GUID* algorithm, size_t count,
                              const void* const* fragments, const size_t* sizes, uint8_t* digest);
  void* Reserved[2];
};
