/*
 * Lets a test run its own code inside SMM and send SMM raw messages. The constructor has one
 * handler registered for a test command, and that handler runs whatever gSmiWork holds. InSmm sets
 * gSmiWork, raises the SMI through the port and hands back the status, and SetInSmm builds on it.
 * Send goes through the communication protocol instead.
 */
#include "nvram/tests/smm_test.h"

#include "lib/protocols.h"
#include "platform/board/smi_port.h"
#include "protocol/smm_services.h"

namespace {

constexpr uint8_t kTestCommand = 0x77;

std::function<void()> gSmiWork;

}  // namespace

SmmTest::SmmTest() : VariableTest(Drivers::WithSmm) {
  beforeCrypto_ = [] {
    ASSERT_EQ(BindSmm(), EFI_SUCCESS);
    FindSmmProtocol<SOFTWARE_SMI_PROTOCOL>(gSoftwareSmiProtocolGuid)->Register(kTestCommand, [](SmiRegisters&) {
      gSmiWork();
    });
  };
}

EFI_STATUS SmmTest::InSmm(const std::function<EFI_STATUS()>& work) {
  // Remains the answer if the SMI never reached the handler.
  EFI_STATUS status = EFI_NO_RESPONSE;
  gSmiWork = [&] { status = work(); };
  machine_.Call([] { IoWrite8(SmiPort::kPort, kTestCommand); });
  return status;
}

EFI_STATUS SmmTest::SetInSmm(const char16_t* name, const Bytes& value, const EFI_GUID& protocol) {
  return InSmm([&] {
    return FindSmmProtocol<EFI_SMM_VARIABLE_PROTOCOL>(protocol)->SmmSetVariable(name, &kVendor, VARIABLE_NV_BS_RT,
                                                                                value.size(), value.data());
  });
}

EFI_STATUS SmmTest::Send(const Bytes& message) {
  // The channel's header is 16 bytes of GUID and 8 of length, so the message starts at 24. The
  // handler writes its status over the message's first word, which is what the load below picks
  // up.
  Bytes buffer = Raw(kMessageGuid) + Raw(message.size()) + message;
  const auto* channel = FindProtocol<EFI_SMM_COMMUNICATION_PROTOCOL>(gEfiSmmCommunicationProtocolGuid);
  EXPECT_EQ(Call(channel->Communicate, channel, buffer.data(), nullptr), EFI_SUCCESS);
  return *ByteView(buffer).Load<EFI_STATUS>(24);
}

size_t SmmTest::SmisOf(const std::function<void()>& work) {
  // A reference, so that the last line reads the count as it is after the work.
  const size_t& count = machine_.Board().Get<SmiPort>().Count;
  const size_t before = count;
  work();
  return count - before;
}
