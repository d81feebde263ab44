// Signatures checked against a digest that the caller has made, where OpenSSL's own routines would want the content.
#pragma once

#include <openssl/evp.h>
#include <openssl/pkcs7.h>

#include <memory>

#include "lib/bytes.h"

namespace host {

template <auto Free>
struct FreeWith {
  void operator()(auto* object) const { Free(object); }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

// RSA with the padding of PKCS #1 version 1.5.
bool VerifyDigest(EVP_PKEY* key, const EVP_MD* algorithm, ByteView digest, ByteView signature);

// A PKCS7 SignedData with one signer, whose certificate it carries.
class SignedData {
 public:
  // With or without the ContentInfo around it.
  explicit SignedData(ByteView der);
  SignedData(const SignedData&) = delete;
  SignedData& operator=(const SignedData&) = delete;
  ~SignedData() { PKCS7_free(message_); }

  // Nothing below may be called unless this holds.
  explicit operator bool() const { return signer_ != nullptr && algorithm_ != nullptr; }

  X509* Signer() const { return signer_; }
  const EVP_MD* DigestAlgorithm() const { return algorithm_; }
  bool Signs(ByteView digest) const;
  // Firmware has no clock that it could trust, so certificates never expire.
  bool ChainsTo(ByteView trustedCertificate) const;

 private:
  PKCS7* message_;
  PKCS7_SIGNER_INFO* info_ = nullptr;
  X509* signer_ = nullptr;
  const EVP_MD* algorithm_ = nullptr;
};

}  // namespace host
