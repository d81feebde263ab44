// Both stores get the same variables, with the names and sizes that the hosted benchmarks use. A round reads each of
// them once; the figure is the median round's time per read, which leaves out rounds that a timer interrupt lengthened.
#include "platform/emulated/variable_bench.h"

#include <algorithm>

#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/pool.h"
#include "lib/print.h"
#include "lib/variables.h"
#include "platform/emulated/stick.h"

namespace {

constexpr EFI_GUID kVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");
constexpr size_t kVariables = 100;
constexpr size_t kValueSize = 32;
constexpr size_t kNameLength = 16;
constexpr size_t kRounds = 301;
constexpr size_t kCalibrationMicroseconds = 100000;
constexpr uint64_t kPicosecondsPerMicrosecond = 1000000;

using stick::Say;

struct Store {
  std::u16string_view Name;
  EFI_GET_VARIABLE Get;
  EFI_SET_VARIABLE Set;
};

// "AVar0", "BVar1", ... "VVar99".
void VariableName(size_t index, std::span<char16_t> name) {
  Print(name, u"%cVar%u", static_cast<char16_t>(u'A' + index % 26), index);
}

EFI_STATUS Fill(const Store& store) {
  uint8_t value[kValueSize] = {};
  for (size_t i = 0; i < kVariables; ++i) {
    char16_t name[kNameLength];
    VariableName(i, name);
    value[0] = static_cast<uint8_t>(i);
    RETURN_IF_ERROR(store.Set(name, &kVendor, VARIABLE_NV_BS_RT, sizeof value, value));
  }
  return EFI_SUCCESS;
}

// The ticks of one round, per read.
Result<uint64_t> Round(const Store& store) {
  uint64_t ticks = 0;
  for (size_t i = 0; i < kVariables; ++i) {
    char16_t name[kNameLength];
    VariableName(i, name);
    uint8_t value[kValueSize];
    size_t size = sizeof value;
    const uint64_t start = ReadTsc();
    const EFI_STATUS status = store.Get(name, &kVendor, nullptr, &size, value);
    ticks += ReadTsc() - start;
    RETURN_IF_ERROR(status);
    if (size != sizeof value || value[0] != static_cast<uint8_t>(i)) return Fail(EFI_VOLUME_CORRUPTED);
  }
  return ticks / kVariables;
}

Result<uint64_t> MedianRead(const Store& store) {
  PoolArray rounds = TRY(PoolArray<uint64_t>::Allocate(kRounds));
  for (uint64_t& ticks : rounds) ticks = TRY(Round(store));
  std::ranges::nth_element(rounds, rounds.begin() + kRounds / 2);
  return rounds[kRounds / 2];
}

uint64_t TicksPerMicrosecond() {
  const uint64_t start = ReadTsc();
  gBS->Stall(kCalibrationMicroseconds);
  return std::max<uint64_t>((ReadTsc() - start) / kCalibrationMicroseconds, 1);
}

}  // namespace

FirmwareVariables KeepFirmwareVariables() { return {gRT->GetVariable, gRT->SetVariable}; }

EFI_STATUS CompareGetVariable(const FirmwareVariables& firmware) {
  const Store stores[] = {{u"firmware", firmware.Get, firmware.Set}, {u"ours", gRT->GetVariable, gRT->SetVariable}};
  if (stores[0].Get == stores[1].Get) return EFI_NOT_STARTED;  // our driver did not take over
  for (const Store& store : stores) RETURN_IF_ERROR(Fill(store));
  const uint64_t perMicrosecond = TicksPerMicrosecond();
  for (const Store& store : stores) {
    const uint64_t ticks = TRY(MedianRead(store));
    Say(u"Bench: GetVariable %s %u variables %lu ticks %lu ps", store.Name, kVariables, ticks,
        ticks * kPicosecondsPerMicrosecond / perMicrosecond);
  }
  return EFI_SUCCESS;
}
