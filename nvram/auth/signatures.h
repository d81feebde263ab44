// Who signed a write. The arithmetic is the firmware core's; here is what is signed and whose keys count.
#pragma once

#include "nvram/services/request.h"
#include "protocol/auth_crypto.h"
#include "uefi/variable_authentication.h"

// Null until the driver has found it. Everything below needs it.
extern AUTH_CRYPTO_PROTOCOL* gAuthCrypto;

inline constexpr size_t kSignerIdentitySize = 32;

// A PKCS7 signature, and the digest that it has to be over.
struct SignedDigest {
  ByteView SignedData;
  uint8_t Digest[64];
  size_t DigestSize;
};

// `write` carries the payload alone.
Result<SignedDigest> AuthVarHashPayload(const SetVariableRequest& write, const EFI_TIME& timeStamp,
                                        ByteView signedData);

// Whether the platform key itself signed.
bool AuthVarVerifyWithPk(SignedDigest& signature);

// Whether the signer is, or was certified by, a certificate in the database.
bool AuthVarVerifyWithDb(VariableName name, const EFI_GUID& guid, SignedDigest& signature);

// Anyone's signature will do. The identity lasts until the next check.
Result<ByteView> AuthVarIdentifySigner(SignedDigest& signature);

// For a counter-based write, which brings its own key.
EFI_STATUS AuthVarVerifyRsa2048Sha256(const EFI_VARIABLE_AUTHENTICATION& descriptor, ByteView payload,
                                      std::span<uint8_t, kSignerIdentitySize> identity);
