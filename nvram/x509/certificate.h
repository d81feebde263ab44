// A reader of X.509 certificates, versions 1 to 3. It only parses: no signature or chain is checked here.
#pragma once

#include "nvram/x509/der.h"

enum class X509NameType : uint32_t {
  DomainComponent = 1,
  CommonName,
  Country,
  Locality,
  StateOrProvince,
  Organization,
  OrganizationalUnit,
};

struct X509_NAME_LIST {
  struct Entry {
    X509NameType Type;
    const char* Value;
  };

  Entry Entries[20];
  size_t Count;
  const char* Email;  // may be null
};

enum X509_VERSION : uint32_t { X509_V1, X509_V2, X509_V3 };

enum X509_EXTENSION_FLAGS : uint32_t {
  X509_HAS_BASIC_CONSTRAINTS = 0x1,
  X509_HAS_PATH_LENGTH = 0x2,
  X509_HAS_KEY_USAGE = 0x4,
};

// The texts are in the pool; the views point into the certificate.
struct X509_CERT_STATE {
  X509_VERSION Version;
  uint8_t SerialNumber[20];  // without leading zeros
  size_t SerialNumberLength;
  X509_OID TbsSignatureAlgorithm;
  X509_NAME_LIST Issuer;
  X509_NAME_LIST Subject;
  uint64_t NotBefore;  // seconds since 1970; 0 for anything earlier
  uint64_t NotAfter;
  X509_OID PublicKeyAlgorithm;
  ByteView PublicKey;
  X509_OID SignatureAlgorithm;
  ByteView SignatureValue;
  uint32_t ExtensionFlags;
  bool IsCa;
  uint32_t PathLength;
  uint32_t KeyUsage;  // bit 0 is digitalSignature
  ByteView Certificate;
  ByteView Tbs;
};

// Null when `der` does not start with a certificate or the pool is full. The state lasts until X509PoolReset.
const X509_CERT_STATE* X509ParseCertificate(ByteView der);

// Without its sign byte. Any key that has the shape of an RSA key is taken for one.
Result<ByteView> X509GetRsaModulus(const X509_CERT_STATE& certificate);

// EFI_INVALID_PARAMETER when `der` is no certificate, EFI_UNSUPPORTED when its key is not RSA of at least 2048 bits.
EFI_STATUS X509CheckRsaKeySize(ByteView der);
