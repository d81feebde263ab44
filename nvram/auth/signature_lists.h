// The signature lists that the key variables of secure boot hold.
#pragma once

#include "lib/bytes.h"
#include "uefi/variable_authentication.h"

// Also the value of "SignatureSupport".
inline constexpr EFI_GUID kSupportedSignatureTypes[] = {
    gEfiCertX509Sha256Guid,    gEfiCertX509Sha384Guid,  gEfiCertX509Sha512Guid,
    gEfiCertSha256Guid,        gEfiCertX509Guid,        gEfiCertRsa2048Guid,
    gEfiCertRsa2048Sha256Guid, gEfiCertRsa2048Sha1Guid, gEfiCertExternalManagementGuid,
};

struct SignatureList {
  EFI_SIGNATURE_LIST Header;
  ByteView Entries;

  size_t Count() const { return Entries.size() / Header.SignatureSize; }
  ByteView Entry(size_t index) const { return Entries.subspan(index * Header.SignatureSize, Header.SignatureSize); }
  // Without the owner.
  ByteView Data(size_t index) const { return Entry(index).subspan(sizeof(EFI_GUID)); }
};

// Takes a list off the front of `rest`. Empty at the end, and at a list whose sizes are impossible.
std::optional<SignatureList> NextSignatureList(ByteView& rest);

// Whether `data` may be stored: well-formed lists of supported types, and no weak key first in a list of certificates.
// Answers the number of lists.
Result<size_t> AuthVarValidateSignatureLists(ByteView data);

// What is left of the valid lists `appended` without the entries that `current` has. It lasts until the next call.
ByteView AuthVarMergeSignatureLists(ByteView appended, ByteView current);
