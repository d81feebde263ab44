// For modules that run in SMM: its system table, and typed access to its services.
#pragma once

#include "lib/bytes.h"
#include "uefi/smm.h"

extern EFI_SMM_SYSTEM_TABLE2* gSmst;

// Sets gSmst. The first thing that such a module's ModuleMain does.
EFI_STATUS BindSmm();

// Null when it is not installed.
template <typename Protocol>
Protocol* FindSmmProtocol(const EFI_GUID& guid) {
  void* interface = nullptr;
  return IsError(gSmst->SmmLocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// On the handle, which is created when it is null.
EFI_STATUS InstallSmmProtocol(EFI_HANDLE& handle, const EFI_GUID& guid, const void* interface);
// On a new handle.
EFI_STATUS InstallSmmProtocol(const EFI_GUID& guid, const void* interface);

// Calls back at each later installation of the protocol. Answers the registration.
Result<void*> OnSmmProtocolInstalled(const EFI_GUID& guid, EFI_SMM_NOTIFY_FN notify);

// The handler gets the messages that are sent under the GUID. Answers the dispatch handle.
Result<EFI_HANDLE> RegisterSmiHandler(const EFI_GUID& guid, EFI_SMM_HANDLER_ENTRY_POINT2 handler);

// The table that was installed under the GUID, or null.
void* FindSmmConfigurationTable(const EFI_GUID& guid);

// Owns a copy of outside bytes in SMRAM, where they cannot change between being checked and being used.
class SmramCopy {
 public:
  static Result<SmramCopy> Of(ByteView bytes);

  SmramCopy(SmramCopy&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
  SmramCopy& operator=(SmramCopy&&) = delete;
  ~SmramCopy();

  MutableByteView Bytes() const { return bytes_; }
  char16_t* Text() const { return reinterpret_cast<char16_t*>(bytes_.data()); }

 private:
  explicit SmramCopy(MutableByteView bytes) : bytes_(bytes) {}

  MutableByteView bytes_;
};
