// A machine with nothing loaded, for tests that link the code they test and need only the boot services.
#pragma once

#include "tests/harness/machine.h"

class BareMachine : public Machine {
 public:
  BareMachine() : Machine({.Only = {"none"}}) {}
};
