/*
 * Decodes a PKCS7 message and checks its one signer against a digest made elsewhere. The
 * constructor finds the signer's certificate and digest algorithm, Signs checks the signature, and
 * ChainsTo checks the certificate against an anchor. The two checks are independent, so a caller
 * that needs both must call both. Signer and info are borrowed from the message and live as long
 * as it does.
 */
#include "platform/host/crypto/signed_data.h"

#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace host {
namespace {

ByteView BytesIn(const ASN1_STRING* string) {
  return {ASN1_STRING_get0_data(string), static_cast<size_t>(ASN1_STRING_length(string))};
}

template <typename T>
T* Decode(T* (*decoder)(T**, const uint8_t**, long), ByteView der) {
  // The decoder advances the pointer it is given, so it gets a copy.
  const uint8_t* cursor = der.data();
  return der.empty() ? nullptr : decoder(nullptr, &cursor, static_cast<long>(der.size()));
}

// Tries the bare SignedData first. It is then put into a new PKCS7, so that both forms look alike
// to the rest of the class and PKCS7_free releases either.
PKCS7* DecodeMessage(ByteView der) {
  PKCS7_SIGNED* bare = Decode(d2i_PKCS7_SIGNED, der);
  if (bare == nullptr) return Decode(d2i_PKCS7, der);
  PKCS7* message = PKCS7_new();
  message->type = OBJ_nid2obj(NID_pkcs7_signed);
  message->d.sign = bare;
  return message;
}

}  // namespace

bool VerifyDigest(EVP_PKEY* key, const EVP_MD* algorithm, ByteView digest, ByteView signature) {
  if (key == nullptr) return false;
  const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new(key, nullptr));
  return context && EVP_PKEY_verify_init(context.get()) == 1 &&
         EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
         EVP_PKEY_CTX_set_signature_md(context.get(), algorithm) == 1 &&
         EVP_PKEY_verify(context.get(), signature.data(), signature.size(), digest.data(), digest.size()) == 1;
}

SignedData::SignedData(ByteView der) : message_(DecodeMessage(der)) {
  if (message_ == nullptr || !PKCS7_type_is_signed(message_) || message_->d.sign == nullptr) return;
  const PKCS7_SIGNED& content = *message_->d.sign;
  // Each early return leaves signer_ null, which is how the object reports that it is unusable.
  if (sk_PKCS7_SIGNER_INFO_num(content.signer_info) != 1) return;
  info_ = sk_PKCS7_SIGNER_INFO_value(content.signer_info, 0);
  algorithm_ = EVP_get_digestbyobj(info_->digest_alg->algorithm);
  signer_ =
      X509_find_by_issuer_and_serial(content.cert, info_->issuer_and_serial->issuer, info_->issuer_and_serial->serial);
}

bool SignedData::Signs(ByteView digest) const {
  EVP_PKEY* key = X509_get0_pubkey(signer_);
  const ByteView signature = BytesIn(info_->enc_digest);
  // Without attributes the signature covers the content's digest directly.
  if (sk_X509_ATTRIBUTE_num(info_->auth_attr) <= 0) return VerifyDigest(key, algorithm_, digest, signature);

  // With attributes it is those that are signed, and the content's digest is one of them.
  const ASN1_TYPE* claimed = PKCS7_get_signed_attribute(info_, NID_pkcs9_messageDigest);
  if (claimed == nullptr || claimed->type != V_ASN1_OCTET_STRING) return false;
  uint8_t attributesDigest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  // Both links are needed: the attribute ties the content to the attributes, and the signature
  // covers the attributes. They are encoded again as a plain SET for hashing, because that form is
  // signed, not the tagged one in the message.
  return SameBytes(BytesIn(claimed->value.octet_string), digest) &&
         ASN1_item_digest(ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY), algorithm_, info_->auth_attr, attributesDigest, &size) ==
             1 &&
         VerifyDigest(key, algorithm_, {attributesDigest, size}, signature);
}

bool SignedData::ChainsTo(ByteView trustedCertificate) const {
  const Owned<X509, X509_free> anchor(Decode(d2i_X509, trustedCertificate));
  const Owned<X509_STORE, X509_STORE_free> store(X509_STORE_new());
  const Owned<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
  // A partial chain may end at the anchor even if it is not self-signed, so an intermediate or the
  // signer's own certificate will do. The message's certificates serve only as links in between.
  return anchor && X509_STORE_add_cert(store.get(), anchor.get()) == 1 &&
         X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_NO_CHECK_TIME) == 1 &&
         X509_STORE_CTX_init(context.get(), store.get(), signer_, message_->d.sign->cert) == 1 &&
         X509_verify_cert(context.get()) == 1;
}

}  // namespace host
