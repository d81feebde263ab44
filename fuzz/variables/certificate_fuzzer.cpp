// Reads any bytes as a certificate. Whatever comes out has to lie inside them.

#include <algorithm>
#include <cstring>

#include "fuzz/variables/contents.h"
#include "nvram/x509/certificate.h"
#include "nvram/x509/pool.h"

// The first eight bytes or so are not special here: any input goes straight to both entry points,
// which must agree on whether it is a certificate at all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView der(data, size);
  const EFI_STATUS verdict = X509CheckRsaKeySize(der);
  const X509_CERT_STATE* state = X509ParseCertificate(der);
  // No state goes with exactly one verdict. Any other error, such as one about the key, still
  // needs a parsed state.
  Require((state == nullptr) == (verdict == EFI_INVALID_PARAMETER));
  if (state == nullptr) return 0;

  // Without an RSA modulus the whole input takes its place, which passes the check trivially.
  for (const ByteView part : {state->Certificate, state->Tbs, state->PublicKey, state->SignatureValue,
                              X509GetRsaModulus(*state).ValueOr(der)}) {
    Require(der.Holds(part.data() - data, part.size()));
  }
  for (const X509_NAME_LIST* name : {&state->Issuer, &state->Subject}) {
    for (const auto& entry : std::span(name->Entries, name->Count)) Require(std::strlen(entry.Value) < size);
    Require(name->Email == nullptr || std::strlen(name->Email) < size);
  }
  return 0;
}
