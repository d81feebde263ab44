// The driver's view of the setup engine: its variable tables and boot options, and the form browser's working copies.
#pragma once

#include <span>

#include "lib/bytes.h"
#include "protocol/setup_services.h"

// Everything is empty until an engine has been bound.
struct EngineData {
  std::span<const ENGINE_VARIABLE> Variables;
  std::span<const ENGINE_VARIABLE> BrowserVariables;
  std::span<const BOOT_OPTION_RECORD> BootOptions;
  const BOOT_OPTION_LIST_PROTOCOL* Protocol = nullptr;

  // Empty for a variable that the engine does not have.
  MutableByteView Variable(size_t number) const;
};

const EngineData& Engine();
void SetupSvcBindEngineData();

inline MutableByteView ContentsOf(const ENGINE_VARIABLE& variable) {
  return MutableByteView::At(variable.Buffer, variable.Buffer != nullptr ? variable.Size : 0);
}

// The way to the working copies. While one exists, the engine's busy byte tells it who is using the browser.
class [[nodiscard]] BrowserAccess {
 public:
  BrowserAccess();
  BrowserAccess(const BrowserAccess&) = delete;
  BrowserAccess& operator=(const BrowserAccess&) = delete;
  ~BrowserAccess();

  // `size` goes in as the buffer's and comes out as the variable's.
  EFI_STATUS Read(const char16_t* name, const EFI_GUID& vendor, size_t& size, void* data) const;
  EFI_STATUS Write(const char16_t* name, const EFI_GUID& vendor, ByteView data) const;

 private:
  Result<BROWSER_DATA_PROTOCOL*> browser_;
  uint8_t* busy_ = nullptr;
  uint8_t wasBusy_ = 0;
};
