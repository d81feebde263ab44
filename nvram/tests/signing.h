// Keys and signed updates, made while the test runs by openssl and efitools. A key is known by its name, and is made
// the first time that it is asked for.
#pragma once

#include <string>

#include "nvram/tests/store_bytes.h"
#include "uefi/system_table.h"

namespace signing {

// Makes a key that is not the usual self-signed RSA-2048 one. `options` are those of `openssl req`.
void MakeKey(const std::string& key, const std::string& options);

Bytes Certificate(const std::string& key);
Bytes CertificateList(const std::string& key);
Bytes Modulus(const std::string& key);

Bytes Sha256(const Bytes& data);
// PKCS #1 over SHA-256.
Bytes RawSignature(const std::string& key, const Bytes& data);

struct Update {
  std::string Name;
  EFI_GUID Guid;
  Bytes Payload;
  std::string Key;
  int Day;  // of January 2026
  bool Append = false;
  std::string Digest{};  // when given, the signature is openssl's, with signed attributes
};

// The descriptor and the payload.
Bytes Sign(const Update& update);

}  // namespace signing
