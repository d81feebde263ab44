// The tuning driver's entry point.
#include <memory>

#include "lib/protocols.h"
#include "tuning/driver.h"

namespace {

EFI_STATUS TuneDriverMain() {
  if (auto* running = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid)) {
    running->ModifyStatus(running, ~TUNE_STATUS_PRIMARY, 0);
    return EFI_SUCCESS;
  }

  Result<PoolPtr<TuneDriver>> record = PoolPtr<TuneDriver>::Allocate();
  if (!record) return EFI_UNSUPPORTED;
  TuneDriver& driver = *std::construct_at(record->Get());
  TuneConstructObject(driver);
  RETURN_IF_ERROR(TuneStart(driver));
  static_cast<void>(record->Release());
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() { return TuneDriverMain(); }
