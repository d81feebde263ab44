#include "nvram/auth/signatures.h"

#include <algorithm>

#include "nvram/auth/signature_lists.h"
#include "nvram/services/read.h"

constinit AUTH_CRYPTO_PROTOCOL* gAuthCrypto = nullptr;

namespace {

constexpr size_t kSha256Size = 32;

struct DigestAlgorithm {
  PKCS7_DIGEST_ALGORITHM Code;
  EFI_GUID Id;
  size_t Size;
};

constexpr DigestAlgorithm kDigestAlgorithms[] = {
    {PKCS7_SHA256, gEfiHashAlgorithmSha256Guid, kSha256Size},
    {PKCS7_SHA384, gEfiHashAlgorithmSha384Guid, 48},
    {PKCS7_SHA512, gEfiHashAlgorithmSha512Guid, 64},
};

template <typename... Fragments>
EFI_STATUS Hash(const EFI_GUID& algorithm, uint8_t* digest, Fragments... fragments) {
  const void* const starts[] = {fragments.data()...};
  const size_t sizes[] = {fragments.size()...};
  return gAuthCrypto->HashFragments(gAuthCrypto, &algorithm, sizeof...(fragments), starts, sizes, digest);
}

Result<DigestAlgorithm> DigestAlgorithmOf(ByteView signedData) {
  uint8_t code = 0;
  uint8_t* answer = &code;
  size_t size = sizeof(code);
  RETURN_IF_ERROR(gAuthCrypto->Pkcs7Operation(gAuthCrypto, signedData.data(), signedData.size(), nullptr, 0, &answer,
                                              &size, PKCS7_GET_DIGEST_ALGORITHM, PKCS7_MODE_INSPECT));
  const DigestAlgorithm* algorithm = std::ranges::find(kDigestAlgorithms, code, &DigestAlgorithm::Code);
  if (algorithm == std::end(kDigestAlgorithms)) return Fail(EFI_UNSUPPORTED);
  return *algorithm;
}

Result<ByteView> Verify(SignedDigest& signature, PKCS7_OPERATION operation, ByteView trusted = {}) {
  uint8_t* data = signature.Digest;
  size_t size = signature.DigestSize;
  RETURN_IF_ERROR(gAuthCrypto->Pkcs7Operation(gAuthCrypto, signature.SignedData.data(), signature.SignedData.size(),
                                              trusted.data(), trusted.size(), &data, &size, operation,
                                              PKCS7_MODE_VERIFY));
  return ByteView(data, size);
}

ByteView StoredLists(VariableName name, const EFI_GUID& guid) {
  const FoundVariable found = NvramFindVariable(name, guid);
  return found ? ByteView(found.Data()) : ByteView();
}

}  // namespace

Result<SignedDigest> AuthVarHashPayload(const SetVariableRequest& write, const EFI_TIME& timeStamp,
                                        ByteView signedData) {
  const DigestAlgorithm algorithm = TRY(DigestAlgorithmOf(signedData));
  SignedDigest signature = {.SignedData = signedData, .DigestSize = algorithm.Size};
  const ByteView name = ByteView::At(write.Name, VariableName(write.Name).Length() * sizeof(char16_t));
  RETURN_IF_ERROR(Hash(algorithm.Id, signature.Digest, name, BytesOf(*write.Guid), BytesOf(write.Attributes),
                       BytesOf(timeStamp), write.Bytes()));
  return signature;
}

bool AuthVarVerifyWithPk(SignedDigest& signature) {
  ByteView lists = StoredLists(u"PK", gEfiGlobalVariableGuid);
  const std::optional<SignatureList> list = NextSignatureList(lists);
  if (!list || list->Count() == 0) return false;

  const ByteView key = list->Data(0);
  const bool bareKey = list->Header.SignatureType == gEfiCertRsa2048Guid;
  if (!bareKey && list->Header.SignatureType != gEfiCertX509Guid) return false;
  const Result<ByteView> signer =
      bareKey ? Verify(signature, PKCS7_GET_SIGNER_KEY) : Verify(signature, PKCS7_GET_SIGNER_CERTIFICATE, key);
  return signer && SameBytes(*signer, key);
}

bool AuthVarVerifyWithDb(VariableName name, const EFI_GUID& guid, SignedDigest& signature) {
  ByteView lists = StoredLists(name, guid);
  while (const std::optional<SignatureList> list = NextSignatureList(lists)) {
    if (list->Header.SignatureType != gEfiCertX509Guid) continue;
    for (size_t i = 0; i < list->Count(); ++i) {
      if (Verify(signature, PKCS7_VERIFY, list->Data(i))) return true;
    }
  }
  return false;
}

Result<ByteView> AuthVarIdentifySigner(SignedDigest& signature) {
  return ByteView(TRY(Verify(signature, PKCS7_GET_SIGNER_IDENTITY)).data(), kSignerIdentitySize);
}

EFI_STATUS AuthVarVerifyRsa2048Sha256(const EFI_VARIABLE_AUTHENTICATION& descriptor, ByteView payload,
                                      std::span<uint8_t, kSignerIdentitySize> identity) {
  const EFI_CERT_BLOCK_RSA_2048_SHA256& block = descriptor.Block;
  const uint64_t count = descriptor.MonotonicCount;
  uint8_t hash[kSha256Size];
  const CRYPTO_BLOB key = {gEfiCertRsa2048Guid, sizeof(block.PublicKey), block.PublicKey};
  const CRYPTO_BLOB digest = {gEfiHashAlgorithmSha256Guid, sizeof(hash), hash};
  if (IsError(Hash(gEfiHashAlgorithmSha256Guid, hash, payload, BytesOf(count))) ||
      IsError(gAuthCrypto->Rsa2048Verify(gAuthCrypto, &key, &digest, block.Signature, sizeof(block.Signature),
                                         RSA_VERIFY_PKCS1_V15))) {
    return EFI_SECURITY_VIOLATION;
  }
  return Hash(gEfiHashAlgorithmSha256Guid, identity.data(), ByteView(block.PublicKey));
}
