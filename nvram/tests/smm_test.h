// The fixture of the tests with both variable drivers: it can run code inside SMM, and send SMM raw messages.
#pragma once

#include "lib/smm.h"
#include "nvram/tests/variable_test.h"
#include "uefi/variable_protocols.h"

inline constexpr EFI_GUID kMessageGuid = Guid("45AC8863-E3FA-4A38-A23C-00BCD10CBD50");

class SmmTest : public VariableTest {
 protected:
  SmmTest();

  // Runs `work` as the handler of a software SMI.
  EFI_STATUS InSmm(const std::function<EFI_STATUS()>& work);

  // Through the variable protocol that SMM has under `protocol`.
  EFI_STATUS SetInSmm(const char16_t* name, const Bytes& value, const EFI_GUID& protocol = gEfiSmmVariableProtocolGuid);

  // Answers the message's first word, as the handler left it.
  EFI_STATUS Send(const Bytes& message);

  // How many SMIs `work` costs.
  size_t SmisOf(const std::function<void()>& work);
};
