// Starts the store core on damaged flash. Whatever it makes of it, it must agree with itself: every listed variable
// reads the same with and without the index, a write changes only its own variable, and a restart changes none.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz/variables/contents.h"
#include "lib/variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/store/name_index.h"
#include "nvram/tests/bare_core.h"
#include "nvram/variable_guids.h"

namespace {

void Set(const char16_t* name, const EFI_GUID& guid, ByteView value) {
  Require(NvramSetVariableCore({name, &guid, VARIABLE_NV_BS_RT, value.size(), value.data()}) == EFI_SUCCESS);
}

// A healthy store with a chain, a wide name, a deleted variable and an overlay, for the input to damage.
Bytes HealthyFlash() {
  BareCore core;
  core.Start();
  Set(u"Default", kVendor, Bytes(6, 1));
  const NVRAM_STORE_DESCRIPTOR& store = *gNvramState.NvStore;
  Bytes defaults(store.RecordArea(), store.UsedEnd);
  defaults.insert(defaults.end(), store.GuidTableTop, store.GuidTableTop + sizeof(EFI_GUID));
  Set(u"StdDefaults", gNvramDefaultsGuid, defaults);
  Set(u"MfgDefaults", gNvramDefaultsGuid, defaults);
  for (uint8_t version = 1; version <= 3; ++version) Set(u"Chain", kVendor, Bytes(version, version));
  Set(u"Wide\u4E16", kVendor, Bytes(2, 2));
  Set(u"Default", kVendor, {});
  return BareCore::Flash;
}

// Only the two ends of an area hold anything, so that is where the damage goes.
void Damage(Bytes& flash, FuzzedDataProvider& input) {
  constexpr size_t kReach = 512;
  while (input.remaining_bytes() > 0) {
    const size_t area = input.ConsumeBool() ? BareCore::kAreaSize : 0;
    const size_t distance = input.ConsumeIntegralInRange<size_t>(0, kReach);
    const size_t offset = area + (input.ConsumeBool() ? BareCore::kAreaSize - 1 - distance : distance);
    const Bytes patch = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(1, 64));
    CopyBytes(MutableByteView(flash).subspan(offset), patch);
  }
}

// A damaged link can join two chains, and no reader could tell. Their variables then change together.
bool SharesItsValue(const char16_t* name, const Contents& contents) {
  const NvarRecord last = NvramFindVariable(name, kVendor).Last;
  return std::ranges::count_if(contents, [&](const auto& entry) {
           const auto& [otherName, guid] = entry.first;
           return NvramFindVariable(otherName.c_str(), std::bit_cast<EFI_GUID>(guid)).Last == last;
         }) > 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Bytes healthy = HealthyFlash();
  FuzzedDataProvider input(data, size);
  const uint32_t overlayOrder = input.PickValueInArray<uint32_t>({0, 1, 4, 5});
  const char16_t* name = input.PickValueInArray({u"Chain", u"New"});
  BareCore core;
  BareCore::Flash = healthy;
  Damage(BareCore::Flash, input);

  Require(core.Start(overlayOrder) == EFI_SUCCESS);
  Contents expected = ReadEverything();
  if (SharesItsValue(name, expected)) return 0;

  const Bytes value(9, 9);
  if (NvramSetVariableCore({name, &kVendor, VARIABLE_NV_BS_RT, value.size(), value.data()}) == EFI_SUCCESS &&
      !NvramFindVariable(name, kVendor).Head.Store().IsOverlay()) {
    expected[KeyOf(name, kVendor)] = value;
  }
  Require(ReadEverything() == expected);
  NvramIndexDrop();
  Require(ReadEverything() == expected);
  Require(core.Start(overlayOrder) == EFI_SUCCESS);
  Require(ReadEverything() == expected);
  return 0;
}
