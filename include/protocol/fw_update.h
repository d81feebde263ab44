// The firmware update driver: opening the update page, and the jobs that an update tool steps through.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gFwUpdateLaunchProtocolGuid = Guid("F7C698D1-E891-45DE-AA76-4DA44E92780B");
inline constexpr EFI_GUID gFwUpdateBackendProtocolGuid = Guid("BA37E20C-5364-45AE-8724-54138CEED476");
inline constexpr EFI_GUID gFwUpdateHiiPackageListGuid = Guid("D20D5C9F-0FA1-42F9-989E-C5C42F66E5B4");
inline constexpr EFI_GUID gKeepDmiVariableGuid = Guid("CF4E1174-ACD6-408C-BBA2-C2C5D731485A");
inline constexpr EFI_GUID gNoIdVariableGuid = Guid("83E13EFD-08F5-427F-B77F-5332234EB904");

// Without a graphical setup these do nothing.
struct FW_UPDATE_LAUNCH_PROTOCOL {
  void (*OpenPage)();
  void (*OpenPageDefault)();
  void (*OpenPageWithImage)(void* image, uint32_t size);
  void (*OpenPageWithPath)(const char16_t* path);
};

// Strings of the setup engine's package. The driver writes the messages and the lines.
enum FW_UPDATE_ENGINE_STRING : uint16_t {
  FW_STR_VERSION_LABEL = 15,
  FW_STR_DATE_LABEL = 17,
  FW_STR_MODEL_LABEL = 106,
  FW_STR_TITLE = 2721,
  FW_STR_UPDATE_BUTTON = 2723,
  FW_STR_SAVE_BUTTON = 2724,
  FW_STR_EXIT_BUTTON = 2725,
  FW_STR_ERROR_MESSAGE = 2726,
  FW_STR_PROGRESS_MESSAGE = 2727,
  FW_STR_CHECKSUM_LABEL = 2728,
  FW_STR_NOTICE = 2729,
  FW_STR_POWER_OFF_BUTTON = 2730,
  FW_STR_REBOOT_BUTTON = 2731,
  FW_STR_START_BUTTON = 2732,
  FW_STR_CANCEL_BUTTON = 2733,
  FW_STR_FLASH_MODEL_LINE = 2736,
  FW_STR_FLASH_VERSION_LINE = 2737,
  FW_STR_FLASH_DATE_LINE = 2738,
  FW_STR_FLASH_PART_LINE = 2739,
  FW_STR_FILE_MODEL_LINE = 2740,
  FW_STR_FILE_VERSION_LINE = 2741,
  FW_STR_FILE_DATE_LINE = 2742,
  FW_STR_FILE_CHECKSUM_LINE = 2743,
  FW_STR_PART_LABEL = 2744,
};

enum class FW_UPDATE_ACTION : uint8_t { Update = 0, Save = 2, Exit, PowerOff, Reboot, Start, Cancel };

struct FW_UPDATE_BUTTON {
  FW_UPDATE_ACTION Action;
  uint8_t Reserved;
  uint16_t StringId;
};
static_assert(sizeof(FW_UPDATE_BUTTON) == 4);

// The lists stay the driver's.
struct FW_UPDATE_PAGE {
  uint16_t TitleId;
  uint8_t LineCount;
  const uint16_t* Lines;  // 0 is an empty line
  uint8_t ButtonCount;
  const FW_UPDATE_BUTTON* Buttons;
};
static_assert(sizeof(FW_UPDATE_PAGE) == 32);

struct FW_UPDATE_CONTEXT {
  void* ImageBuffer;  // the new image, which verifying changes; or room for the running firmware
  uint64_t ImageSize;
  uint32_t TotalUnits;
  uint32_t CurrentUnit;
  uint16_t MessageId;  // the engine string that now holds Message
  char16_t Message[256];
  EFI_STATUS LastStatus;
};
static_assert(offsetof(FW_UPDATE_CONTEXT, LastStatus) == 544);

// Prepare counts the units, each Step runs one until CurrentUnit reaches TotalUnits, and Finish ends the job. A unit
// that failed runs again at the next Step.
struct FW_UPDATE_JOB {
  EFI_STATUS (*Prepare)(FW_UPDATE_CONTEXT* context);
  EFI_STATUS (*Step)(FW_UPDATE_CONTEXT* context);
  EFI_STATUS (*Finish)(FW_UPDATE_CONTEXT* context);
};

// The values of "NoId".
enum class FW_ID_CHECK : uint8_t { Whole = 0, Family = 1, None = 2 };

struct FW_UPDATE_BACKEND_PROTOCOL {
  EFI_STATUS (*GetMainPage)(FW_UPDATE_PAGE* page);
  bool (*AlwaysFalse)();
  void (*ColdReset)();
  void (*PowerOff)();
  void (*Nop4)();
  EFI_STATUS (*GetFilePage)(FW_UPDATE_PAGE* page);
  EFI_STATUS (*GetNoticePage)(FW_UPDATE_PAGE* page);
  FW_UPDATE_JOB Verify;
  FW_UPDATE_JOB Write;  // only of the image that was last verified
  FW_UPDATE_JOB Save;
  FW_UPDATE_JOB Reboot;
  // A dry run. Set it after Verify.Prepare; it lasts only for an image that allows it.
  uint8_t (*GetNoWrite)();
  void (*SetNoWrite)(uint8_t value);
  bool (*CallBoardHook)();
  void (*Nop22)();
  EFI_STATUS (*SetKeepDmi)(uint8_t value);
  EFI_STATUS (*SetNoId)(FW_ID_CHECK value);
};
static_assert(sizeof(FW_UPDATE_BACKEND_PROTOCOL) == 25 * sizeof(void*));

// The board's, for FW_UPDATE_BACKEND_PROTOCOL::CallBoardHook.
inline constexpr EFI_GUID gFwUpdateBoardHookProtocolGuid = Guid("73212BFD-FB9C-492B-BAD6-0114B39BAB35");

struct FW_UPDATE_BOARD_HOOK_PROTOCOL {
  void* Reserved[4];
  void (*OnUpdate)();
};
