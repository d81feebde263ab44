// A computer for fuzz targets and benchmarks, where anything that goes wrong ends the program.
#pragma once

#include "platform/host/computer.h"
#include "platform/host/fatal.h"

namespace host {

class UnattendedComputer final : public Computer {
 public:
  explicit UnattendedComputer(Options options = {}) : Computer(std::move(options)) { Start(); }

 private:
  void Report(const std::string& problem) override { Fatal(problem); }
};

}  // namespace host
