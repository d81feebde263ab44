// Installs the services of the firmware core that every other module counts on, and passes on the board's theme.
#include "lib/module.h"
#include "platform/board/straps.h"
#include "platform/core/base/services.h"
#include "record/pcd_tokens.h"

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(InstallHobList());
  RETURN_IF_ERROR(InstallPcdDatabase());
  RETURN_IF_ERROR(InstallStatusCodes());
  RETURN_IF_ERROR(InstallFileVolume());
  RETURN_IF_ERROR(InstallAddressSpaces());
  RETURN_IF_ERROR(InstallFormSetPublisher());
  return PcdSet(PCD_THEME_NUMBER, ReadBoardConfig().ThemeNumber);
}
