// Hands the SMM driver's two handlers a series of messages. Each is answered, and a refused one changes no variable.

#include <algorithm>
#include <cstdlib>

#include "fuzz/variables/contents.h"
#include "lib/smm.h"
#include "lib/variables.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/policy/var_check.h"
#include "nvram/policy/variable_policy.h"
#include "nvram/smm/front_end.h"
#include "nvram/smm/memory_overwrite.h"
#include "nvram/smm/smi_handler.h"
#include "nvram/smm_messages.h"
#include "nvram/tests/bare_core.h"
#include "nvram/variable_guids.h"
#include "protocol/smm_services.h"

namespace {

// Bits of a step's choice byte. 0x1B, for example, misaligns the buffer by 3, picks the policy
// handler and signals ready to lock first; the bits above 0x10 have no effect.
enum Flags : uint8_t { kMisalignment = 0x07, kToPolicyHandler = 0x08, kReadyToLockFirst = 0x10 };

// Accepts every range, so that messages on the ordinary heap get past the buffer check.
SMM_BUFFER_VALIDATION_PROTOCOL gValidation = {[](const void*, size_t) { return EFI_SUCCESS; }};

// Just what the handlers use, on the heap, where the sanitizer sees overruns and leaks.
EFI_SMM_SYSTEM_TABLE2 gServices = {.SmmAllocatePool =
                                       [](EFI_MEMORY_TYPE, size_t size, void** buffer) {
                                         *buffer = std::malloc(size);
                                         return EFI_SUCCESS;
                                       },
                                   .SmmFreePool =
                                       [](void* buffer) {
                                         std::free(buffer);
                                         return EFI_SUCCESS;
                                       },
                                   .SmmLocateProtocol =
                                       [](const EFI_GUID*, void*, void** interface) {
                                         *interface = &gValidation;
                                         return EFI_SUCCESS;
                                       }};

// A wrong key is refused, and yet changes the lock.
Contents ReadAllButTheOverwriteLock() {
  Contents contents = ReadEverything();
  contents.erase(KeyOf(u"MemoryOverwriteRequestControlLock", gEfiMemoryOverwriteRequestControlLockGuid));
  return contents;
}

void Deliver(uint8_t flags, ByteView message) {
  // A write of this one asks the CMOS, and there is no board here.
  if (!std::ranges::search(message, BytesOf(kSecureBootSetupName)).empty()) return;
  // Done before the snapshot below, so that whatever the notification changes is not blamed on the
  // message.
  if (flags & kReadyToLockFirst) NvramSmmReadyToLockNotify(nullptr, nullptr, nullptr);

  const size_t misalignment = flags & kMisalignment;
  // Only the buffer's start is misaligned; the message itself lies at the next multiple of eight.
  // With a misalignment of 3 it starts at 8, and the handler gets a pointer to byte 3 and a size
  // of 5 plus the message's length.
  const size_t start = AlignUp(misalignment, sizeof(uint64_t));
  Bytes buffer(start + message.size());
  CopyBytes(MutableByteView(buffer).subspan(start), message);
  size_t size = buffer.size() - misalignment;

  const Contents before = ReadAllButTheOverwriteLock();
  const auto handler = flags & kToPolicyHandler ? NvramPolicySmiHandler : NvramSmiHandler;
  // A refusal shows in the message's status, not here: the handler itself has to return success
  // either way.
  Require(handler(nullptr, nullptr, buffer.data() + misalignment, &size) == EFI_SUCCESS);
  // The answer is read from where the message began. One too short to hold a status counts as
  // EFI_NO_RESPONSE, an error, so it must not have changed a variable either.
  const EFI_STATUS status = ByteView(buffer).Load<EFI_STATUS>(start).ValueOr(EFI_NO_RESPONSE);
  // A message that still begins with this function code was not answered.
  Require(status < NVRAM_SMM_FN_GET_VARIABLE);
  if (IsError(status)) Require(ReadAllButTheOverwriteLock() == before);
}

}  // namespace

// The steps of one input share a core, so what one message leaves behind is there for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BareCore core;
  gSmst = &gServices;
  // A global outlives the input, so it is cleared here to keep one run from depending on the last.
  gSmmFrontEnd = {};
  VarCheckLibInitialize();
  Require(core.Start() == EFI_SUCCESS && SecureBootInitModesRt() == EFI_SUCCESS &&
          InitVariablePolicyLib() == EFI_SUCCESS);
  NvramSmmActivateMor();
  NvramSmiInitialize();

  ForEachStep({data, size}, Deliver);
  return 0;
}
