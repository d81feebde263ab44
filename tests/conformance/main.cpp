// Exercises the firmware calls that the drivers rely on. It runs on the hosted core and, as an application, on
// firmware written by others, so that our headers and our core cannot agree on the same mistake.
#include "lib/print.h"
#include "tests/conformance/check.h"
#include "uefi/text_output.h"

namespace {

int gChecks = 0;
int gFailures = 0;

template <typename... Arguments>
void Say(std::u16string_view format, const Arguments&... arguments) {
  char16_t line[256];
  Print(line, format, arguments...);
  gST->ConOut->OutputString(gST->ConOut, line);
}

}  // namespace

bool Check(bool holds, const char* condition, const char* file, int line) {
  ++gChecks;
  if (!holds) {
    ++gFailures;
    Say(u"FAILED %a:%d: %a\r\n", file, line, condition);
  }
  return holds;
}

EFI_STATUS ModuleMain() {
  // These two clear the screen, so they go first.
  CheckGraphics();
  CheckConsole();
  CheckMemory();
  CheckEvents();
  CheckProtocols();
  CheckTablesAndTime();
  CheckFiles();
  CheckHii();
  Say(u"Conformance: %d checks, %d failures.\r\n", gChecks, gFailures);
  return gFailures == 0 ? EFI_SUCCESS : EFI_ABORTED;
}
