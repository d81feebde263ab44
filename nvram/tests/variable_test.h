// The fixture of the variable tests: a machine that is off until Boot, and short ways to use its variable services.
#pragma once

#include <gmock/gmock.h>

#include "lib/variables.h"
#include "nvram/tests/store_bytes.h"
#include "nvram/variable_guids.h"
#include "record/nvram_location.h"
#include "record/setup_data.h"
#include "tests/harness/machine.h"

using testing::AnyOf, testing::Contains, testing::ElementsAre, testing::Ne, testing::Optional, testing::SizeIs,
    testing::UnorderedElementsAre;

inline constexpr EFI_GUID kVendor = Guid("5A0F3C1E-7B2D-4E69-9C84-1D3F5B7A9E20");

// State bytes as the flash holds them.
inline constexpr uint8_t kHeaderOnly = 0xFC;
inline constexpr uint8_t kNeverUsed = 0xF8;
inline constexpr uint8_t kInUse = 0xF0;
inline constexpr uint8_t kReplaced = 0xE0;
inline constexpr uint8_t kRetired = 0xC0;

using Variables = std::map<std::u16string, Bytes>;

// A variable of any vendor as a caller sees it.
struct StoredVariable {
  uint32_t Attributes;
  Bytes Value;
  bool operator==(const StoredVariable&) const = default;
};
using AllVariables = std::map<std::pair<std::u16string, std::string>, StoredVariable>;
inline void PrintTo(const StoredVariable& variable, std::ostream* out) {
  *out << "attributes " << variable.Attributes << ", " << variable.Value.size() << " bytes";
}

std::u16string Numbered(std::u16string_view stem, int number);

enum class Drivers : uint8_t { RuntimeOnly, WithSmm };

// As a hook before the runtime driver: from then on the values of every status code reported go into the list.
void RecordStatusCodes(NVRAM_LOCATION_HOB&);
std::vector<uint32_t>& ReportedStatusCodes();

class VariableTest : public testing::Test {
 protected:
  enum StoreArea : uint8_t { kMain, kBackup };
  using FlashContents = std::pair<Bytes, Bytes>;

  explicit VariableTest(Drivers drivers = Drivers::RuntimeOnly);

  void Boot(uint32_t locationFlags = 0);
  // Ends boot services and moves runtime memory, taking its old addresses away.
  void EnterRuntime();

  template <typename Service, typename... Arguments>
  EFI_STATUS Call(Service service, Arguments... arguments) {
    return machine_.Call([&] { return service(arguments...); });
  }

  EFI_STATUS Set(const char16_t* name, const Bytes& value, uint32_t attributes = VARIABLE_NV_BS_RT,
                 const EFI_GUID& guid = kVendor);
  EFI_STATUS SetGlobal(const char16_t* name, const Bytes& value);
  EFI_STATUS Delete(const char16_t* name, const EFI_GUID& guid = kVendor);
  // Empty when the variable does not exist; any other error fails the test.
  std::optional<Bytes> Get(const char16_t* name, const EFI_GUID& guid = kVendor);
  std::optional<Bytes> GetGlobal(const char16_t* name) { return Get(name, gEfiGlobalVariableGuid); }
  uint32_t AttributesOf(const char16_t* name, const EFI_GUID& guid = kVendor);
  // In the order of enumeration.
  std::vector<std::u16string> Names(const EFI_GUID& guid);
  Variables VendorVariables();
  // Every non-volatile variable of every GUID, but for the monotonic counter, which moves at every start.
  AllVariables NonVolatileVariables();
  // Rewrites a variable of its own until the copies have swapped.
  void ForceCompaction();

  MutableByteView Area(StoreArea area);
  uint8_t StoredState(StoreArea area);
  MutableByteView CurrentArea() { return Area(StoredState(kMain) == kInUse ? kMain : kBackup); }
  // Fills an area with a store that has some defaults and then `records`, whose GUID index 0 is kVendor.
  void Install(StoreArea area, const Bytes& records, const Frame& frame = {});
  FlashContents SaveFlash();
  void RestoreFlash(const FlashContents& contents);

  // An action on the flash run to its end: how many flash operations it took, and the variables at the next start.
  struct FlashRun {
    size_t Operations;
    AllVariables After;
  };
  FlashRun RunWhole(const std::function<void()>& act);
  // The same action with the power cut in one of its operations, that many bytes in; the variables at the next start.
  AllVariables RunCut(const std::function<void()>& act, size_t operation, size_t bytesDone);

  // Runs at every boot just before the runtime driver is loaded.
  std::function<void(NVRAM_LOCATION_HOB&)> beforeDriver_;
  std::function<void()> beforeSmmDriver_;
  std::function<void()> beforeCrypto_;
  uint32_t locationFlags_ = 0;
  Machine machine_;
};
