#include "platform/host/app/workbench.h"

#include <stdexcept>

#include "lib/module.h"
#include "platform/boot/sequence.h"
#include "platform/host/hardware.h"

namespace host {
namespace {

template <typename... Arguments>
void Say(std::u16string_view format, const Arguments&... arguments) {
  char16_t line[128];
  Print(line, format, arguments...);
  gST->ConOut->OutputString(gST->ConOut, line);
}

}  // namespace

Workbench::Workbench(Options options) : Computer(std::move(options)) {
  Devices().Console.OnChange = [this] { painter_.Paint(Devices().Console.Lines(), Display()); };
  Start();
}

void Workbench::Report(const std::string& problem) { throw std::runtime_error(problem); }

void Workbench::OnModuleStarted(const std::string& name, EFI_STATUS status) {
  Say(u"%-40a%r\r\n", name.c_str(), status);
}

void Workbench::OnSetupLeft(EFI_STATUS status) {
  if (IsError(status)) {
    Say(u"\r\nThe setup could not run: %r\r\n", status);
  } else {
    gST->ConOut->ClearScreen(gST->ConOut);
  }
  boot::SignalReadyToBoot();
  Say(u"The firmware has finished, and there is no operating system to start.\r\nPress any key to restart.\r\n");
  boot::ExitBootServices();
  Halt();
}

}  // namespace host
