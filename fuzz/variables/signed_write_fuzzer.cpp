// Sends a series of signed writes to the key variables. A refused one changes no variable, and what an accepted one
// leaves can be walked to its end. The cryptography is a make-believe that the fuzzer can satisfy.

#include "fuzz/variables/contents.h"
#include "lib/variables.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/auth/signature_lists.h"
#include "nvram/auth/signatures.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/tests/bare_core.h"
#include "nvram/variable_guids.h"

namespace {

constexpr uint8_t kAppendChoice = 0x80;

struct Target {
  const char16_t* Name;
  EFI_GUID Guid;
  bool HoldsLists = true;
};

constexpr Target kTargets[] = {
    {u"PK", gEfiGlobalVariableGuid},        {u"KEK", gEfiGlobalVariableGuid},
    {u"db", gEfiImageSecurityDatabaseGuid}, {u"dbr", gEfiImageSecurityDatabaseGuid},
    {u"OsRecovery0001", kVendor, false},    {u"Private", kVendor, false},
};

// A signature is two bytes: its digest algorithm, and its signer, who is trusted by certificates that end in that byte.
EFI_STATUS Pkcs7Operation(const AUTH_CRYPTO_PROTOCOL*, const uint8_t* signedData, size_t signedDataSize,
                          const uint8_t* trusted, size_t trustedSize, uint8_t** data, size_t* dataSize,
                          PKCS7_OPERATION operation, PKCS7_MODE) {
  if (signedDataSize < 2) return EFI_INVALID_PARAMETER;
  if (operation == PKCS7_GET_DIGEST_ALGORITHM) {
    **data = signedData[0];
    return EFI_SUCCESS;
  }
  static Bytes result;
  result.assign(trusted, trusted + trustedSize);
  if (trusted == nullptr) result.assign(kSignerIdentitySize, signedData[1]);
  *data = result.data();
  *dataSize = result.size();
  return !result.empty() && result.back() == signedData[1] ? EFI_SUCCESS : EFI_SECURITY_VIOLATION;
}

EFI_STATUS HashFragments(const AUTH_CRYPTO_PROTOCOL*, const EFI_GUID*, size_t count, const void* const* fragments,
                         const size_t* sizes, uint8_t* digest) {
  for (size_t i = 0; i < count; ++i) digest[i] = Sum8(ByteView::At(fragments[i], sizes[i]));
  return EFI_SUCCESS;
}

AUTH_CRYPTO_PROTOCOL gMakeBelieve = {.Pkcs7Operation = Pkcs7Operation, .HashFragments = HashFragments};

void Write(uint8_t choice, ByteView bytes) {
  const Bytes data(bytes.begin(), bytes.end());  // of its own, for the sanitizer to bound
  const Target& target = kTargets[(choice & ~kAppendChoice) % std::size(kTargets)];
  const uint32_t attributes = VARIABLE_NV_BS_RT | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS |
                              (choice & kAppendChoice ? EFI_VARIABLE_APPEND_WRITE : 0);
  const Contents before = ReadEverything();
  if (IsError(NvramSetVariable(target.Name, &target.Guid, attributes, data.size(), data.data()))) {
    Require(ReadEverything() == before);
  } else if (const FoundVariable stored = NvramFindVariable(target.Name, target.Guid); stored && target.HoldsLists) {
    for (ByteView lists = stored.Data(); !lists.empty();) Require(NextSignatureList(lists).has_value());
  }
  Require(NvramFindVariable(u"SetupMode", gEfiGlobalVariableGuid).Data()[0] == (SecureBootIsPkPresent() ? 0 : 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BareCore core;
  Require(core.Start() == EFI_SUCCESS && SecureBootInitModesRt() == EFI_SUCCESS);
  gAuthCrypto = &gMakeBelieve;

  ForEachStep({data, size}, Write);
  return 0;
}
