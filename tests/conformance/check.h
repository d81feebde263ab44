// The conformance program's one assertion, and its groups of checks.
#pragma once

#include "lib/module.h"

// Reports a failure on the console and goes on.
#define CHECK(...) Check(static_cast<bool>(__VA_ARGS__), #__VA_ARGS__, __FILE_NAME__, __LINE__)
// The same, but leaves the function.
#define REQUIRE(...)                 \
  do {                               \
    if (!CHECK(__VA_ARGS__)) return; \
  } while (false)

bool Check(bool holds, const char* condition, const char* file, int line);

void CheckMemory();
void CheckEvents();
void CheckProtocols();
void CheckTablesAndTime();
void CheckGraphics();
void CheckConsole();
void CheckFiles();
void CheckHii();
