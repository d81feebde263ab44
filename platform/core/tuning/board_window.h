// BOARD_WINDOW_PROTOCOL for the virtual board.
#pragma once

#include "uefi/base.h"

EFI_STATUS InstallBoardWindow();
