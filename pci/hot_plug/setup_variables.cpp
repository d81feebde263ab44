#include "pci/hot_plug/setup_variables.h"

#include "lib/print.h"
#include "lib/variables.h"
#include "pci/bridges/board_table.h"
#include "record/setup_data.h"

namespace {

using VariableName = std::array<char16_t, 40>;

VariableName PciMakeDeviceVariableName(std::u16string_view format, const BOARD_PCI_RECORD& device) {
  VariableName name;
  Print(name, format, PciGetBoardRecordIndex(device));
  return name;
}

// A variable that cannot be read counts as the defaults. Only one that is missing or too long is stored anew: another
// failure may pass, and the variable may still hold what its owner set.
template <typename Record>
Result<Record> ReadOrCreate(const char16_t* name, const Record& defaults) {
  Record record = defaults;
  const EFI_STATUS status = ReadVariableInto(name, gPciDeviceSetupGuid, MutableBytesOf(record)).Status();
  if (status == EFI_NOT_FOUND || status == EFI_BUFFER_TOO_SMALL)
    RETURN_IF_ERROR(WriteVariable(name, gPciDeviceSetupGuid, VARIABLE_NV_BS, BytesOf(defaults)));
  return IsError(status) ? defaults : record;
}

}  // namespace

Result<PCI_COMMON> PciReadCommonSetup() {
  const PCI_COMMON common = ReadOrCreate(kPciCommonVariableName, PCI_COMMON{}).ValueOr({});
  SETUP_DATA setup;
  RETURN_IF_ERROR(ReadVariableInto(kSetupVariableName, gSetupVariableGuid, MutableBytesOf(setup)).Status());
  return common;
}

Result<PCI_DEVICE_SETUP> PciReadDeviceSetup(const BOARD_PCI_RECORD& device) {
  return ReadOrCreate(PciMakeDeviceVariableName(u"PCI_DEV_%X_PCI", device).data(), PCI_DEVICE_SETUP{});
}

Result<PCI_HOT_PLUG_PADDING> PciAccessHotPlugPadding(const BOARD_PCI_RECORD& device,
                                                     const PCI_HOT_PLUG_PADDING& defaults) {
  return ReadOrCreate(PciMakeDeviceVariableName(u"PCI_DEV_%X_HTP", device).data(), defaults);
}
