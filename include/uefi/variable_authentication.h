// Signed variables: the descriptors in front of their data, and the signature lists that hold keys and hashes.
#pragma once

#include "uefi/system_table.h"

struct [[gnu::packed]] WIN_CERTIFICATE {
  uint32_t dwLength;  // of the whole certificate, this header included
  uint16_t wRevision;
  uint16_t wCertificateType;
};

// The certificate's data follows.
struct [[gnu::packed]] WIN_CERTIFICATE_UEFI_GUID {
  WIN_CERTIFICATE Hdr;
  EFI_GUID CertType;
};

struct [[gnu::packed]] EFI_VARIABLE_AUTHENTICATION_2 {
  EFI_TIME TimeStamp;
  WIN_CERTIFICATE_UEFI_GUID AuthInfo;
};
static_assert(sizeof(EFI_VARIABLE_AUTHENTICATION_2) == 40);

struct [[gnu::packed]] EFI_CERT_BLOCK_RSA_2048_SHA256 {
  EFI_GUID HashType;
  uint8_t PublicKey[256];
  uint8_t Signature[256];
};

// The older, counter-based descriptor.
struct [[gnu::packed]] EFI_VARIABLE_AUTHENTICATION {
  uint64_t MonotonicCount;
  WIN_CERTIFICATE_UEFI_GUID AuthInfo;
  EFI_CERT_BLOCK_RSA_2048_SHA256 Block;
};
static_assert(sizeof(EFI_VARIABLE_AUTHENTICATION) == 560);

// A header of SignatureHeaderSize bytes follows, then the entries: each an owner GUID and its data.
struct [[gnu::packed]] EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  uint32_t SignatureListSize;
  uint32_t SignatureHeaderSize;
  uint32_t SignatureSize;  // of one entry
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

inline constexpr uint16_t WIN_CERT_REVISION = 0x0200;
inline constexpr uint16_t WIN_CERT_TYPE_EFI_GUID = 0x0EF1;

inline constexpr EFI_GUID gEfiCertPkcs7Guid = Guid("4AAFD29D-68DF-49EE-8AA9-347D375665A7");
inline constexpr EFI_GUID gEfiCertTypeRsa2048Sha256Guid = Guid("A7717414-C616-4977-9420-844712A735BF");

// Types of signature list.
inline constexpr EFI_GUID gEfiCertX509Sha256Guid = Guid("3BD2A492-96C0-4079-B420-FCF98EF103ED");
inline constexpr EFI_GUID gEfiCertX509Sha384Guid = Guid("7076876E-80C2-4EE6-AAD2-28B349A6865B");
inline constexpr EFI_GUID gEfiCertX509Sha512Guid = Guid("446DBF63-2502-4CDA-BCFA-2465D2B0FE9D");
inline constexpr EFI_GUID gEfiCertSha256Guid = Guid("C1C41626-504C-4092-ACA9-41F936934328");
inline constexpr EFI_GUID gEfiCertX509Guid = Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
inline constexpr EFI_GUID gEfiCertRsa2048Guid = Guid("3C5766E8-269C-4E34-AA14-ED776E85B3B6");
inline constexpr EFI_GUID gEfiCertRsa2048Sha256Guid = Guid("E2B36190-879B-4A3D-AD8D-F2E7BBA32784");
inline constexpr EFI_GUID gEfiCertRsa2048Sha1Guid = Guid("67F8444F-8743-48F1-A328-1EAAB8736080");
inline constexpr EFI_GUID gEfiCertExternalManagementGuid = Guid("452E8CED-DFFF-4B8C-AE01-5118862E682C");
