// ENGINE_ITEM_FLASH_SERVICE: what the firmware update page drives. A job advances only while it is polled.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

using FLASH_JOB = uint64_t;  // 0 is none

enum class FLASH_IMAGE : uint32_t { Current = 0, Chosen = 1 };

enum class FLASH_JOB_STATE : int32_t {
  Failed = -1,
  Verifying = 0,
  Verified = 1,  // polling on starts the write
  Working = 2,
  Finished = 5,
  SaveDataReady = 6,
};

inline constexpr uint32_t kFlashInfoLines = 16;
inline constexpr size_t kFlashInfoDetailSize = 68;

struct ENGINE_FLASH_SERVICE {
  // The counts come in as the room of the lists. Fails when the service cannot work.
  EFI_STATUS (*Describe)(FLASH_IMAGE image, TextRef* title, TextRef* lines, uint32_t* lineCount, void* detail,
                         TextRef* actions, uint32_t* actionCount);
  // The image must outlive the job, and is changed by it.
  FLASH_JOB (*StartUpdate)(void* image, size_t size);
  FLASH_JOB (*StartSave)();
  void (*EndJob)(FLASH_JOB job);
  void (*Reboot)(bool applyCapsule);
  FLASH_JOB_STATE (*Poll)(FLASH_JOB job);
  uint32_t (*GetProgress)(FLASH_JOB job);  // in hundredths of a percent
  uint32_t (*GetMessage)(FLASH_JOB job);   // a string id: what it is doing, or why it failed
  size_t (*GetSavedImage)(FLASH_JOB job, const void** image);
  void* Reserved9[2];
  uint8_t (*GetVerifyResult)(FLASH_JOB job);
  void (*SetMode)(FLASH_JOB job, bool isMode0, bool isMode2);
  bool (*HasBackupFlash)();
  void (*SetUpdateBackup)(bool update);
  bool (*ContinuesAfterRestart)();
  void (*RememberPath)(const char16_t* path, size_t characters);  // with the terminator
  void (*SetKeepDmi)(bool keep);
  void (*NameFile)(const char16_t* path);
  void (*ReportNoFile)();
};
static_assert(sizeof(ENGINE_FLASH_SERVICE) == 20 * sizeof(void*));
