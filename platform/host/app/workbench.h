// The computer of the virtual-board program. It shows its modules starting, goes into the setup, and halts when the
// user leaves that for an operating system.
#pragma once

#include "platform/host/app/console_painter.h"
#include "platform/host/computer.h"

namespace host {

class Workbench final : public Computer {
 public:
  explicit Workbench(Options options);

 private:
  // Throws std::runtime_error.
  void Report(const std::string& problem) override;
  void OnModuleStarted(const std::string& name, EFI_STATUS status) override;
  void OnSetupLeft(EFI_STATUS status) override;

  ConsolePainter painter_{CONSOLE_FONT};
};

}  // namespace host
