// What the firmware update driver says to the firmware core's SMM handlers.
#pragma once

#include "uefi/smm.h"

// Reading and writing the flash.

inline constexpr EFI_GUID gFwUpdateSmmFlashGuid = Guid("E90A7B5E-37B2-43E4-B281-4C8E349045E9");
inline constexpr uint64_t FW_UPDATE_SMM_FLASH_FUNCTION = 5;

// A write erases first.
enum class FW_UPDATE_FLASH_COMMAND : uint64_t { Read = 0, Write = 3, Begin = 4, End = 5 };

struct FW_UPDATE_SMM_FLASH_REQUEST {
  uint64_t Function;
  EFI_STATUS Status;
  uint64_t Offset;
  uint64_t Count;
  uint64_t DataAddress;
  FW_UPDATE_FLASH_COMMAND Command;
};
static_assert(sizeof(FW_UPDATE_SMM_FLASH_REQUEST) == 48);

// The header's length counts only the request.
struct FW_UPDATE_SMM_FLASH_MESSAGE {
  EFI_SMM_COMMUNICATE_HEADER Header;
  FW_UPDATE_SMM_FLASH_REQUEST Request;
  uint8_t Data[64 * KiB];
};
static_assert(sizeof(FW_UPDATE_SMM_FLASH_MESSAGE) == 65608);

// Showing a signed image to SMM, through software SMIs and a shared buffer below 4 GiB.

inline constexpr uint16_t FW_UPDATE_SWSMI_PORT = 0xB2;
inline constexpr uint8_t FW_UPDATE_SWSMI_COMMAND = 0x90;  // ECX:EBX is the FW_UPDATE_SMI_COMMAND
inline constexpr uint8_t FW_UPDATE_SWSMI_BUFFER = 0xD9;   // ECX is one of the two below, and then the result

inline constexpr uint32_t FW_UPDATE_BUFFER_REQUEST = 0xC0000001;  // EDI:ESI is the question, and then the answer
inline constexpr uint32_t FW_UPDATE_BUFFER_SIGNAL = 0xC0000002;
// Asks for the buffer's size. That size in turn asks for the address of a FW_UPDATE_BUFFER_REPLY.
inline constexpr uint32_t FW_UPDATE_BUFFER_ASK_SIZE = 0x100000;

struct FW_UPDATE_BUFFER_REPLY {
  uint64_t Reserved;
  uint64_t Base;
};

enum FW_UPDATE_SMI_FUNCTION : uint32_t {
  FW_UPDATE_SMI_CHECK_STATE = 17,
  FW_UPDATE_SMI_SET_UPDATE_TYPE = 18,
  FW_UPDATE_SMI_LOAD_CHUNK = 19,
};

inline constexpr uint32_t FW_UPDATE_SMI_SIGNATURE = Signature("$QL1");

struct [[gnu::packed]] FW_UPDATE_SMI_COMMAND {
  uint32_t Signature;
  FW_UPDATE_SMI_FUNCTION Function;
  EFI_STATUS Status;
  uint32_t Parameter;  // the address of one of the three records below
  uint8_t Reserved[12];
};
static_assert(sizeof(FW_UPDATE_SMI_COMMAND) == 32);

inline constexpr uint8_t FW_UPDATE_METHOD_RUNTIME = 1 << 1;
inline constexpr uint8_t FW_UPDATE_METHOD_CAPSULE = 1 << 2;

// The methods by which the flash, and its boot block, may be updated.
struct FW_UPDATE_SMI_STATE {
  uint8_t FlashMethods;
  uint8_t BootBlockMethods;
};

struct [[gnu::packed]] FW_UPDATE_SMI_CHUNK {
  uint64_t Address;
  uint32_t ImageOffset;
  uint32_t Length;
};

struct [[gnu::packed]] FW_UPDATE_SMI_UPDATE_TYPE {
  uint8_t Method;
  uint32_t Sections;
  uint8_t Reserved[16];
  uint32_t ImageSize;
};
static_assert(offsetof(FW_UPDATE_SMI_UPDATE_TYPE, ImageSize) == 21);
