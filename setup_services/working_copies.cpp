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
  // Only for a variable that is kept from the operating system.
  const char16_t* Spare = nullptr;
};

constexpr KeptVariable kPasswords = {kPasswordVariableName, kPasswordSpareName, gPasswordVariableGuid};

constinit uint8_t gSetup[sizeof(SETUP_DATA)] = {};
constinit uint8_t gPasswords[kPasswordVariableSize] = {};
constinit uint8_t gUsbSupport[49] = {};
constinit uint8_t gNetworkStack[14] = {};
constinit uint8_t gSecureBoot[7] = {};

constinit WorkingCopy SETUP_SVC_VARIABLE_TABLE[] = {
    {kSetupVariableName, gSetupVariableGuid, gSetup},
    {.Name = kPasswords.Name, .Vendor = kPasswords.Vendor, .Buffer = gPasswords, .Spare = kPasswords.Spare},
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
    if (copy.Contents.empty()) {
      result |= EFI_NOT_READY;
    } else if (copy.Spare != nullptr) {
      result |= WriteKeptVariable({copy.Name, copy.Spare, copy.Vendor}, copy.Contents);
    } else {
      result |= WriteVariable(copy.Name, copy.Vendor, VARIABLE_NV_BS_RT, copy.Contents);
    }
  }
  return static_cast<uint32_t>(result);
}

EFI_STATUS SetupSvcKeepPasswords() {
  RETURN_IF_ERROR(FinishKeptVariable(kPasswords));
  uint32_t attributes = 0;
  const Result<PoolBytes> stored = ReadVariableBytes(kPasswords.Name, kPasswords.Vendor, &attributes);
  if (stored.Status() == EFI_NOT_FOUND) {
    constexpr uint8_t kNoPasswords[kPasswordVariableSize] = {};
    return WriteVariable(kPasswords.Name, kPasswords.Vendor, VARIABLE_NV_BS, kNoPasswords);
  }
  if (!stored || attributes == VARIABLE_NV_BS) return stored.Status();
  return WriteKeptVariable(kPasswords, stored->Bytes());
}
