// What the setup services driver offers the setup engine and the graphical setup, and what it needs of the engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

struct EFI_DEVICE_PATH_PROTOCOL;

inline constexpr EFI_GUID gSetupHookProtocolGuid = Guid("CB11A821-7C90-44B8-C888-0966E855E0F4");
inline constexpr EFI_GUID gSetupOptionHelperProtocolGuid = Guid("2DCEA236-24E2-4351-BFD6-3250DB5A8DA4");
inline constexpr EFI_GUID gBootOptionListProtocolGuid = Guid("1D9CC454-D3A6-48FD-A8DC-F8C84974299C");
inline constexpr EFI_GUID gBrowserDataProtocolGuid = Guid("6C1B0F52-93A7-4E0D-8B46-2F7D5A90C3E1");
inline constexpr EFI_GUID gBootNowCountVariableGuid = Guid("052E6EB0-F240-42C5-8309-45874545C6B4");
inline constexpr EFI_GUID gPasswordVariableGuid = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");
// The setup's passwords, in the engine's stored form. The operating system has no business with them: they are stored
// for boot services only, and the spare bridges a change of attributes.
inline constexpr char16_t kPasswordVariableName[] = u"OxuQevSetup";
inline constexpr char16_t kPasswordSpareName[] = u"OxuQevSetupSpare";
inline constexpr size_t kPasswordVariableSize = 81;
inline constexpr EFI_GUID gNetworkStackVariableGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");
// Also the vendor of "SecureBootSetup".
inline constexpr EFI_GUID gSetupFormSetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");

struct BOOT_DEVICE_RECORD {
  static constexpr uint16_t kUefiOption = 0x1;

  uint8_t OptionNumber;
  uint8_t DeviceType;  // as in a BBS device path
  uint16_t Flags;
  char16_t Name[80];  // a name that fills the field has no terminator
};
static_assert(sizeof(BOOT_DEVICE_RECORD) == 164);

// Results of the hooks that answer a plain number.
inline constexpr uint32_t SETUP_HOOK_SUCCESS = 0;
inline constexpr uint32_t SETUP_HOOK_FAILED = 3;
inline constexpr uint32_t SETUP_HOOK_NOT_AVAILABLE = 4;
inline constexpr uint32_t SETUP_HOOK_BUFFER_TOO_SMALL = 5;

struct SETUP_HOOK_PROTOCOL {
  using Stub = uint32_t (*)();

  uint32_t (*OnSetupEnter)();
  uint32_t (*ApplyToBrowser)();
  uint32_t (*SaveVariables)();
  Stub Failing3[4];
  Stub Succeeding7[2];
  EFI_STATUS (*RefreshVariables)();
  uint32_t (*GetBootDeviceList)(uint32_t* count, BOOT_DEVICE_RECORD* records);
  uint32_t (*SetBootDeviceList)(uint32_t count, const BOOT_DEVICE_RECORD* records);
  uint32_t (*GetBootNowList)(uint32_t* count, BOOT_DEVICE_RECORD* records);
  uint32_t (*BootNow)(uint32_t option, uint64_t ignored, uint64_t first, uint64_t second);
  Stub Succeeding14;
  Stub Failing15[3];
  bool (*GetTimerPort)(uint32_t* port, uint32_t* width);
  bool (*AlwaysFalse)();
  void (*DoNothing)();
  uint32_t (*GetEngineWord)();
  Stub Failing22[2];
  Stub NotAvailable24;
  EFI_STATUS (*Unsupported25[3])();
  // The outputs are optional.
  EFI_STATUS (*GetQuestionRange)(uint64_t key, uint64_t* firstWord, uint64_t* minimum, uint64_t* maximum);
};
static_assert(offsetof(SETUP_HOOK_PROTOCOL, RefreshVariables) == 9 * sizeof(void*));
static_assert(offsetof(SETUP_HOOK_PROTOCOL, GetTimerPort) == 18 * sizeof(void*));
static_assert(sizeof(SETUP_HOOK_PROTOCOL) == 29 * sizeof(void*));

enum SETUP_OPTION_OP : uint8_t {
  SETUP_OPTION_GET = 0,
  SETUP_OPTION_SET = 1,
};

// The form whose readings the advanced mode shows as cards.
inline constexpr uint16_t kStatusCardsFormId = 10789;

struct SETUP_FORM_LIST {
  uint16_t Count;
  uint16_t FormIds[31];
};

struct SETUP_ID_COLOR_ENTRY {
  uint16_t Index;
  uint16_t Id;
  uint8_t Color[4];
};

struct SETUP_OPTION_HELPER_PROTOCOL {
  EFI_STATUS (*GetEasyForms)(SETUP_FORM_LIST* forms);
  EFI_STATUS (*GetIdList6)(uint8_t* count, uint16_t* ids);
  EFI_STATUS (*GetPanelForms)(SETUP_FORM_LIST* forms);
  EFI_STATUS (*AccessFlag456)(const SETUP_OPTION_OP* op, uint8_t* sataEnabled);
  EFI_STATUS (*GetIdColorList)(uint8_t* count, SETUP_ID_COLOR_ENTRY* entries);
  EFI_STATUS (*ApplyPreset)(const SETUP_OPTION_OP* op, uint8_t* preset);
  EFI_STATUS (*MemoryProfile)(const SETUP_OPTION_OP* op, uint8_t* state, uint8_t* profile);
  EFI_STATUS (*MemoryOption)(const SETUP_OPTION_OP* op, uint8_t* state, uint16_t* index);
  EFI_STATUS (*ReturnTwo)(uint16_t* value);
};
static_assert(sizeof(SETUP_OPTION_HELPER_PROTOCOL) == 9 * sizeof(void*));

struct ENGINE_VARIABLE {
  void* Buffer;
  uint64_t Size;
};

struct BOOT_LEGACY_DEVICE {
  uint16_t Index;
  char16_t Name[51];
};
static_assert(sizeof(BOOT_LEGACY_DEVICE) == 104);

struct BOOT_OPTION_RECORD {
  static constexpr uint16_t kActive = 0x1;
  static constexpr uint16_t kHidden = 0x8;

  uint16_t OptionNumber;
  uint16_t Flags;
  const char16_t* Name;
  const EFI_DEVICE_PATH_PROTOCOL* DevicePath;
  uint64_t Reserved[4];
  uint16_t LegacyDeviceCount;  // of a BBS group
  const BOOT_LEGACY_DEVICE* LegacyDevices;
};
static_assert(offsetof(BOOT_OPTION_RECORD, LegacyDeviceCount) == 56);
static_assert(sizeof(BOOT_OPTION_RECORD) == 72);

// A boot-order entry holds the option number in its low byte; this one is to be skipped.
inline constexpr uint8_t kBootOrderSkippedEntry = 0xFF;

// Installed by the setup engine. What it points to is valid while setup is open; at other times the counts are 0.
struct BOOT_OPTION_LIST_PROTOCOL {
  uint32_t** VariableCount;
  ENGINE_VARIABLE** Variables;         // the working copies, indexed by ENGINE_STORE
  ENGINE_VARIABLE** BrowserVariables;  // the copies that the form browser's data access works on
  uint16_t** BootOrder;                // one entry for each option
  uint64_t* OptionCount;
  BOOT_OPTION_RECORD** Options;
  const char16_t* (*GetDisplayName)(const BOOT_OPTION_RECORD* option);  // not to be freed
  EFI_STATUS (*BootNow)(uint8_t option, bool immediately, uint64_t first, uint64_t second);
  uint8_t* Busy;
};

// The form browser's working copies of variables. EFI_NOT_FOUND for a variable that no open form uses.
struct BROWSER_DATA_PROTOCOL {
  EFI_STATUS (*GetData)(size_t* size, void* data, const EFI_GUID* vendor, const char16_t* name);
  EFI_STATUS (*SetData)(size_t size, const void* data, const EFI_GUID* vendor, const char16_t* name);
};
