// The descriptor in front of the data of a signed variable write.
#pragma once

#include "uefi/system_table.h"

struct [[gnu::packed]] WIN_CERTIFICATE {
  uint32_t dwLength;  // of the whole certificate, this header included
  uint16_t wRevision;
  uint16_t wCertificateType;
};

// The certificate's data follows.
struct [[gnu::packed]] WIN_CERTIFICATE_UEFI_GUID {
  WIN_CERTIFICATE Hdr;
  EFI_GUID CertType;
};

struct [[gnu::packed]] EFI_VARIABLE_AUTHENTICATION_2 {
  EFI_TIME TimeStamp;
  WIN_CERTIFICATE_UEFI_GUID AuthInfo;
};
static_assert(sizeof(EFI_VARIABLE_AUTHENTICATION_2) == 40);
