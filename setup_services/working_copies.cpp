#include "setup_services/working_copies.h"

#include "lib/variables.h"
#include "protocol/setup_engine/records.h"
#include "protocol/setup_services.h"
#include "record/setup_data.h"
#include "setup_services/engine_link.h"

namespace {

struct WorkingCopy {
  const char16_t* Name;
  EFI_GUID Vendor;
  MutableByteView Buffer;
  ByteView Contents = {};  // the part of the buffer that the last successful read filled
  // As the variable services' table of the firmware's own variables has them: a secret is for boot services only.
  uint32_t Attributes = VARIABLE_NV_BS_RT;
};

constinit uint8_t gSetup[sizeof(SETUP_DATA)] = {};
constinit uint8_t gPasswords[kPasswordVariableSize] = {};
constinit uint8_t gUsbSupport[49] = {};
constinit uint8_t gNetworkStack[14] = {};
constinit uint8_t gSecureBoot[7] = {};

constinit WorkingCopy SETUP_SVC_VARIABLE_TABLE[] = {
    {kSetupVariableName, gSetupVariableGuid, gSetup},
    {.Name = kPasswordVariableName,
     .Vendor = gPasswordVariableGuid,
     .Buffer = gPasswords,
     .Attributes = VARIABLE_NV_BS},
    {u"UsbSupport", gSetupVariableGuid, gUsbSupport},
    {u"NetworkStackVar", gNetworkStackVariableGuid, gNetworkStack},
    {u"SecureBootSetup", gSetupFormSetGuid, gSecureBoot},
};

// Set by a complete load and used up by an apply.
constinit bool gLoaded = false;

// The engine keeps these variables, such as the language, up to date by itself.
constexpr bool IsKeptByEngine(size_t number) {
  for (const size_t kept : {1, 3, 6, 9, 10, 13, 15}) {
    if (number == kept) return true;
  }
  return false;
}

}  // namespace

EFI_STATUS SetupSvcLoadBrowserVariables() {
  const BrowserAccess browser;
  EFI_STATUS result = EFI_SUCCESS;
  for (WorkingCopy& copy : SETUP_SVC_VARIABLE_TABLE) {
    size_t size = copy.Buffer.size();
    const EFI_STATUS status = browser.Read(copy.Name, copy.Vendor, size, copy.Buffer.data());
    if (!IsError(status)) copy.Contents = copy.Buffer.first(size);
    result |= status;
  }
  if (!IsError(result)) gLoaded = true;
  return result;
}

EFI_STATUS SetupSvcRefreshVariables() {
  const EngineData& engine = Engine();
  for (size_t number = 0; number < engine.Variables.size(); ++number) {
    if (!IsKeptByEngine(number)) CopyBytes(engine.Variable(number), ContentsOf(engine.BrowserVariables[number]));
  }
  return SetupSvcLoadBrowserVariables();
}

uint32_t SetupSvcApplyToBrowser() {
  // The passwords are in the engine's encoded form, which may contain zeros.
  if (const auto passwords = Engine().Variable(ENGINE_STORE_PASSWORDS).Slice(0, 2 * kEnginePasswordSize))
    CopyBytes(gPasswords, *passwords);

  const BrowserAccess browser;
  EFI_STATUS result = EFI_SUCCESS;
  if (std::exchange(gLoaded, false)) {
    for (const WorkingCopy& copy : SETUP_SVC_VARIABLE_TABLE)
      result |= browser.Write(copy.Name, copy.Vendor, copy.Contents);
  }
  return static_cast<uint32_t>(result);
}

uint32_t SetupSvcSaveVariables() {
  EFI_STATUS result = EFI_SUCCESS;
  for (const WorkingCopy& copy : SETUP_SVC_VARIABLE_TABLE) {
    // Storing a buffer that was never filled would wipe the user's settings.
    result |=
        copy.Contents.empty() ? EFI_NOT_READY : WriteVariable(copy.Name, copy.Vendor, copy.Attributes, copy.Contents);
  }
  return static_cast<uint32_t>(result);
}

EFI_STATUS SetupSvcKeepPasswords() {
  const Result<PoolBytes> stored = ReadVariableBytes(kPasswordVariableName, gPasswordVariableGuid);
  if (stored.Status() != EFI_NOT_FOUND) return stored.Status();
  constexpr uint8_t kNoPasswords[kPasswordVariableSize] = {};
  return WriteVariable(kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, kNoPasswords);
}
