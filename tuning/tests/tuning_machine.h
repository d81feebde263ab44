// A machine and shorthand for its tuning protocol.
#pragma once

#include <optional>

#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/tune.h"
#include "tests/harness/machine.h"

class TuningMachine : public Machine {
 public:
  using Machine::Machine;

  TUNE_PROTOCOL& Tune() const { return *FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid); }

  template <typename Model>
  Model& Chip() const {
    return Board().Get<Model>();
  }

  // Stores the default "Setup" with some changes.
  template <typename Edit>
  void StoreSetup(Edit edit) {
    SETUP_DATA setup = DefaultSetupData();
    edit(setup);
    ASSERT_EQ(WriteVariable(kSetupVariableName, gSetupVariableGuid, VARIABLE_NV_BS_RT, BytesOf(setup)), EFI_SUCCESS);
  }

  template <typename Edit>
  void BootWithSetup(Edit edit) {
    StoreSetup(edit);
    PowerCycle();
  }

  // Both answer nothing when the slot fails.
  std::optional<uint32_t> Voltage(TUNE_VOLTAGE_ID id) { return CallVoltage(Tune().Voltage.GetItem, {id, 0}); }
  std::optional<uint32_t> SetVoltage(TUNE_VOLTAGE_ID id, uint32_t value) {
    return CallVoltage(Tune().Voltage.SetItem, {id, value});
  }

  EFI_STATUS ApplyVoltages(TUNE_APPLY_MODE mode = TUNE_APPLY_ALL) {
    const TUNE_APPLY_CONTEXT context{0, mode};
    return Call([&] { return Tune().Voltage.ApplySetup(&Tune(), &context); });
  }

  // The argument goes in as both index and value.
  std::optional<TUNE_QUERY_REQUEST> Query(uint32_t key, TUNE_QUERY_CODE code, uint32_t argument = 0,
                                          const char16_t* text = nullptr) const {
    TUNE_QUERY_REQUEST request{};
    request.Key = key;
    request.Code = code;
    request.Index = request.Value = argument;
    request.InputText = text;
    if (Tune().Query.Item(&Tune(), &request) != EFI_SUCCESS) return std::nullopt;
    return request;
  }

 private:
  std::optional<uint32_t> CallVoltage(TUNE_SLOT<TUNE_VOLTAGE_REQUEST*> slot, TUNE_VOLTAGE_REQUEST request) {
    if (Call([&] { return slot(&Tune(), &request); }) != EFI_SUCCESS) return std::nullopt;
    return request.Value;
  }
};
