// Lets the board adjust a bridge record while it is built.
#pragma once

#include "protocol/board_pci.h"

// Runs the board record's own hook and then the default one. EFI_UNSUPPORTED when both decline or there are no hooks.
EFI_STATUS PciCallBoardInitHooks(BOARD_PCI_INIT_HOOK_PROTOCOL* hooks, const BOARD_PCI_RECORD& board,
                                 const PCI_INIT_HOOK_PARAMS& params);
