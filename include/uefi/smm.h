// System Management Mode: the services that its drivers run on, and the ways in from outside.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiSmmBase2ProtocolGuid = Guid("F4CCBFB7-F6E0-47FD-9DD4-10A8F150C191");
inline constexpr EFI_GUID gEfiSmmAccess2ProtocolGuid = Guid("C2702B74-800C-4131-8746-8FB5B89CE4AC");
inline constexpr EFI_GUID gEfiSmmCommunicationProtocolGuid = Guid("C68ED8E2-9DC6-4CBD-9D94-DB65ACC5C332");
inline constexpr EFI_GUID gEfiMmCommunication2ProtocolGuid = Guid("378DAEDC-F06B-4446-8314-40AB933C87A3");

// These are in SMM's own protocol database. The first two have no interface.
inline constexpr EFI_GUID gEfiSmmReadyToLockProtocolGuid = Guid("47B7FA8C-F4BD-4AF6-8200-333086F0D2C8");
inline constexpr EFI_GUID gEdkiiSmmReadyToBootProtocolGuid = Guid("6E057ECF-FA99-4F39-95BC-59F9921D17E4");
inline constexpr EFI_GUID gEfiSmmStatusCodeProtocolGuid = Guid("6AFD2B77-98C1-4ACD-A6F9-8A9439DE0FB1");

// `buffer` is the message behind its header. It lies outside SMRAM, where anyone may be changing it.
using EFI_SMM_HANDLER_ENTRY_POINT2 = EFI_STATUS (*)(EFI_HANDLE dispatchHandle, const void* context, void* buffer,
                                                    size_t* bufferSize);
using EFI_SMM_NOTIFY_FN = EFI_STATUS (*)(const EFI_GUID* protocol, void* interface, EFI_HANDLE handle);

struct EFI_SMM_SYSTEM_TABLE2 {
  EFI_TABLE_HEADER Hdr;
  const char16_t* SmmFirmwareVendor;
  uint32_t SmmFirmwareRevision;
  EFI_STATUS (*SmmInstallConfigurationTable)(const EFI_SMM_SYSTEM_TABLE2* self, const EFI_GUID* guid, void* table,
                                             size_t tableSize);
  void* SmmIo[4];

  EFI_STATUS (*SmmAllocatePool)(EFI_MEMORY_TYPE type, size_t size, void** buffer);
  EFI_STATUS (*SmmFreePool)(void* buffer);
  EFI_STATUS (*SmmAllocatePages)(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                                 EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS (*SmmFreePages)(EFI_PHYSICAL_ADDRESS memory, size_t pages);

  EFI_STATUS (*SmmStartupThisAp)(void (*procedure)(void*), size_t processor, void* argument);
  size_t CurrentlyExecutingCpu;
  size_t NumberOfCpus;
  size_t* CpuSaveStateSize;
  void** CpuSaveState;

  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* SmmConfigurationTable;

  EFI_STATUS (*SmmInstallProtocolInterface)(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type,
                                            void* interface);
  EFI_STATUS (*SmmUninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS (*SmmHandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  // A null function cancels `registration`.
  EFI_STATUS (*SmmRegisterProtocolNotify)(const EFI_GUID* protocol, EFI_SMM_NOTIFY_FN function, void** registration);
  EFI_STATUS (*SmmLocateHandle)(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* searchKey,
                                size_t* bufferSize, EFI_HANDLE* buffer);
  EFI_STATUS (*SmmLocateProtocol)(const EFI_GUID* protocol, void* registration, void** interface);

  EFI_STATUS (*SmiManage)(const EFI_GUID* handlerType, const void* context, void* buffer, size_t* bufferSize);
  EFI_STATUS (*SmiHandlerRegister)(EFI_SMM_HANDLER_ENTRY_POINT2 handler, const EFI_GUID* handlerType,
                                   EFI_HANDLE* dispatchHandle);
  EFI_STATUS (*SmiHandlerUnRegister)(EFI_HANDLE dispatchHandle);
};
static_assert(sizeof(EFI_SMM_SYSTEM_TABLE2) == 240);

struct EFI_SMM_BASE2_PROTOCOL {
  EFI_STATUS (*InSmm)(const EFI_SMM_BASE2_PROTOCOL* self, bool* inSmram);
  EFI_STATUS (*GetSmstLocation)(const EFI_SMM_BASE2_PROTOCOL* self, EFI_SMM_SYSTEM_TABLE2** table);
};

struct EFI_SMRAM_DESCRIPTOR {
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  EFI_PHYSICAL_ADDRESS CpuStart;
  uint64_t PhysicalSize;
  uint64_t RegionState;
};

struct EFI_SMM_ACCESS2_PROTOCOL {
  EFI_STATUS (*Open)(EFI_SMM_ACCESS2_PROTOCOL* self);
  EFI_STATUS (*Close)(EFI_SMM_ACCESS2_PROTOCOL* self);
  EFI_STATUS (*Lock)(EFI_SMM_ACCESS2_PROTOCOL* self);
  EFI_STATUS (*GetCapabilities)(const EFI_SMM_ACCESS2_PROTOCOL* self, size_t* mapSize, EFI_SMRAM_DESCRIPTOR* map);
  bool LockState;
  bool OpenState;
};

// The message follows.
struct [[gnu::packed]] EFI_SMM_COMMUNICATE_HEADER {
  EFI_GUID HeaderGuid;  // chooses the handler
  uint64_t MessageLength;
};
static_assert(sizeof(EFI_SMM_COMMUNICATE_HEADER) == 24);

// In both, `size` counts the header too. Where it is null the header's length holds.
struct EFI_SMM_COMMUNICATION_PROTOCOL {
  EFI_STATUS (*Communicate)(const EFI_SMM_COMMUNICATION_PROTOCOL* self, void* buffer, size_t* size);
};

struct EFI_MM_COMMUNICATION2_PROTOCOL {
  EFI_STATUS (*Communicate)(const EFI_MM_COMMUNICATION2_PROTOCOL* self, void* physicalBuffer, void* virtualBuffer,
                            size_t* size);
};

struct EFI_STATUS_CODE_DATA;

struct EFI_SMM_STATUS_CODE_PROTOCOL {
  EFI_STATUS (*ReportStatusCode)(const EFI_SMM_STATUS_CODE_PROTOCOL* self, uint32_t type, uint32_t value,
                                 uint32_t instance, const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data);
};
