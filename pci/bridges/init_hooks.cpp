#include "pci/bridges/init_hooks.h"

namespace {

// Each hook gets a parameter block of its own to scribble on.
EFI_STATUS CallHook(BOARD_PCI_INIT_HOOK_PROTOCOL& hooks, uint64_t number, PCI_INIT_HOOK_PARAMS params) {
  const BOARD_PCI_INIT_HOOK_PROTOCOL::Hook* table = &hooks.DefaultHook;
  return table[number](&hooks, &number, &params);
}

}  // namespace

EFI_STATUS PciCallBoardInitHooks(BOARD_PCI_INIT_HOOK_PROTOCOL* hooks, const BOARD_PCI_RECORD& board,
                                 const PCI_INIT_HOOK_PARAMS& params) {
  if (hooks == nullptr) return EFI_UNSUPPORTED;
  if (board.InitHook > hooks->HookCount) return EFI_INVALID_PARAMETER;
  const EFI_STATUS own = board.InitHook != 0 ? CallHook(*hooks, board.InitHook, params) : EFI_UNSUPPORTED;
  const EFI_STATUS common = CallHook(*hooks, 0, params);

  if (own == EFI_SUCCESS || common == EFI_SUCCESS) return EFI_SUCCESS;
  if (IsError(own) && own != EFI_UNSUPPORTED) return own;
  return IsError(common) ? common : EFI_UNSUPPORTED;
}
