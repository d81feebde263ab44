// The buffer through which messages go to the SMM driver, one at a time.
#pragma once

#include "lib/bytes.h"
#include "nvram/mailbox.h"

EFI_STATUS NvramRtSetupSmmBuffer();

// Until this has succeeded every message is EFI_UNSUPPORTED. EFI_ALREADY_STARTED the second time.
EFI_STATUS NvramRtOpenSmmChannel();

// Where the next message is laid out, and where its answer is found.
MutableByteView NvramRtSmmPayload();

// Answers the status that the handler left.
EFI_STATUS NvramRtSendSmmRequest(size_t length, const EFI_GUID& handler = gNvramSmmCommGuid);

// The payload as a head and what follows it.
template <typename Head>
struct SmmMessage {
  Head& Fields = *reinterpret_cast<Head*>(NvramRtSmmPayload().data());
  MutableByteView Body = NvramRtSmmPayload().subspan(sizeof(Head));

  EFI_STATUS Send(size_t bodySize = 0, const EFI_GUID& handler = gNvramSmmCommGuid) const {
    return NvramRtSendSmmRequest(sizeof(Head) + bodySize, handler);
  }
};

// At the virtual address change.
void NvramRtSmmConvertPointers();
