#include "nvram/auth/authenticated_write.h"

#include <algorithm>

#include "nvram/auth/descriptor.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/auth/signature_lists.h"
#include "nvram/auth/signatures.h"
#include "nvram/auth/variable_class.h"
#include "nvram/variable_guids.h"
#include "nvram/x509/calendar.h"

namespace {

constexpr Failure kRefused = Fail(EFI_SECURITY_VIOLATION);

using CurrentData = std::optional<ByteView>;

void SetPayload(SetVariableRequest& write, ByteView payload) {
  write.Data = payload.data();
  write.DataSize = payload.size();
}

bool IsCertificateOfType(const WIN_CERTIFICATE_UEFI_GUID& certificate, const EFI_GUID& type) {
  return certificate.Hdr.wCertificateType == WIN_CERT_TYPE_EFI_GUID && certificate.CertType == type;
}

// The time to store with the write. It only ever moves forward, which is what keeps old updates from being replayed.
Result<uint64_t> NextTimeValue(const EFI_TIME& stamp, std::optional<uint64_t> stored, bool append,
                               bool unsignedAllowed) {
  const ByteView dateAndTime = BytesOf(stamp).first(offsetof(EFI_TIME, Pad1));
  const ByteView fractionAndZone = BytesOf(stamp).subspan(dateAndTime.size());
  const std::optional<uint64_t> converted = X509DateToSeconds(stamp);
  const uint64_t seconds = converted.value_or(0);

  if (append) return std::max(seconds, stored.value_or(0));
  if (!converted && !IsFilledWith(dateAndTime, 0)) return kRefused;
  if (!unsignedAllowed && (!IsFilledWith(fractionAndZone, 0) || (stored && seconds <= *stored))) return kRefused;
  return seconds;
}

// The first signer of a private variable owns it.
EFI_STATUS AcceptOwner(ByteView signer, bool exists, NVRAM_AUTH_STATE& state) {
  if (exists && !SameBytes(signer, state.KeyDigest)) return kRefused;
  CopyBytes(state.KeyDigest, signer);
  return EFI_SUCCESS;
}

bool IsSignedByEnrolledKey(AUTH_CLASS kind, SignedDigest& signature) {
  const bool recovery = kind == AUTH_CLASS_OS_RECOVERY;
  return (recovery && AuthVarVerifyWithDb(u"dbr", gEfiImageSecurityDatabaseGuid, signature)) ||
         ((recovery || kind == AUTH_CLASS_IMAGE_DB) &&
          AuthVarVerifyWithDb(u"KEK", gEfiGlobalVariableGuid, signature)) ||
         AuthVarVerifyWithPk(signature);
}

EFI_STATUS CheckSigner(const SetVariableRequest& write, const TimeBasedWrite& parts, bool exists,
                       NVRAM_AUTH_STATE& state) {
  if (gAuthCrypto == nullptr) return EFI_UNSUPPORTED;
  Result<SignedDigest> signature = AuthVarHashPayload(write, parts.Descriptor.TimeStamp, parts.SignedData);
  if (!signature) return kRefused;

  const AUTH_CLASS kind = AuthVarClassify(write);
  if (kind != AUTH_CLASS_PRIVATE) return IsSignedByEnrolledKey(kind, *signature) ? EFI_SUCCESS : kRefused;
  const Result<ByteView> signer = AuthVarIdentifySigner(*signature);
  return signer ? AcceptOwner(*signer, exists, state) : kRefused;
}

EFI_STATUS CheckKeyLists(SetVariableRequest& write, AUTH_CLASS kind, CurrentData current, bool timeChanged) {
  const bool append = write.Has(EFI_VARIABLE_APPEND_WRITE);
  const size_t lists = TRY(AuthVarValidateSignatureLists(write.Bytes()));
  if (kind == AUTH_CLASS_PK && (lists > 1 || append)) return EFI_INVALID_PARAMETER;
  if (!append || !current) return EFI_SUCCESS;
  SetPayload(write, AuthVarMergeSignatureLists(write.Bytes(), *current));
  return write.DataSize == 0 && !timeChanged ? EFI_ALREADY_STARTED : EFI_SUCCESS;
}

EFI_STATUS AuthVarVerifyTimeBased(SetVariableRequest& write, CurrentData current, NVRAM_AUTH_STATE& state) {
  const TimeBasedWrite parts = TRY(SplitTimeBased(write.Bytes()));
  if (!IsCertificateOfType(parts.Descriptor.AuthInfo, gEfiCertPkcs7Guid)) return kRefused;
  SetPayload(write, parts.Payload);
  const bool unsignedAllowed = AuthVarIsUnsignedChangeAllowed();

  const uint64_t storedTime = state.TimeValue;
  const bool unsignedDelete = unsignedAllowed && current && parts.Payload.empty();
  if (!unsignedDelete) {
    state.TimeValue = TRY(NextTimeValue(parts.Descriptor.TimeStamp, current ? std::optional(storedTime) : std::nullopt,
                                        write.Has(EFI_VARIABLE_APPEND_WRITE), unsignedAllowed));
  }

  const AUTH_CLASS kind = AuthVarClassify(write);
  if (kind == AUTH_CLASS_PRIVATE) return CheckSigner(write, parts, current.has_value(), state);

  if (!write.Has(EFI_VARIABLE_NON_VOLATILE)) return EFI_INVALID_PARAMETER;
  if (!unsignedAllowed && SecureBootIsPkPresent()) {
    RETURN_IF_ERROR(CheckSigner(write, parts, current.has_value(), state));
  }
  if (parts.Payload.empty() || kind == AUTH_CLASS_OS_RECOVERY) return EFI_SUCCESS;
  return CheckKeyLists(write, kind, current, state.TimeValue != storedTime);
}

// Such variables can no longer be created or changed, so all that comes here is the deletion of one that exists.
EFI_STATUS AuthVarVerifyCounterBased(SetVariableRequest& write, NVRAM_AUTH_STATE& state) {
  const auto descriptor = write.Bytes().Load<EFI_VARIABLE_AUTHENTICATION>();
  if (!descriptor || !IsCertificateOfType(descriptor->AuthInfo, gEfiCertTypeRsa2048Sha256Guid)) return kRefused;
  if (AuthVarClassify(write) != AUTH_CLASS_PRIVATE) return EFI_INVALID_PARAMETER;
  if (descriptor->MonotonicCount <= state.TimeValue) return kRefused;
  state.TimeValue = descriptor->MonotonicCount;

  if (gAuthCrypto == nullptr) return EFI_UNSUPPORTED;
  SetPayload(write, write.Bytes().subspan(sizeof(*descriptor)));
  uint8_t signer[kSignerIdentitySize];
  RETURN_IF_ERROR(AuthVarVerifyRsa2048Sha256(*descriptor, write.Bytes(), signer));
  return AcceptOwner(signer, true, state);
}

}  // namespace

EFI_STATUS AuthVarVerifyWrite(SetVariableRequest& request, std::optional<ByteView> currentData,
                              NVRAM_AUTH_STATE& state) {
  if (request.Has(EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS)) return EFI_UNSUPPORTED;
  const uint32_t storedKind = state.Flags & NVAR_EXT_AUTH_KINDS;
  if (storedKind == 0 && !request.Has(NVAR_EXT_AUTH_KINDS)) return EFI_SUCCESS;
  if (storedKind != 0 && request.Attributes != 0 && !request.Has(storedKind)) return kRefused;

  // A delete may come without attributes, and is signed as the kind of variable that it deletes.
  SetVariableRequest write = request;
  write.Attributes |= storedKind;
  RETURN_IF_ERROR(write.Has(EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS)
                      ? AuthVarVerifyTimeBased(write, currentData, state)
                      : AuthVarVerifyCounterBased(write, state));
  SetPayload(request, write.Bytes());
  return EFI_SUCCESS;
}
