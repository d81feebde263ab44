#include "tuning/voltage/backends/backend.h"

namespace {

constexpr TUNE_BACKEND kNullBackend{
    .Read = [](Transfer&, const TUNE_REG_FIELD&) { return EFI_SUCCESS; },
    .Get = [](Transfer&, const TUNE_REG_FIELD&) { return 0U; },
    .Set = [](Transfer&, const TUNE_REG_FIELD&, uint32_t) { return EFI_SUCCESS; },
    .Write = [](Transfer&, const TUNE_REG_FIELD&) { return EFI_SUCCESS; },
};

struct BackendRow {
  BusType Bus;
  const TUNE_BACKEND* Backend;
};

// In the order of initialisation.
constexpr BackendRow kBackends[] = {
    {BusType::kSuperIo, &TuneSioBackend},
    {BusType::kFchGpio, &TuneFchGpioBackend},
    {BusType::kGpioBlock, &TuneGpioBlockBackend},
    {BusType::kSuperIo2, &TuneSio2Backend},
    {BusType::kRegulator, &TuneVrBackend},
    {BusType::kPmic, &TunePmicBackend},
    {BusType::kRailDevice, &TuneSmbusDeviceBackend},
    {BusType::kNull, &kNullBackend},
    {BusType::kNullAlternate, &kNullBackend},
};

}  // namespace

const TUNE_BACKEND* TuneBackendFor(BusType bus) {
  for (const BackendRow& row : kBackends) {
    if (row.Bus == bus) return row.Backend;
  }
  return nullptr;
}

void TuneInitBackends(TuneDriver& driver) {
  for (const BackendRow& row : kBackends) {
    if (row.Backend->Init != nullptr) row.Backend->Init(driver);
  }
}
