// What can be closed to change at ready-to-lock: locks, properties, policies and the memory overwrite request.

#include "lib/protocols.h"
#include "nvram/tests/smm_test.h"
#include "protocol/nvram_update.h"
#include "uefi/variable_policy.h"

namespace {

class Locks : public SmmTest {
 protected:
  void SetUp() override { Boot(); }

  EFI_STATUS RequestLock(const char16_t* name, const EFI_GUID& guid = kVendor) {
    const auto* lock = FindProtocol<EDKII_VARIABLE_LOCK_PROTOCOL>(gEdkiiVariableLockProtocolGuid);
    return Call(lock->RequestToLock, lock, name, &guid);
  }

  static const EDKII_VARIABLE_POLICY_PROTOCOL& Policies() {
    return *FindProtocol<EDKII_VARIABLE_POLICY_PROTOCOL>(gEdkiiVariablePolicyProtocolGuid);
  }

  static Bytes Policy(const Bytes& name, VARIABLE_POLICY_LOCK_TYPE lock, uint32_t maxSize = 100,
                      const Bytes& trigger = {}) {
    const auto offset = static_cast<uint16_t>(44 + trigger.size());
    return Raw(VARIABLE_POLICY_ENTRY{.Version = 0x10000,
                                     .Size = static_cast<uint16_t>(offset + name.size()),
                                     .OffsetToName = offset,
                                     .Namespace = kVendor,
                                     .MaxSize = maxSize,
                                     .LockPolicyType = lock}) +
           trigger + name;
  }

  EFI_STATUS Register(const Bytes& policy) {
    return Call(Policies().RegisterVariablePolicy, reinterpret_cast<const VARIABLE_POLICY_ENTRY*>(policy.data()));
  }
};

TEST_F(Locks, ALockBitesAtReadyToLock) {
  EXPECT_EQ(RequestLock(u"Foo"), EFI_SUCCESS);
  EXPECT_EQ(RequestLock(u"Foo"), EFI_SUCCESS);
  EXPECT_EQ(RequestLock(u""), EFI_INVALID_PARAMETER);
  ASSERT_EQ(Register(Policy(Raw(u"Open"), VARIABLE_POLICY_TYPE_NO_LOCK)), EFI_SUCCESS);
  EXPECT_EQ(RequestLock(u"Open"), EFI_ACCESS_DENIED);
  EXPECT_EQ(Set(u"Foo", {1}), EFI_SUCCESS);

  machine_.ReadyToBoot();
  EXPECT_EQ(Set(u"Foo", {2}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Delete(u"Foo"), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Get(u"Foo"), Bytes{1});
  EXPECT_EQ(RequestLock(u"Bar"), EFI_ACCESS_DENIED);
  EXPECT_EQ(Call(Policies().DisableVariablePolicy), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(u"Bar", {1}), EFI_SUCCESS);
}

TEST_F(Locks, NewDefaultsAreNoWayAroundALock) {
  const auto defaults = [](uint8_t locked, uint8_t open) {
    return BareImage(HeadRecord("Locked", {locked}) + HeadRecord("Open", {open}), {kVendor});
  };
  std::ranges::fill(Area(kBackup), 0xFF);
  Install(kMain, {});
  Boot();
  ASSERT_EQ(Set(u"MfgDefaults", defaults(1, 1), VARIABLE_NV_BS, gNvramDefaultsGuid), EFI_SUCCESS);
  ASSERT_EQ(RequestLock(u"Locked"), EFI_SUCCESS);
  machine_.ReadyToBoot();
  EXPECT_EQ(Set(u"MfgDefaults", defaults(2, 1), VARIABLE_NV_BS, gNvramDefaultsGuid), EFI_ACCESS_DENIED);
  EXPECT_EQ(Set(u"MfgDefaults", defaults(1, 2), VARIABLE_NV_BS, gNvramDefaultsGuid), EFI_SUCCESS);
}

TEST_F(Locks, AReadOnlyPropertyBindsAllButSmmItself) {
  const auto* check = FindProtocol<EDKII_VAR_CHECK_PROTOCOL>(gEdkiiVarCheckProtocolGuid);
  const VAR_CHECK_VARIABLE_PROPERTY property = {1, VAR_CHECK_VARIABLE_PROPERTY_READ_ONLY, VARIABLE_NV_BS_RT, 1, 2};
  ASSERT_EQ(Call(check->VariablePropertySet, u"Foo", &kVendor, &property), EFI_SUCCESS);
  machine_.ReadyToBoot();

  EXPECT_EQ(Set(u"Foo", {1}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(SetInSmm(u"Foo", {1}), EFI_SUCCESS);
  EXPECT_EQ(SetInSmm(u"Foo", {1, 2, 3}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetInSmm(u"Foo", {2}, kMessageGuid), EFI_WRITE_PROTECTED);

  VAR_CHECK_VARIABLE_PROPERTY found{};
  EXPECT_EQ(Call(check->VariablePropertyGet, u"Foo", &kVendor, &found), EFI_SUCCESS);
  EXPECT_EQ(Raw(found), Raw(property));
  EXPECT_EQ(Call(check->VariablePropertyGet, u"Bar", &kVendor, &found), EFI_NOT_FOUND);
  EXPECT_EQ(Call(check->VariablePropertySet, u"Bar", &kVendor, &property), EFI_ACCESS_DENIED);
  EXPECT_EQ(Send(Raw(0xC000000000000007) + Raw(kVendor) + Raw(uint64_t{4}) + Raw(property) + Raw(u"B")),
            EFI_ACCESS_DENIED);
}

TEST_F(Locks, TheClosestPolicyDecides) {
  const Bytes policies[] = {
      Policy({}, VARIABLE_POLICY_TYPE_NO_LOCK, 2),
      Policy(Raw(u"Slot##"), VARIABLE_POLICY_TYPE_LOCK_ON_CREATE),
      Policy(Raw(u"Slot0A"), VARIABLE_POLICY_TYPE_LOCK_ON_VAR_STATE, 100, Raw(kVendor) + Bytes{1, 0} + Raw(u"Done")),
  };
  for (const Bytes& policy : policies) ASSERT_EQ(Register(policy), EFI_SUCCESS);
  EXPECT_EQ(Register(policies[1]), EFI_ALREADY_STARTED);
  EXPECT_EQ(Register(Policy({'A', 0}, VARIABLE_POLICY_TYPE_LOCK_NOW)), EFI_INVALID_PARAMETER);

  uint32_t size = 0;
  ASSERT_EQ(Call(Policies().DumpVariablePolicy, nullptr, &size), EFI_BUFFER_TOO_SMALL);
  Bytes dump(size);
  ASSERT_EQ(Call(Policies().DumpVariablePolicy, dump.data(), &size), EFI_SUCCESS);
  EXPECT_NE(Find(dump, policies[0] + policies[1] + policies[2]), nullptr);

  machine_.ReadyToBoot();
  EXPECT_EQ(Set(u"SlotXY", {1, 2, 3}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"Slot01", {1, 2, 3}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Slot01", {4}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Set(u"Slot0A", {1}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Slot0A", {2}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Done", {1}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Slot0A", {3}), EFI_WRITE_PROTECTED);
}

TEST_F(Locks, DisabledPoliciesLockNothing) {
  ASSERT_EQ(RequestLock(u"Foo"), EFI_SUCCESS);
  ASSERT_EQ(Call(Policies().DisableVariablePolicy), EFI_SUCCESS);
  bool enabled = true;
  EXPECT_EQ(Call(Policies().IsVariablePolicyEnabled, &enabled), EFI_SUCCESS);
  EXPECT_FALSE(enabled);
  machine_.ReadyToBoot();
  EXPECT_EQ(Set(u"Foo", {1}), EFI_SUCCESS);
}

class MemoryOverwrite : public SmmTest {
 protected:
  static constexpr char16_t kControl[] = u"MemoryOverwriteRequestControl";
  static constexpr char16_t kLock[] = u"MemoryOverwriteRequestControlLock";

  void SetUp() override {
    Boot();
    machine_.ReadyToBoot();
  }

  EFI_STATUS SetControl(const Bytes& value) {
    return Set(kControl, value, VARIABLE_NV_BS_RT, gEfiMemoryOverwriteControlDataGuid);
  }
  EFI_STATUS SetLock(const Bytes& value) {
    return Set(kLock, value, VARIABLE_NV_BS_RT, gEfiMemoryOverwriteRequestControlLockGuid);
  }
  std::optional<Bytes> Lock() { return Get(kLock, gEfiMemoryOverwriteRequestControlLockGuid); }

  // While a firmware update has the store locked, every write fails.
  void LockTheStore(bool locked) {
    const auto slot = locked ? &NVRAM_UPDATE_PROTOCOL::Lock : &NVRAM_UPDATE_PROTOCOL::Unlock;
    ASSERT_EQ(InSmm([&] {
                const auto* update = FindSmmProtocol<NVRAM_UPDATE_PROTOCOL>(gNvramUpdateProtocolGuid);
                return (update->*slot)(update);
              }),
              EFI_SUCCESS);
  }

  const Bytes key_ = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(MemoryOverwrite, TheKeyThatLocksItUnlocksIt) {
  EXPECT_EQ(Get(kControl, gEfiMemoryOverwriteControlDataGuid), Bytes{0});
  EXPECT_EQ(SetControl({0x10}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetControl({0x11}), EFI_SUCCESS);
  EXPECT_EQ(SetLock({2}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetLock({}), EFI_WRITE_PROTECTED);

  EXPECT_EQ(SetLock(key_), EFI_SUCCESS);
  EXPECT_EQ(Lock(), Bytes{2});
  EXPECT_EQ(SetControl({0}), EFI_ACCESS_DENIED);
  EXPECT_EQ(SetLock({0}), EFI_ACCESS_DENIED);
  EXPECT_EQ(SetLock(key_), EFI_SUCCESS);
  EXPECT_EQ(Lock(), Bytes{0});
  EXPECT_EQ(SetControl({0}), EFI_SUCCESS);
}

TEST_F(MemoryOverwrite, AWrongKeyOrNoneLocksItUntilTheNextBoot) {
  ASSERT_EQ(SetLock(key_), EFI_SUCCESS);
  EXPECT_EQ(SetLock(Bytes(8, 9)), EFI_ACCESS_DENIED);
  EXPECT_EQ(Lock(), Bytes{1});
  EXPECT_EQ(SetLock(key_), EFI_ACCESS_DENIED);

  SetUp();
  EXPECT_EQ(Lock(), Bytes{0});
  EXPECT_EQ(SetLock({1}), EFI_SUCCESS);
  EXPECT_EQ(SetLock(Bytes(8, 0)), EFI_ACCESS_DENIED);
  EXPECT_EQ(SetControl({1}), EFI_ACCESS_DENIED);
}

TEST_F(MemoryOverwrite, ALockThatCouldNotBeStoredChangesNothing) {
  LockTheStore(true);
  EXPECT_EQ(SetLock({1}), EFI_DEVICE_ERROR);
  EXPECT_EQ(SetLock(key_), EFI_DEVICE_ERROR);
  LockTheStore(false);
  EXPECT_EQ(Lock(), Bytes{0});
  EXPECT_EQ(SetControl({1}), EFI_SUCCESS);

  ASSERT_EQ(SetLock(key_), EFI_SUCCESS);
  LockTheStore(true);
  EXPECT_EQ(SetLock(key_), EFI_DEVICE_ERROR);
  LockTheStore(false);
  EXPECT_EQ(Lock(), Bytes{2});
  EXPECT_EQ(SetLock(key_), EFI_SUCCESS) << "the key still unlocks it";
  EXPECT_EQ(SetControl({0}), EFI_SUCCESS);
}

// The counter's step is the driver's own, which no lock or policy that a driver registered holds back.
TEST_F(Locks, NeitherALockNorAPolicyOnTheCounterStopsItsStep) {
  constexpr EFI_GUID kCounterGuid = gFirmwareVendorVariableGuid;
  ASSERT_EQ(RequestLock(u"MonotonicCounter", kCounterGuid), EFI_SUCCESS);
  // Without a name it covers every variable of the vendor, and the counter's four bytes are too many for it.
  const VARIABLE_POLICY_ENTRY policy = {.Version = VARIABLE_POLICY_ENTRY_REVISION,
                                        .Size = sizeof(VARIABLE_POLICY_ENTRY),
                                        .OffsetToName = sizeof(VARIABLE_POLICY_ENTRY),
                                        .Namespace = kCounterGuid,
                                        .MaxSize = 1,
                                        .LockPolicyType = VARIABLE_POLICY_TYPE_LOCK_NOW};
  ASSERT_EQ(Call(Policies().RegisterVariablePolicy, &policy), EFI_SUCCESS);
  const auto nextHigh = [&] {
    uint32_t high = 0;
    EXPECT_EQ(Call(gRT->GetNextHighMonotonicCount, &high), EFI_SUCCESS);
    return high;
  };
  machine_.ReadyToBoot();
  EXPECT_EQ(nextHigh(), 2U);
  EnterRuntime();
  EXPECT_EQ(nextHigh(), 3U);
  Boot();
  EXPECT_EQ(Get(u"MonotonicCounter", kCounterGuid), Raw(uint32_t{4}));
}

}  // namespace
