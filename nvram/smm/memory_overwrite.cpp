#include "nvram/smm/memory_overwrite.h"

#include "lib/variables.h"
#include "nvram/services/read.h"
#include "nvram/smm/runtime_copy.h"
#include "nvram/variable_guids.h"

namespace {

constexpr char16_t kControlName[] = u"MemoryOverwriteRequestControl";
constexpr char16_t kLockName[] = u"MemoryOverwriteRequestControlLock";

constexpr uint8_t kClearMemory = 0x01;
constexpr uint8_t kDisableAutoDetect = 0x10;

enum LockValue : uint8_t { kUnlocked, kLockedWithoutKey, kLockedWithKey };

using Key = uint64_t;
constexpr Key kNoKey = 0;

struct MorState {
  bool Active;
  bool Locked;
  Key HeldKey;
};

constinit MorState gMor{};

EFI_STATUS StoreByte(const char16_t* name, const EFI_GUID& guid, uint8_t value) {
  return NvramSmmSetVariableAndSync(name, &guid, VARIABLE_NV_BS_RT, sizeof(value), &value);
}

EFI_STATUS StoreLock(LockValue value) { return StoreByte(kLockName, gEfiMemoryOverwriteRequestControlLockGuid, value); }

// There is one attempt, or the key could be guessed.
EFI_STATUS TryToUnlock(ByteView data) {
  if (data.size() != sizeof(Key) || gMor.HeldKey == kNoKey) return EFI_ACCESS_DENIED;
  if (gMor.HeldKey != *data.Load<Key>()) {
    gMor.HeldKey = kNoKey;
    StoreLock(kLockedWithoutKey);
    return EFI_ACCESS_DENIED;
  }
  RETURN_IF_ERROR(StoreLock(kUnlocked));
  gMor = {.Active = true};
  return EFI_SUCCESS;
}

EFI_STATUS CheckLockWrite(const SetVariableRequest& request) {
  if (request.Attributes == 0 || request.DataSize == 0) return EFI_WRITE_PROTECTED;
  const ByteView data = request.Bytes();
  if (request.Attributes != VARIABLE_NV_BS_RT || (data.size() != 1 && data.size() != sizeof(Key))) {
    return EFI_INVALID_PARAMETER;
  }
  if (gMor.Locked) return TryToUnlock(data);

  // The lock holds once it is stored: a write that was refused changes nothing.
  if (data.size() == sizeof(Key)) {
    RETURN_IF_ERROR(StoreLock(kLockedWithKey));
    gMor = {.Active = true, .Locked = true, .HeldKey = *data.Load<Key>()};
    return EFI_SUCCESS;
  }
  if (data[0] > kLockedWithoutKey) return EFI_INVALID_PARAMETER;
  if (data[0] == kUnlocked) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(StoreLock(kLockedWithoutKey));
  gMor.Locked = true;
  return EFI_SUCCESS;
}

EFI_STATUS CheckControlWrite(const SetVariableRequest& request) {
  if (request.Attributes != VARIABLE_NV_BS_RT || request.DataSize != 1) return EFI_INVALID_PARAMETER;
  const uint8_t value = request.Bytes()[0];
  if (value != 0 && (value & ~kDisableAutoDetect) != kClearMemory) return EFI_INVALID_PARAMETER;
  return gMor.Locked ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
}

}  // namespace

void NvramSmmActivateMor() {
  StoreLock(kUnlocked);
  if (!NvramFindVariable(kControlName, gEfiMemoryOverwriteControlDataGuid)) {
    StoreByte(kControlName, gEfiMemoryOverwriteControlDataGuid, 0);
  }
  gMor = {.Active = true};
}

EFI_STATUS NvramSmmCheckMorWrite(const SetVariableRequest& request) {
  if (!gMor.Active) return EFI_UNSUPPORTED;
  if (request.Names(kLockName, gEfiMemoryOverwriteRequestControlLockGuid)) return CheckLockWrite(request);
  if (request.Names(kControlName, gEfiMemoryOverwriteControlDataGuid)) return CheckControlWrite(request);
  return EFI_UNSUPPORTED;
}
