// AUTH_CRYPTO_PROTOCOL, for the boot services' database and, where there is one, for SMM's.
#include "protocol/auth_crypto.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <algorithm>

#include "lib/protocols.h"
#include "lib/smm.h"
#include "platform/host/crypto/signed_data.h"

namespace host {
namespace {

// Ties together the three names of one digest: the protocol's GUID, the code that Pkcs7Operation
// reports, and OpenSSL's number. Lookups go by Id or by Nid, so both must stay unique in the
// table.
struct DigestAlgorithm {
  EFI_GUID Id;
  PKCS7_DIGEST_ALGORITHM Code;
  int Nid;
};

constexpr DigestAlgorithm kDigestAlgorithms[] = {
    {gEfiHashAlgorithmSha256Guid, PKCS7_SHA256, NID_sha256},
    {gEfiHashAlgorithmSha384Guid, PKCS7_SHA384, NID_sha384},
    {gEfiHashAlgorithmSha512Guid, PKCS7_SHA512, NID_sha512},
};

// Shared by all calls of Pkcs7Operation, which hands out a pointer to it. A result holds only
// until the next call that writes one, so callers must use or copy it first.
uint8_t gResult[UINT16_MAX];

const EVP_MD* DigestNamed(const EFI_GUID& id) {
  const DigestAlgorithm* found = std::ranges::find(kDigestAlgorithms, id, &DigestAlgorithm::Id);
  return found != std::end(kDigestAlgorithms) ? EVP_get_digestbynid(found->Nid) : nullptr;
}

// Builds a public key from a big-endian modulus, with the exponent fixed at 65537. If OpenSSL
// refuses the parameters, key stays null and VerifyDigest answers false for it.
Owned<EVP_PKEY, EVP_PKEY_free> RsaKey(ByteView modulusBytes) {
  const Owned<BIGNUM, BN_free> modulus(BN_bin2bn(modulusBytes.data(), static_cast<int>(modulusBytes.size()), nullptr));
  const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder(OSSL_PARAM_BLD_new());
  // The builder only refers to the number until OSSL_PARAM_BLD_to_param runs, so modulus must live
  // at least that long.
  OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
  OSSL_PARAM_BLD_push_uint(builder.get(), OSSL_PKEY_PARAM_RSA_E, RSA_F4);
  const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(builder.get()));
  const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  EVP_PKEY_fromdata_init(context.get());
  EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get());
  return Owned<EVP_PKEY, EVP_PKEY_free>(key);
}

EFI_STATUS Rsa2048Verify(const AUTH_CRYPTO_PROTOCOL*, const CRYPTO_BLOB* key, const CRYPTO_BLOB* digest,
                         const uint8_t* signature, size_t signatureSize, uint32_t flags) {
  // The digest's Type selects the algorithm, which also goes into the signature's padding; a
  // digest labelled with another type does not verify.
  const EVP_MD* algorithm = DigestNamed(digest->Type);
  if (algorithm == nullptr || flags != RSA_VERIFY_PKCS1_V15) return EFI_UNSUPPORTED;
  const bool valid = VerifyDigest(RsaKey({key->Bytes, key->Size}).get(), algorithm, {digest->Bytes, digest->Size},
                                  {signature, signatureSize});
  return valid ? EFI_SUCCESS : EFI_SECURITY_VIOLATION;
}

// Passing a null value makes OpenSSL allocate the number, so the caller owns it and must free it.
// A key without such a parameter, such as an elliptic curve key, ends as EFI_UNSUPPORTED.
Result<BIGNUM*> KeyParameter(X509* certificate, const char* name) {
  BIGNUM* value = nullptr;
  if (EVP_PKEY_get_bn_param(X509_get0_pubkey(certificate), name, &value) != 1) return Fail(EFI_UNSUPPORTED);
  return value;
}

// These three fill gResult and answer how much of it.

Result<size_t> PutCertificate(X509* certificate) {
  // The first call only measures. i2d_X509 is not told how large the buffer is, so the size has to
  // be checked before the second call writes.
  const int size = i2d_X509(certificate, nullptr);
  if (size <= 0 || size > static_cast<int>(sizeof(gResult))) return Fail(EFI_UNSUPPORTED);
  uint8_t* cursor = gResult;
  return static_cast<size_t>(i2d_X509(certificate, &cursor));
}

// The identity is the SHA-256 of the whole encoded certificate, 32 bytes, whatever digest the
// message itself uses.
Result<size_t> PutIdentity(X509* certificate) {
  unsigned size = 0;
  if (X509_digest(certificate, EVP_sha256(), gResult, &size) != 1) return Fail(EFI_UNSUPPORTED);
  return size_t{size};
}

Result<size_t> PutModulus(X509* certificate) {
  // The caller compares the modulus alone, and with an exponent of 1 anybody could sign for it.
  const Owned<BIGNUM, BN_free> exponent(TRY(KeyParameter(certificate, OSSL_PKEY_PARAM_RSA_E)));
  if (BN_is_word(exponent.get(), RSA_F4) != 1) return Fail(EFI_SECURITY_VIOLATION);
  const Owned<BIGNUM, BN_free> modulus(TRY(KeyParameter(certificate, OSSL_PKEY_PARAM_RSA_N)));
  // Written big-endian without leading zeros, so a 2048-bit modulus gives 256 bytes.
  return static_cast<size_t>(BN_bn2bin(modulus.get(), gResult));
}

Result<size_t> PutResult(const SignedData& message, PKCS7_OPERATION operation, ByteView trusted) {
  // Only these two operations look at the trusted certificate. For the signer's identity or key no
  // chain is checked, and the caller has to decide whether it accepts that signer.
  const bool anchored = operation == PKCS7_VERIFY || operation == PKCS7_GET_SIGNER_CERTIFICATE;
  if (anchored && !message.ChainsTo(trusted)) return Fail(EFI_SECURITY_VIOLATION);
  // clang-format off
  switch (operation) {
    case PKCS7_VERIFY:                 return size_t{0};
    case PKCS7_GET_SIGNER_CERTIFICATE: return PutCertificate(message.Signer());
    case PKCS7_GET_SIGNER_IDENTITY:    return PutIdentity(message.Signer());
    case PKCS7_GET_SIGNER_KEY:         return PutModulus(message.Signer());
    default:                           return Fail(EFI_UNSUPPORTED);
  }
  // clang-format on
}

// Uses data and dataSize both ways: on entry they describe the content's digest, on success they
// describe the result in gResult. PKCS7_VERIFY has no result and sets the size to 0.
EFI_STATUS Pkcs7Operation(const AUTH_CRYPTO_PROTOCOL*, const uint8_t* signedData, size_t signedDataSize,
                          const uint8_t* trusted, size_t trustedSize, uint8_t** data, size_t* dataSize,
                          PKCS7_OPERATION operation, PKCS7_MODE) {
  const SignedData message({signedData, signedDataSize});
  if (!message) return EFI_INVALID_PARAMETER;
  // Answered before any signature check, because the caller needs the algorithm to make the digest
  // that the other operations expect. The code goes into the caller's own buffer, and *data and
  // *dataSize stay unchanged.
  if (operation == PKCS7_GET_DIGEST_ALGORITHM) {
    const int nid = EVP_MD_get_type(message.DigestAlgorithm());
    const DigestAlgorithm* found = std::ranges::find(kDigestAlgorithms, nid, &DigestAlgorithm::Nid);
    if (found == std::end(kDigestAlgorithms)) return EFI_UNSUPPORTED;
    **data = found->Code;
    return EFI_SUCCESS;
  }
  // Has to come before PutResult, since *data still points to the caller's digest here and nothing
  // about the signer may be reported for a signature that fails.
  if (!message.Signs({*data, *dataSize})) return EFI_SECURITY_VIOLATION;
  *dataSize = TRY(PutResult(message, operation, {trusted, trustedSize}));
  *data = gResult;
  return EFI_SUCCESS;
}

// Hashes the fragments as if they were one contiguous message, so where they are split does not
// matter, and a count of 0 gives the digest of the empty message. The digest buffer needs 32, 48
// or 64 bytes, depending on the algorithm.
EFI_STATUS HashFragments(const AUTH_CRYPTO_PROTOCOL*, const EFI_GUID* algorithmId, size_t count,
                         const void* const* fragments, const size_t* sizes, uint8_t* digest) {
  const EVP_MD* algorithm = DigestNamed(*algorithmId);
  if (algorithm == nullptr) return EFI_UNSUPPORTED;
  const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
  bool hashed = EVP_DigestInit(context.get(), algorithm) == 1;
  for (size_t i = 0; hashed && i < count; ++i) hashed = EVP_DigestUpdate(context.get(), fragments[i], sizes[i]) == 1;
  return hashed && EVP_DigestFinal(context.get(), digest, nullptr) == 1 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

// Filled by position, so the order must match the protocol's slots.
constexpr AUTH_CRYPTO_PROTOCOL kSmmInstance = {Rsa2048Verify, Pkcs7Operation, HashFragments};
// The runtime variable driver converts this one's slots in place.
constinit AUTH_CRYPTO_PROTOCOL gRuntimeInstance = kSmmInstance;

}  // namespace
}  // namespace host

EFI_STATUS ModuleMain() {
  // Failing to bind SMM just means going on without it. Once bound, a failed installation there
  // ends the module before the boot services' protocol is installed.
  if (!IsError(BindSmm())) RETURN_IF_ERROR(InstallSmmProtocol(gSmmAuthCryptoProtocolGuid, &host::kSmmInstance));
  return InstallProtocol(gAuthCryptoProtocolGuid, &host::gRuntimeInstance);
}
